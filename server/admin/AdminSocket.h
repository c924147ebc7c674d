#pragma once

#include <asio/io_context.hpp>
#include <asio/local/stream_protocol.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tessaland::server {

// The operators' socket: a local stream socket (mode 0600) in the data
// folder. A client writes one line of JSON, {"command": "message", "text":
// TEXT}, and reads one line back, {"sent": N} or {"error": WHY}.
class AdminSocket {
public:
  using Broadcast = std::function<int(const std::string &text)>;

  AdminSocket(asio::io_context &io, Broadcast broadcast);
  ~AdminSocket();

  // Binds the socket file (a stale one is replaced). False when it cannot.
  bool listen(const std::filesystem::path &path);
  void stop();

  // The longest line an operator may send.
  static constexpr std::size_t MAX_LINE = 64 * 1024;

private:
  void acceptMore();

  asio::io_context &io_;
  Broadcast broadcast_;
  asio::local::stream_protocol::acceptor acceptor_;
  std::filesystem::path path_;
};

// tessaland-server message TEXT: sends the text to every connected player
// through the running server's socket. Returns the exit status.
int messageCommand(const std::filesystem::path &socketPath, const std::string &text, std::ostream &out,
                   std::ostream &err);

} // namespace tessaland::server
