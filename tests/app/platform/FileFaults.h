#pragma once
// Ways to make files misbehave for real, as a player's machine can: a file
// the user may not read, a folder the user may not write, a pipe or a socket
// where a file belongs.
//
// Tests run as root, and root reads and writes past permission bits.
// WithoutFileOverride lowers the calling thread's effective capabilities
// that grant this (they stay permitted and come back at the end of the
// scope), so a mode of 0000 stops root as it stops anyone.

#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>

namespace tessaland::testing {

class WithoutFileOverride {
 public:
  WithoutFileOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutFileOverride() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  WithoutFileOverride(const WithoutFileOverride&) = delete;
  WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

// A listening Unix socket bound at path, closed at the end of the scope (the
// socket file stays).
class BoundSocket {
 public:
  explicit BoundSocket(const std::filesystem::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  }
  ~BoundSocket() { ::close(fd_); }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;

 private:
  int fd_;
};

// Runs work on a thread and tells whether it finished within two seconds.
// A FIFO that work may be stuck opening for reading is then opened for
// writing, which lets that open return, so the thread can be joined.
inline bool finishesPromptly(const std::function<void()>& work, const std::filesystem::path& fifo = {}) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread runner([&] {
    work();
    done.set_value();
  });
  const bool prompt = finished.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  if (!prompt && !fifo.empty()) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  runner.join();
  return prompt;
}

}  // namespace tessaland::testing
