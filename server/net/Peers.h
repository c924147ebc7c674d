#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessaland::server {

// A connection as the lobby and the rooms know it: a number, never reused
// while the process runs. They never see a socket.
using ConnectionId = std::uint64_t;

// One message as it goes on the wire (NUL included), made once and shared
// by every connection it is sent to.
using Frame = std::shared_ptr<const std::string>;
Frame frameOf(const std::string &name, nlohmann::json message);

// Which message budget a connection spends.
enum class BudgetKind { Lobby, Table };

// What the lobby and the rooms may do to connections.
class Peers {
public:
  virtual ~Peers() = default;
  // Queues {name, message} for the connection; nothing when it is gone.
  virtual void send(ConnectionId id, const std::string &name, const nlohmann::json &message) = 0;
  virtual void send(ConnectionId id, const Frame &frame) = 0;
  // Sends what is queued, then closes. The handler hears no close for it.
  virtual void close(ConnectionId id, const std::string &why) = 0;
  virtual void setBudget(ConnectionId id, BudgetKind kind) = 0;
  // Every open connection, for the operators' broadcast.
  virtual void forEach(const std::function<void(ConnectionId)> &fn) = 0;
};

// What the connections tell the lobby. "ping" never reaches it.
class MessageHandler {
public:
  virtual ~MessageHandler() = default;
  virtual void opened(ConnectionId id) = 0;
  virtual void received(ConnectionId id, const std::string &name, const nlohmann::json &message) = 0;
  // The connection is gone (the client closed it, or the server cut it off).
  virtual void closed(ConnectionId id) = 0;
};

} // namespace tessaland::server
