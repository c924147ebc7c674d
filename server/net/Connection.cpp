/*
 * Carries one client's messages over a TCP socket. Bytes read are split into frames, and each
 * readable message within the budget goes to the received callback; outgoing frames wait in a
 * queue that one write at a time empties. Pending reads and writes hold a shared pointer to the
 * connection, so it must already be owned by one when start is called. Once closing_ is set,
 * nothing more is accepted in either direction, though queued frames may still go out.
 */
#include "server/net/Connection.h"

#include "core/protocol/CommandNames.h"
#include "core/protocol/FrameSplitter.h"
#include "core/protocol/LobbyMessages.h"
#include "server/net/MessageReader.h"

#include <asio/post.hpp>
#include <asio/write.hpp>

#include <chrono>

namespace tessaland::server {

// The text is built once and shared as a constant, so one frame can sit in many queues without
// being copied.
Frame frameOf(const std::string &name, nlohmann::json message) {
  nlohmann::json envelope = nlohmann::json::object();
  envelope[msg::NAME] = name;
  envelope[msg::MESSAGE] = std::move(message);
  // Texts from players may hold invalid UTF-8; they go out replaced rather
  // than failing the whole message.
  return std::make_shared<const std::string>(
      protocol::frame(envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

int64_t Connection::now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Connection::Connection(asio::ip::tcp::socket socket, ConnectionId id, const NetSettings &settings, Received received,
                       Ended ended)
    : socket_(std::move(socket)), id_(id), settings_(settings), received_(std::move(received)),
      ended_(std::move(ended)), budget_(settings.lobbyBudget, settings.lobbyWindowMs), lastHeardMs_(now()) {}

void Connection::start() {
  std::error_code ignored;
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  if (settings_.sendBufferBytes > 0) {
    socket_.set_option(asio::socket_base::send_buffer_size(settings_.sendBufferBytes), ignored);
  }
  readMore();
}

void Connection::readMore() {
  auto self = shared_from_this();
  socket_.async_read_some(asio::buffer(buffer_), [self](const std::error_code &error, std::size_t count) {
    if (error) {
      // An aborted read comes from closing our own socket, so it is not reported as the client's
      // end.
      if (error != asio::error::operation_aborted) {
        self->fail(fld::REASON_SOCKET_END);
      }
      return;
    }
    self->onBytes(count);
  });
}

void Connection::onBytes(std::size_t count) {
  // A read may have completed just before the connection was closed; its bytes are dropped.
  if (closing_ || !socket_.is_open()) {
    return;
  }
  lastHeardMs_ = now();
  protocol::FrameSplit split = protocol::splitFrames(carried_, std::string_view(buffer_.data(), count));
  // The start of an unfinished frame is kept and joined to the next read.
  carried_ = std::move(split.rest);
  for (const std::string &text : split.texts) {
    handleText(text);
    // Handling a message can close this connection, and then the remaining frames must not reach
    // the lobby.
    if (closing_ || !socket_.is_open()) {
      return;
    }
  }
  if (split.overflow) {
    fail("frame over 8 KiB");
    return;
  }
  readMore();
}

void Connection::handleText(const std::string &text) {
  std::optional<Envelope> envelope = readMessage(text);
  if (envelope && envelope->name == msg::PING) {
    static const Frame pong = frameOf(msg::PONG, nlohmann::json::object());
    send(pong);
    return;
  }
  switch (budget_.spend(now())) {
  case MessageBudget::Verdict::Take: break;
  case MessageBudget::Verdict::Drop: return;
  case MessageBudget::Verdict::Close: fail("flood"); return;
  }
  if (envelope) {
    received_(id_, std::move(envelope->name), std::move(envelope->message));
  }
}

void Connection::send(const std::string &name, const nlohmann::json &message) {
  if (closing_ || !socket_.is_open()) {
    return;
  }
  send(frameOf(name, message));
}

void Connection::send(const Frame &frame) {
  if (closing_ || !socket_.is_open()) {
    return;
  }
  // Frames being written stay in the queue until the write ends, so they count too: with a limit
  // of 256, the 257th closes the connection.
  if (queue_.size() >= settings_.maxQueuedMessages) {
    fail("client does not read");
    return;
  }
  queue_.push_back(frame);
  // What one pass of the loop sends to this connection (a turn's several
  // commands) goes out in one write.
  if (!writing_ && !writePosted_) {
    writePosted_ = true;
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
      self->writePosted_ = false;
      self->writeMore();
    });
  }
}

void Connection::writeMore() {
  if (writing_ || queue_.empty() || !socket_.is_open()) {
    return;
  }
  writing_ = true;
  buffers_.clear();
  // The buffers point into the queued strings without owning them, so these frames must stay in
  // the queue until the write completes.
  for (const Frame &frame : queue_) {
    buffers_.push_back(asio::buffer(*frame));
  }
  auto self = shared_from_this();
  asio::async_write(socket_, buffers_, [self](const std::error_code &error, std::size_t) {
    self->writing_ = false;
    if (error) {
      if (error != asio::error::operation_aborted) {
        self->fail(fld::REASON_SOCKET_END);
      }
      return;
    }
    // Removes just the frames of this write: if 3 were written and 2 joined meanwhile, those 2
    // remain. The count comes from buffers_, so it is cleared afterwards.
    self->queue_.erase(self->queue_.begin(), self->queue_.begin() + std::ptrdiff_t(self->buffers_.size()));
    self->buffers_.clear();
    if (self->queue_.empty() && self->closing_) {
      self->shut();
      return;
    }
    self->writeMore();
  });
}

// With nothing queued the socket closes here; otherwise the last write's completion closes it, or
// sweep does when the client takes too long.
void Connection::closeAfterWrites() {
  if (closing_) {
    return;
  }
  closing_ = true;
  closingSinceMs_ = now();
  ownerClosed_ = true;
  if (!writing_ && queue_.empty()) {
    shut();
  }
}

void Connection::closeNow() {
  ownerClosed_ = true;
  shut();
}

// May be called repeatedly; errors are ignored because the socket may already be closed.
void Connection::shut() {
  closing_ = true;
  std::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

void Connection::fail(const std::string &why) {
  // Decided before failed_ is set, so a read and a write that both fail give the owner one report.
  // The callback comes last, when the socket is already closed.
  bool tell = !ownerClosed_ && !failed_;
  failed_ = true;
  shut();
  if (tell) {
    ended_(id_, why);
  }
}

void Connection::setBudget(BudgetKind kind) {
  if (kind == BudgetKind::Table) {
    budget_.change(settings_.tableBudget, settings_.tableWindowMs);
  } else {
    budget_.change(settings_.lobbyBudget, settings_.lobbyWindowMs);
  }
}

// Both limits are checked only here, so a connection may outlast them until the next sweep. Any
// bytes received, pings included, restart the silence count.
void Connection::sweep() {
  int64_t nowMs = now();
  if (!socket_.is_open()) {
    return;
  }
  if (closing_) {
    if (nowMs - closingSinceMs_ >= settings_.lingerMs) {
      shut();
    }
  } else if (nowMs - lastHeardMs_ >= settings_.silenceMs) {
    fail("silent");
  }
}

} // namespace tessaland::server
