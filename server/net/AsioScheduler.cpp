/*
 * Runs timeouts and intervals on an asio loop. Each timer lives in a map under its id and counts
 * as pending while it is there; schedule adds it, arm waits for it, and the handler either arms it
 * again or removes it before calling its function.
 */
#include "server/net/AsioScheduler.h"

#include <algorithm>

namespace tessaland::server {

AsioScheduler::AsioScheduler(asio::io_context &io) : io_(io), start_(std::chrono::steady_clock::now()) {}

AsioScheduler::~AsioScheduler() {
  for (auto &[id, timer] : timers_) {
    timer->timer.cancel();
  }
}

TimerId AsioScheduler::setTimeout(std::int64_t ms, std::function<void()> fn) { return schedule(ms, 0, std::move(fn)); }

TimerId AsioScheduler::setInterval(std::int64_t ms, std::function<void()> fn) {
  // A period of 0 marks a one-shot timer, so setInterval(0) repeats every 1 ms.
  return schedule(ms, std::max<std::int64_t>(ms, 1), std::move(fn));
}

TimerId AsioScheduler::schedule(std::int64_t ms, std::int64_t periodMs, std::function<void()> fn) {
  TimerId id = nextId_++;
  auto timer = std::make_shared<Timer>(Timer{asio::steady_timer(io_), periodMs, std::move(fn)});
  timer->timer.expires_after(std::chrono::milliseconds(std::max<std::int64_t>(ms, 0)));
  timers_.emplace(id, timer);
  arm(id, timer);
  return id;
}

void AsioScheduler::arm(TimerId id, const std::shared_ptr<Timer> &timer) {
  std::weak_ptr<Timer> weak = timer;
  timer->timer.async_wait([this, id, weak](const std::error_code &error) {
    auto timer = weak.lock();
    // A handler can still run after cancel or after the scheduler is gone, so the error and the
    // weak pointer are tested before timers_ is touched.
    if (error || !timer || !timers_.count(id)) {
      return;
    }
    if (timer->periodMs > 0) {
      // Counted from the planned time, not from now, so delays do not add up: a 100 ms interval
      // that fires at 103 is next due at 200.
      timer->timer.expires_at(timer->timer.expiry() + std::chrono::milliseconds(timer->periodMs));
      arm(id, timer);
    } else {
      timers_.erase(id);
    }
    // The shared pointer keeps the function alive while it cancels itself.
    try {
      timer->fn();
    } catch (const std::exception &error) {
      if (onError) {
        onError(error);
      }
    }
  });
}

bool AsioScheduler::cancel(TimerId id) {
  auto found = timers_.find(id);
  if (found == timers_.end()) {
    return false;
  }
  found->second->timer.cancel();
  timers_.erase(found);
  return true;
}

std::int64_t AsioScheduler::nowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

} // namespace tessaland::server
