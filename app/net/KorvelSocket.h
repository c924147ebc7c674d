#pragma once
// The one connection to the online game server. It frames every message as
// a JSON text ended by a zero byte, keeps the line alive with a ping every
// 5000 ms, reconnects on its own every 2000 ms without end when the line
// drops or an attempt fails, and hands every received message to the
// listeners of its name. It runs on the app's loop: the loop polls its
// io_context (no thread of its own), and its timers are the loop's.
//
// Wire: {"name": text, "message": object}. Received messages whose
// `message` carries a `timeout` above 0 reach their listeners that many
// milliseconds later. "pong" answers "ping" and goes to no listener.
//
// Listeners may close the connection, but must not drop the object itself
// while it dispatches (the lobby lets the loop drop it afterwards).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/platform/HookList.h"
#include "core/util/Scheduler.h"

namespace asio {
class io_context;
}

namespace tessaland {

class App;

// What the connection hands to its listeners: a message's name (or
// "connect", "close", "reconnect") and the message's `message` object
// (null for the three connection events).
struct SocketEvent {
  std::string type;
  nlohmann::json data;
};

class IConnection {
 public:
  using Listener = std::function<void(const SocketEvent&)>;
  virtual ~IConnection();

  // The listener hears every event of that type until the subscription goes.
  [[nodiscard]] virtual Subscription addEventListener(const std::string& type, Listener fn) = 0;
  virtual bool hasEventListener(const std::string& type) const = 0;
  // Sends a message; dropped while the line is down.
  virtual void emit(const std::string& name, const nlohmann::json& message = nlohmann::json::object()) = 0;
  // Closes for good: no reconnect, no "close" event.
  virtual void close() = 0;
  virtual bool connected() const = 0;
};

class KorvelSocket final : public IConnection {
 public:
  static constexpr std::int64_t HEART_BEAT_INTERVAL_MS = 5000;
  static constexpr std::int64_t RECONNECTION_DELAY_MAX_MS = 2000;
  // The server keeps its own frames far smaller; a restored board is the
  // largest thing it sends.
  static constexpr std::size_t MAX_RECEIVED_FRAME_BYTES = 4 * 1024 * 1024;
  static constexpr int POLL_INTERVAL_MS = 5;
  static constexpr const char* WAIT_TRACE = "will wait before reconnect attempt ";
  static constexpr const char* ATTEMPT_TRACE = "attemptign reconnect";
  static constexpr const char* INVALID_DATA_TRACE = "invalid socket data:";

  // Starts connecting to "host:port" at once, on the app's loop.
  KorvelSocket(App& app, std::string address);
  // Polled by hand (poll()), timers on `scheduler`. Tests.
  KorvelSocket(std::string address, Scheduler& scheduler);
  ~KorvelSocket() override;
  KorvelSocket(const KorvelSocket&) = delete;
  KorvelSocket& operator=(const KorvelSocket&) = delete;

  [[nodiscard]] Subscription addEventListener(const std::string& type, Listener fn) override;
  bool hasEventListener(const std::string& type) const override;
  void emit(const std::string& name, const nlohmann::json& message = nlohmann::json::object()) override;
  void send(const nlohmann::json& message, const std::string& name) { emit(name, message); }
  void close() override;
  bool connected() const override { return connected_; }

  // Runs whatever the network has ready, without waiting.
  void poll();

  const std::string& initParams() const { return initParams_; }
  bool connecting() const { return connecting_; }
  bool reconnecting() const { return reconnecting_; }
  bool skipReconnect() const { return skipReconnect_; }
  int attempts() const { return attempts_; }
  // Delayed messages not yet handed out.
  std::size_t pendingDispatches() const { return delayed_.size(); }

 private:
  struct Line;

  void connectAttempt(bool isReconnect);
  void onConnected(std::uint64_t generation);
  void onConnectFailed(std::uint64_t generation);
  void onReceived(std::uint64_t generation, const char* bytes, std::size_t n);
  void onClosedByPeer(std::uint64_t generation);
  void reconnect();
  void heartBeat();
  void handleText(const std::string& text);
  void dispatch(const SocketEvent& event);
  void read(const std::shared_ptr<Line>& line);
  void writeNext(const std::shared_ptr<Line>& line);
  void cancel(std::optional<TimerId>& timer);
  void stopLine();
  // Every timer and delayed event cancelled, and the line stopped.
  void stopAll();

  // Declared first: the line's handlers and sockets go with it, last.
  std::unique_ptr<asio::io_context> io_;
  Scheduler& scheduler_;
  Subscription pollHook_;
  std::string initParams_;
  std::shared_ptr<Line> line_;
  // Counts the socket objects made; callbacks of a socket no longer listened to are ignored.
  std::uint64_t generation_ = 0;
  bool connected_ = false;
  bool connecting_ = false;
  bool reconnecting_ = false;
  bool skipReconnect_ = false;
  int attempts_ = 0;
  std::optional<TimerId> keepAlive_;
  std::optional<TimerId> pongTimer_;
  std::optional<TimerId> reconnectWait_;
  std::set<TimerId> delayed_;
  std::map<std::string, HookList<void(const SocketEvent&)>> listeners_;
};

}  // namespace tessaland
