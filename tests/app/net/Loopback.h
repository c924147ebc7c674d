#pragma once
// What the test servers on 127.0.0.1 share: a listening socket on a given
// or a free port, a port where nothing listens, and polling a client under
// test until something has happened.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <thread>

namespace tessaland::test {

// Listens on 127.0.0.1 at `port`, or at a free one for 0; closed on destruction.
class LoopbackListener {
 public:
  explicit LoopbackListener(int port = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("socket");
    // A test that listens again on a port it has just let go must not wait.
    const int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ::close(fd_);
      throw std::runtime_error("bind");
    }
    port_ = ntohs(addr.sin_port);
  }
  ~LoopbackListener() { ::close(fd_); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int fd() const { return fd_; }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (for a moment): bound, read and let go.
inline int closedPort() { return LoopbackListener().port(); }

// Polls until done() holds or the time is up; whether it held.
inline bool pollUntil(const std::function<void()>& poll, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Polls for a while, for things that must not happen.
inline void pollFor(const std::function<void()>& poll, int ms) {
  pollUntil(poll, [] { return false; }, std::chrono::milliseconds(ms));
}

}  // namespace tessaland::test
