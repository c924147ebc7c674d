#pragma once
// A TCP relay on 127.0.0.1 in front of a real server: it listens on a given
// port, joins every client it accepts to the server's port, passes bytes
// both ways unchanged and records the texts the clients send. So a test can
// make the server reachable at a port only from some moment on, and see what
// an app said to it. It runs on a thread of its own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/protocol/FrameSplitter.h"
#include "tests/app/net/Loopback.h"

namespace tessaland::test {

class RecordingRelay {
 public:
  RecordingRelay(int port, int serverPort) : listener_(port), serverPort_(serverPort) {
    thread_ = std::thread([this] { serve(); });
  }
  ~RecordingRelay() {
    stop_ = true;
    thread_.join();
    for (const Pair& p : pairs_) {
      ::close(p.client);
      ::close(p.server);
    }
  }
  RecordingRelay(const RecordingRelay&) = delete;
  RecordingRelay& operator=(const RecordingRelay&) = delete;

  // Every text the clients sent, in order.
  std::vector<nlohmann::json> sent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  std::vector<nlohmann::json> sentNamed(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& m : sent()) {
      if (m.is_object() && m.value("name", "") == name) out.push_back(m);
    }
    return out;
  }

 private:
  struct Pair {
    int client = -1;
    int server = -1;
    std::string carried;
  };

  static bool writeAll(int fd, const char* bytes, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t w = ::send(fd, bytes + done, n - done, MSG_NOSIGNAL);
      if (w <= 0) return false;
      done += static_cast<std::size_t>(w);
    }
    return true;
  }

  int connectToServer() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(serverPort_));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
  }

  // Passes what `from` has; false when that side is gone.
  bool pass(Pair& p, bool fromClient) {
    char buffer[4096];
    const int from = fromClient ? p.client : p.server;
    const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    if (fromClient) {
      protocol::FrameSplit split =
          protocol::splitFrames(p.carried, std::string_view(buffer, static_cast<std::size_t>(n)));
      p.carried = split.rest;
      std::lock_guard<std::mutex> lock(mutex_);
      for (const std::string& text : split.texts) sent_.push_back(nlohmann::json::parse(text, nullptr, false));
    }
    return writeAll(fromClient ? p.server : p.client, buffer, static_cast<std::size_t>(n));
  }

  void serve() {
    while (!stop_) {
      std::vector<pollfd> fds{{listener_.fd(), POLLIN, 0}};
      for (const Pair& p : pairs_) {
        fds.push_back({p.client, POLLIN, 0});
        fds.push_back({p.server, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      std::vector<Pair> open;
      for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        bool up = true;
        for (const bool fromClient : {true, false}) {
          const short ready = fds[1 + 2 * i + (fromClient ? 0 : 1)].revents;
          if (up && (ready & (POLLIN | POLLHUP | POLLERR))) up = pass(p, fromClient);
        }
        if (up) {
          open.push_back(std::move(p));
        } else {
          // One side gone: the other hears of it as a close.
          ::close(p.client);
          ::close(p.server);
        }
      }
      pairs_ = std::move(open);
      if (fds[0].revents & POLLIN) {
        const int client = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int server = connectToServer();
        if (server < 0) {
          ::close(client);
          continue;
        }
        pairs_.push_back({client, server, {}});
      }
    }
  }

  LoopbackListener listener_;
  int serverPort_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Pair> pairs_;
  std::vector<nlohmann::json> sent_;
  std::thread thread_;
};

}  // namespace tessaland::test
