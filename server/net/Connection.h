#pragma once

#include "server/net/MessageBudget.h"
#include "server/net/NetSettings.h"
#include "server/net/Peers.h"

#include <asio/buffer.hpp>
#include <asio/ip/tcp.hpp>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaland::server {

// One client of the game server. The wire, both ways:
//
//   frame    = UTF-8 JSON text, then one NUL byte. An incoming frame longer
//              than 8 KiB (its NUL not counted) closes the connection; empty
//              frames are skipped.
//   message  = {"name": text, "message": object}. A missing or null
//              "message" is an empty object. Text that is not such a message
//              (or nests brackets deeper than 16) is dropped; it still costs
//              from the budget.
//   "ping"   = answered at once with "pong" {}; free of the budget; never
//              seen by the lobby.
//   budget   = 30 messages per 30 s, or 100 per 20 s while the player sits
//              at a table. Past it messages are dropped until the window
//              ends; as many again in the same window close the connection.
//   silence  = nothing received for 20 s closes the connection (the app
//              pings every 5 s).
//   output   = messages are written in order; more than 256 waiting to be
//              written (a client that does not read) close the connection.
//
// Everything runs on the game server's one event-loop thread.
class Connection : public std::enable_shared_from_this<Connection> {
public:
  // Told once when the connection has ended, with why; not when the
  // owner itself closed it.
  using Ended = std::function<void(ConnectionId, const std::string &why)>;
  using Received = std::function<void(ConnectionId, std::string name, nlohmann::json message)>;

  Connection(asio::ip::tcp::socket socket, ConnectionId id, const NetSettings &settings, Received received,
             Ended ended);

  // Milliseconds of the steady clock.
  static int64_t now();

  void start();
  void send(const std::string &name, const nlohmann::json &message);
  void send(const Frame &frame);
  // Writes what is queued, then closes; cut after lingerMs in any case.
  void closeAfterWrites();
  // Closes at once, without telling the owner.
  void closeNow();
  void setBudget(BudgetKind kind);

  // Called by the owner's sweep: closes a silent or lingering connection.
  void sweep();

  ConnectionId id() const { return id_; }
  bool open() const { return socket_.is_open(); }
  // Closed by its owner (who needs no word of its end).
  bool closedByOwner() const { return ownerClosed_; }

private:
  void readMore();
  void onBytes(std::size_t count);
  void handleText(const std::string &text);
  void writeMore();
  void fail(const std::string &why);
  void shut();

  asio::ip::tcp::socket socket_;
  ConnectionId id_;
  const NetSettings &settings_;
  Received received_;
  Ended ended_;
  MessageBudget budget_;
  std::array<char, 4096> buffer_{};
  std::string carried_;
  std::deque<Frame> queue_;
  // The frames of the write under way: the front of the queue.
  std::vector<asio::const_buffer> buffers_;
  bool writing_ = false;
  bool writePosted_ = false;
  bool closing_ = false;
  bool ownerClosed_ = false;
  bool failed_ = false;
  int64_t lastHeardMs_;
  int64_t closingSinceMs_ = 0;
};

} // namespace tessaland::server
