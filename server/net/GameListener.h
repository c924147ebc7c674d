#pragma once

#include "server/log/Log.h"
#include "server/net/Connection.h"
#include "server/net/NetSettings.h"
#include "server/net/Peers.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <map>
#include <memory>
#include <string>

namespace tessaland::server {

// The game server's acceptor and its connections, on one event loop. It
// hands complete messages to the handler and lets it answer through Peers;
// the handler hears of connections only by their ids.
class GameListener final : public Peers {
public:
  GameListener(asio::io_context &io, const NetSettings &settings, Log &log);
  ~GameListener() override;

  void setHandler(MessageHandler &handler) { handler_ = &handler; }
  // Listens on host:port (0: any free port). Returns the port, or -1.
  int listen(const std::string &host, int port);
  // Stops accepting and closes every connection.
  void stop();

  void send(ConnectionId id, const std::string &name, const nlohmann::json &message) override;
  void send(ConnectionId id, const Frame &frame) override;
  void close(ConnectionId id, const std::string &why) override;
  void setBudget(ConnectionId id, BudgetKind kind) override;
  void forEach(const std::function<void(ConnectionId)> &fn) override;

  std::size_t connectionCount() const { return connections_.size(); }

private:
  void acceptMore();
  void sweepLater();
  void sweepSlice();
  void ended(ConnectionId id, const std::string &why);

  asio::io_context &io_;
  const NetSettings &settings_;
  Log &log_;
  MessageHandler *handler_ = nullptr;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer sweepTimer_;
  static constexpr std::size_t SWEEP_SLICES = 10;
  ConnectionId nextId_ = 1;
  // Where the next sweep tick goes on.
  ConnectionId sweepFrom_ = 0;
  std::map<ConnectionId, std::shared_ptr<Connection>> connections_;
};

} // namespace tessaland::server
