#pragma once
// A small TCP server on 127.0.0.1 for the connection's tests: it accepts
// any number of clients, cuts what they send into texts at zero bytes and
// records them, answers "ping" with "pong" when told to, and sends or drops
// on the test's word. It runs on a thread of its own, so the client under
// test can be polled on the test's thread.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/protocol/FrameSplitter.h"
#include "tests/app/net/Loopback.h"

namespace tessaland::test {

class ScriptedSocketServer {
 public:
  // Listens on `port`, or on a free one for 0.
  explicit ScriptedSocketServer(int port = 0) : listener_(port) { thread_ = std::thread([this] { serve(); }); }

  ~ScriptedSocketServer() {
    stop_ = true;
    thread_.join();
    for (const Client& c : clients_) {
      if (c.fd >= 0) ::close(c.fd);
    }
  }
  ScriptedSocketServer(const ScriptedSocketServer&) = delete;
  ScriptedSocketServer& operator=(const ScriptedSocketServer&) = delete;

  int port() const { return listener_.port(); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port()); }

  std::atomic<bool> answerPings{true};

  // Clients accepted so far, and those still open.
  int accepted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
  }
  int open() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const Client& c : clients_) n += c.fd >= 0 ? 1 : 0;
    return n;
  }
  // Every text received, in order, from every client.
  std::vector<nlohmann::json> received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  std::vector<nlohmann::json> receivedNamed(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& m : received()) {
      if (m.is_object() && m.value("name", "") == name) out.push_back(m);
    }
    return out;
  }

  // Raw bytes to the newest open client.
  void sendRaw(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = clients_.rbegin(); it != clients_.rend(); ++it) {
      if (it->fd < 0) continue;
      writeAll(it->fd, bytes);
      return;
    }
  }
  void send(const std::string& name, const nlohmann::json& message) {
    sendRaw(protocol::frame(nlohmann::json{{"name", name}, {"message", message}}.dump()));
  }
  // Closes every open client.
  void dropClients() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Client& c : clients_) {
      if (c.fd >= 0) ::close(c.fd);
      c.fd = -1;
    }
  }

 private:
  struct Client {
    int fd = -1;
    std::string carried;
  };

  static void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  void serve() {
    while (!stop_) {
      std::vector<pollfd> fds{{listener_.fd(), POLLIN, 0}};
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Client& c : clients_) {
          if (c.fd >= 0) fds.push_back({c.fd, POLLIN, 0});
        }
      }
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          clients_.push_back({fd, {}});
          ++accepted_;
        }
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        for (Client& c : clients_) {
          if (c.fd != fds[i].fd) continue;
          char buffer[4096];
          const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
          if (n <= 0) {
            ::close(c.fd);
            c.fd = -1;
            break;
          }
          protocol::FrameSplit split = protocol::splitFrames(c.carried, std::string_view(buffer, static_cast<std::size_t>(n)));
          c.carried = split.rest;
          for (const std::string& text : split.texts) {
            nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
            if (answerPings && parsed.is_object() && parsed.value("name", "") == "ping") {
              writeAll(c.fd, protocol::frame(R"({"name":"pong","message":{}})"));
            }
            received_.push_back(std::move(parsed));
          }
          break;
        }
      }
    }
  }

  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Client> clients_;
  std::vector<nlohmann::json> received_;
  int accepted_ = 0;
  std::thread thread_;
};

}  // namespace tessaland::test
