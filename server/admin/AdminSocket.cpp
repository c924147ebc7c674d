/*
 * Carries an operator's message to the running server over a local socket, with both ends of the
 * exchange here. The server end accepts connections one after another and gives each a session
 * that reads one JSON line, calls the broadcast function, writes one JSON line back and closes.
 * The command end connects, sends its line, waits for the reply and turns it into output and an
 * exit code. Either side finds the end of a message by its newline, so each JSON text must stay on
 * one line.
 */
#include "server/admin/AdminSocket.h"

#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ostream>

namespace tessaland::server {

using nlohmann::json;

namespace {

// One operator's request and answer.
class AdminSession : public std::enable_shared_from_this<AdminSession> {
public:
  // The broadcast function is held by reference to the AdminSocket's own member, so that object
  // must outlive its sessions. The buffer's size limit ends a read that finds no newline within
  // MAX_LINE bytes.
  AdminSession(asio::local::stream_protocol::socket socket, const AdminSocket::Broadcast &broadcast)
      : socket_(std::move(socket)), broadcast_(broadcast), buffer_(AdminSocket::MAX_LINE) {}

  void start() {
    // The handler's copy of self is what keeps the session alive once acceptMore drops its
    // pointer; start therefore needs an object owned by a shared_ptr.
    auto self = shared_from_this();
    asio::async_read_until(socket_, buffer_, '\n', [self](const std::error_code &error, std::size_t) {
      if (error) {
        return;
      }
      std::istream in(&self->buffer_);
      std::string line;
      std::getline(in, line);
      self->answer(line);
    });
  }

private:
  void answer(const std::string &line) {
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so takes
    // the error branch below.
    json request = json::parse(line, nullptr, false);
    json reply;
    if (!request.is_object() || request.value("command", "") != "message" || !request.contains("text") ||
        !request["text"].is_string() || request["text"].get_ref<const std::string &>().empty()) {
      reply = {{"error", "expected {\"command\": \"message\", \"text\": TEXT}"}};
    } else {
      reply = {{"sent", broadcast_(request["text"].get<std::string>())}};
    }
    // Kept in a member because async_write reads the bytes after this function has returned.
    reply_ = reply.dump() + "\n";
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(reply_), [self](const std::error_code &, std::size_t) {
      std::error_code ignored;
      self->socket_.close(ignored);
    });
  }

  asio::local::stream_protocol::socket socket_;
  const AdminSocket::Broadcast &broadcast_;
  asio::streambuf buffer_;
  std::string reply_;
};

} // namespace

AdminSocket::AdminSocket(asio::io_context &io, Broadcast broadcast)
    : io_(io), broadcast_(std::move(broadcast)), acceptor_(io) {}

AdminSocket::~AdminSocket() { stop(); }

bool AdminSocket::listen(const std::filesystem::path &path) {
  std::error_code error;
  // A socket's path has a length limit of its own.
  if (path.string().size() >= sizeof(sockaddr_un::sun_path)) {
    // A path as long as the field is refused too, to leave room for the closing NUL: with the 108
    // bytes Linux has, 107 is the longest.
    return false;
  }
  // A socket file left by an earlier run would make bind fail. An error here does not matter, as
  // open sets the variable anew.
  std::filesystem::remove(path, error);
  asio::local::stream_protocol::endpoint endpoint(path.string());
  acceptor_.open(endpoint.protocol(), error);
  if (!error) {
    acceptor_.bind(endpoint, error);
  }
  if (!error) {
    ::chmod(path.c_str(), 0600);
    // Clients can connect only from this call on, so the file mode is set before it.
    acceptor_.listen(asio::socket_base::max_listen_connections, error);
  }
  if (error) {
    std::error_code ignored;
    acceptor_.close(ignored);
    return false;
  }
  // Set only after success, so stop has a path to remove only when this object has bound it.
  path_ = path;
  acceptMore();
  return true;
}

// The open acceptor marks a listening state, so a second call, or the destructor after stop, does
// nothing and removes no file.
void AdminSocket::stop() {
  if (!acceptor_.is_open()) {
    return;
  }
  std::error_code ignored;
  acceptor_.close(ignored);
  std::filesystem::remove(path_, ignored);
}

void AdminSocket::acceptMore() {
  acceptor_.async_accept([this](const std::error_code &error, asio::local::stream_protocol::socket socket) {
    // Closing the acceptor completes the pending accept with operation_aborted. That is tested
    // first, so an aborted handler returns without touching the object, which may be gone by then.
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
      return;
    }
    if (!error) {
      std::make_shared<AdminSession>(std::move(socket), broadcast_)->start();
    }
    // Also reached after a failed accept, so one bad connection does not end the listening.
    acceptMore();
  });
}

// Returns 0 when the server reports a count, 2 for an empty message and 1 for other failures it
// reports.
int messageCommand(const std::filesystem::path &socketPath, const std::string &text, std::ostream &out,
                   std::ostream &err) {
  if (text.empty()) {
    err << "tessaland-server: the message is empty\n";
    return 2;
  }
  if (socketPath.string().size() >= sizeof(sockaddr_un::sun_path)) {
    err << "tessaland-server: the path " << socketPath.string() << " is too long for a socket\n";
    return 1;
  }
  asio::io_context io;
  asio::local::stream_protocol::socket socket(io);
  std::error_code error;
  socket.connect(asio::local::stream_protocol::endpoint(socketPath.string()), error);
  if (error) {
    err << "tessaland-server: no running server at " << socketPath.string() << " (" << error.message() << ")\n";
    return 1;
  }
  std::string line = json{{"command", "message"}, {"text", text}}.dump() + "\n";
  asio::write(socket, asio::buffer(line), error);
  asio::streambuf reply;
  if (!error) {
    asio::read_until(socket, reply, '\n', error);
  }
  // An error with some bytes received is not final: a server that closes without the newline may
  // still have sent a full answer, and the JSON parser decides that.
  if (error && reply.size() == 0) {
    err << "tessaland-server: the server did not answer (" << error.message() << ")\n";
    return 1;
  }
  std::istream in(&reply);
  std::string answer;
  std::getline(in, answer);
  json parsed = json::parse(answer, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("sent")) {
    err << "tessaland-server: the server refused the message\n";
    return 1;
  }
  out << "sent to " << parsed["sent"].get<int>() << " players\n";
  return 0;
}

} // namespace tessaland::server
