#pragma once
// A timer that is cancelled when its owner drops it, so a screen that keeps
// its timers in these stops them simply by going away.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/util/Scheduler.h"

namespace tessaland {

class ScopedTimer {
 public:
  ScopedTimer() = default;
  ScopedTimer(Scheduler& scheduler, TimerId id) : scheduler_(&scheduler), id_(id) {}
  static ScopedTimer once(Scheduler& s, std::int64_t ms, std::function<void()> fn) {
    return {s, s.setTimeout(ms, std::move(fn))};
  }
  static ScopedTimer every(Scheduler& s, std::int64_t ms, std::function<void()> fn) {
    return {s, s.setInterval(ms, std::move(fn))};
  }
  ~ScopedTimer() { cancel(); }
  ScopedTimer(ScopedTimer&& o) noexcept
      : scheduler_(std::exchange(o.scheduler_, nullptr)), id_(std::exchange(o.id_, 0)) {}
  ScopedTimer& operator=(ScopedTimer&& o) noexcept {
    if (this != &o) {
      cancel();
      scheduler_ = std::exchange(o.scheduler_, nullptr);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ScopedTimer(const ScopedTimer&) = delete;
  ScopedTimer& operator=(const ScopedTimer&) = delete;

  // True when the timer was still pending.
  bool cancel() {
    const bool was = scheduler_ && id_ && scheduler_->cancel(id_);
    scheduler_ = nullptr;
    id_ = 0;
    return was;
  }
  TimerId id() const { return id_; }

 private:
  Scheduler* scheduler_ = nullptr;
  TimerId id_ = 0;
};

}  // namespace tessaland
