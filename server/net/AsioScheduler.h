#pragma once

#include "core/util/Scheduler.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>

namespace tessaland::server {

// The core's Scheduler on the game server's event loop: timers fire on the
// loop's one thread, so rooms and sessions need no locks.
class AsioScheduler final : public tessaland::Scheduler {
public:
  explicit AsioScheduler(asio::io_context &io);
  ~AsioScheduler() override;

  TimerId setTimeout(std::int64_t ms, std::function<void()> fn) override;
  TimerId setInterval(std::int64_t ms, std::function<void()> fn) override;
  bool cancel(TimerId id) override;
  // Milliseconds of the steady clock since the scheduler was made.
  std::int64_t nowMs() const override;
  std::size_t pending() const override { return timers_.size(); }

  // Told of an exception that a timer's function threw; the loop goes on.
  std::function<void(const std::exception &)> onError;

private:
  struct Timer {
    asio::steady_timer timer;
    std::int64_t periodMs;
    std::function<void()> fn;
  };
  TimerId schedule(std::int64_t ms, std::int64_t periodMs, std::function<void()> fn);
  void arm(TimerId id, const std::shared_ptr<Timer> &timer);

  asio::io_context &io_;
  std::chrono::steady_clock::time_point start_;
  TimerId nextId_ = 1;
  std::unordered_map<TimerId, std::shared_ptr<Timer>> timers_;
};

} // namespace tessaland::server
