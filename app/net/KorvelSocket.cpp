#include "app/net/KorvelSocket.h"

#include <asio.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "app/platform/App.h"
#include "core/protocol/FrameSplitter.h"
#include "core/protocol/LobbyMessages.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

IConnection::~IConnection() = default;

namespace {

std::string dumped(const nlohmann::json& value) {
  // A nickname typed on a phone may hold bytes that are not UTF-8; they must not stop the message.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool blank(const std::string& text) {
  for (const unsigned char c : text) {
    if (!std::isspace(c)) return false;
  }
  return true;
}

// Whole milliseconds of a `timeout` above 0; 0 for none.
std::int64_t delayOf(const nlohmann::json& message) {
  if (!message.is_object()) return 0;
  const auto it = message.find("timeout");
  if (it == message.end() || !it->is_number()) return 0;
  const double ms = std::floor(it->get<double>());
  if (!(ms >= 1) || ms > std::numeric_limits<int>::max()) return 0;
  return static_cast<std::int64_t>(ms);
}

}  // namespace

// One socket object and what belongs to it: the bytes read but not yet cut
// into texts, and the frames waiting to be written.
struct KorvelSocket::Line {
  Line(asio::io_context& io, std::uint64_t generation) : socket(io), resolver(io), generation(generation) {}
  asio::ip::tcp::socket socket;
  asio::ip::tcp::resolver resolver;
  std::uint64_t generation;
  std::array<char, 16 * 1024> buffer{};
  std::string carried;
  std::deque<std::string> outgoing;
  bool writing = false;
};

KorvelSocket::KorvelSocket(App& app, std::string address) : KorvelSocket(std::move(address), app.scheduler()) {
  pollHook_ = app.addPollHook([this] { poll(); }, POLL_INTERVAL_MS);
}

KorvelSocket::KorvelSocket(std::string address, Scheduler& scheduler)
    : io_(std::make_unique<asio::io_context>()), scheduler_(scheduler), initParams_(std::move(address)) {
  connectAttempt(false);
}

KorvelSocket::~KorvelSocket() {
  pollHook_.cancel();
  stopAll();
}

Subscription KorvelSocket::addEventListener(const std::string& type, Listener fn) {
  return listeners_[type].add(std::move(fn));
}

bool KorvelSocket::hasEventListener(const std::string& type) const {
  const auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

void KorvelSocket::poll() {
  io_->restart();
  io_->poll();
}

void KorvelSocket::cancel(std::optional<TimerId>& timer) {
  if (timer) scheduler_.cancel(*timer);
  timer.reset();
}

void KorvelSocket::stopLine() {
  if (!line_) return;
  ++generation_;
  asio::error_code ignored;
  line_->resolver.cancel();
  line_->socket.close(ignored);
  line_.reset();
}

void KorvelSocket::connectAttempt(bool isReconnect) {
  // The previous socket is no longer listened to; whatever it still reports is ignored.
  stopLine();
  line_ = std::make_shared<Line>(*io_, ++generation_);
  skipReconnect_ = false;
  connecting_ = true;
  if (isReconnect) reconnecting_ = true;

  const std::shared_ptr<Line> line = line_;
  const std::uint64_t generation = line->generation;
  const auto colon = initParams_.rfind(':');
  const std::string host = colon == std::string::npos ? initParams_ : initParams_.substr(0, colon);
  const std::string port = colon == std::string::npos ? std::string() : initParams_.substr(colon + 1);
  bool portOk = !port.empty();
  for (const unsigned char c : port) portOk = portOk && std::isdigit(c);
  portOk = portOk && port.size() <= 5 && std::stoul(port) <= 65535;
  if (!portOk || host.empty()) {
    // An address that cannot be used fails like an attempt that found nobody.
    asio::post(*io_, [this, generation] { onConnectFailed(generation); });
    return;
  }
  const auto onConnect = [this, line, generation](const asio::error_code& error) {
    if (error) {
      onConnectFailed(generation);
    } else {
      onConnected(generation);
    }
  };
  asio::error_code notNumeric;
  const asio::ip::address numeric = asio::ip::make_address(host, notNumeric);
  if (!notNumeric) {
    line->socket.async_connect({numeric, static_cast<unsigned short>(std::stoul(port) & 0xFFFF)}, onConnect);
    return;
  }
  // A host name is looked up by asio's resolver; its answer still comes in poll().
  line->resolver.async_resolve(
      host, port, [this, line, generation, onConnect](const asio::error_code& ec, asio::ip::tcp::resolver::results_type found) {
        if (ec) {
          onConnectFailed(generation);
          return;
        }
        asio::async_connect(line->socket, found,
                            [onConnect](const asio::error_code& error, const asio::ip::tcp::endpoint&) {
                              onConnect(error);
                            });
      });
}

void KorvelSocket::onConnected(std::uint64_t generation) {
  if (!line_ || generation != generation_) return;
  connected_ = true;
  connecting_ = false;
  asio::error_code ignored;
  line_->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  if (reconnecting_) cancel(pongTimer_);
  cancel(keepAlive_);
  keepAlive_ = scheduler_.setInterval(HEART_BEAT_INTERVAL_MS, [this] { heartBeat(); });
  read(line_);
  // The line first, then the listeners: they may send at once.
  if (reconnecting_) {
    attempts_ = 0;
    reconnecting_ = false;
    dispatch({msg::RECONNECT, nullptr});
  } else {
    dispatch({msg::CONNECT, nullptr});
  }
}

void KorvelSocket::onConnectFailed(std::uint64_t generation) {
  if (generation != generation_) return;
  if (!skipReconnect_ && connecting_) reconnect();
}

void KorvelSocket::read(const std::shared_ptr<Line>& line) {
  line->socket.async_read_some(asio::buffer(line->buffer), [this, line](const asio::error_code& ec, std::size_t n) {
    if (line->generation != generation_) return;
    if (ec) {
      onClosedByPeer(line->generation);
      return;
    }
    onReceived(line->generation, line->buffer.data(), n);
    // A listener may have closed the line or started another.
    if (line_ == line && line->generation == generation_) read(line);
  });
}

void KorvelSocket::onReceived(std::uint64_t generation, const char* bytes, std::size_t n) {
  const std::shared_ptr<Line> line = line_;
  protocol::FrameSplit split = protocol::splitFrames(line->carried, std::string_view(bytes, n), MAX_RECEIVED_FRAME_BYTES);
  line->carried = std::move(split.rest);
  for (const std::string& text : split.texts) {
    handleText(text);
    // A listener closed the line: what came with the same read is not for anyone now.
    if (generation != generation_) return;
  }
  if (split.overflow) {
    // No end of the message in sight: nothing more on this line can be read.
    asio::error_code ignored;
    line->socket.close(ignored);
    onClosedByPeer(generation);
  }
}

void KorvelSocket::handleText(const std::string& text) {
  if (blank(text)) {
    UtilsAPI::traceText(INVALID_DATA_TRACE + text);
    return;
  }
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return;
  const auto name = parsed.find(msg::NAME);
  if (name == parsed.end() || !name->is_string()) return;
  const std::string type = name->get<std::string>();
  if (type == msg::PONG) {
    cancel(pongTimer_);
    return;
  }
  if (!connected_) return;
  const auto body = parsed.find(msg::MESSAGE);
  nlohmann::json data = nlohmann::json::object();
  if (body != parsed.end() && body->is_object()) data = *body;
  const std::int64_t delay = delayOf(data);
  if (delay <= 0) {
    dispatch({type, std::move(data)});
    return;
  }
  auto id = std::make_shared<TimerId>(0);
  *id = scheduler_.setTimeout(delay, [this, id, event = SocketEvent{type, std::move(data)}] {
    delayed_.erase(*id);
    dispatch(event);
  });
  delayed_.insert(*id);
}

void KorvelSocket::dispatch(const SocketEvent& event) {
  const auto it = listeners_.find(event.type);
  if (it == listeners_.end()) return;
  // A copy shares the hooks, so a listener may add or drop listeners meanwhile.
  const HookList<void(const SocketEvent&)> hooks = it->second;
  hooks.call(event);
}

void KorvelSocket::onClosedByPeer(std::uint64_t generation) {
  if (generation != generation_) return;
  const bool wasUp = connected_ || connecting_;
  connected_ = false;
  connecting_ = false;
  if (line_) {
    asio::error_code ignored;
    line_->socket.close(ignored);
  }
  if (!wasUp) return;
  dispatch({msg::CLOSE, nullptr});
  if (!skipReconnect_) reconnect();
}

void KorvelSocket::reconnect() {
  ++attempts_;
  UtilsAPI::traceText(WAIT_TRACE + std::to_string(RECONNECTION_DELAY_MAX_MS));
  reconnecting_ = true;
  connecting_ = true;
  cancel(reconnectWait_);
  reconnectWait_ = scheduler_.setTimeout(RECONNECTION_DELAY_MAX_MS, [this] {
    reconnectWait_.reset();
    UtilsAPI::traceText(ATTEMPT_TRACE);
    connectAttempt(true);
  });
}

void KorvelSocket::heartBeat() {
  // A ping still unanswered: wait for it, or for its timer to run out.
  if (pongTimer_) return;
  pongTimer_ = scheduler_.setTimeout(HEART_BEAT_INTERVAL_MS, [this] { pongTimer_.reset(); });
  emit(msg::PING);
}

void KorvelSocket::emit(const std::string& name, const nlohmann::json& message) {
  if (!connected_ || !line_) return;
  nlohmann::json envelope = nlohmann::json::object();
  envelope[msg::NAME] = name;
  envelope[msg::MESSAGE] = message.is_null() ? nlohmann::json::object() : message;
  line_->outgoing.push_back(protocol::frame(dumped(envelope)));
  if (!line_->writing) writeNext(line_);
}

void KorvelSocket::writeNext(const std::shared_ptr<Line>& line) {
  if (line->outgoing.empty()) {
    line->writing = false;
    return;
  }
  line->writing = true;
  asio::async_write(line->socket, asio::buffer(line->outgoing.front()),
                    [this, line](const asio::error_code& ec, std::size_t) {
                      // A failed write is not reported: the read side sees the line go.
                      if (ec || line->generation != generation_) {
                        line->writing = false;
                        line->outgoing.clear();
                        return;
                      }
                      line->outgoing.pop_front();
                      writeNext(line);
                    });
}

void KorvelSocket::stopAll() {
  cancel(keepAlive_);
  cancel(pongTimer_);
  cancel(reconnectWait_);
  for (TimerId id : delayed_) scheduler_.cancel(id);
  delayed_.clear();
  stopLine();
}

void KorvelSocket::close() {
  skipReconnect_ = true;
  if (!connected_ && !connecting_) return;
  stopAll();
  connected_ = false;
  connecting_ = false;
  reconnecting_ = false;
}

}  // namespace tessaland
