#pragma once
// The core's only notion of time. Game code asks an injected Scheduler for
// timers and the current time, so a robot's 7400 ms think can be played out
// in microseconds under the VirtualScheduler and a game replays exactly.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tessaland {

using TimerId = std::uint64_t;

class Scheduler {
 public:
  virtual ~Scheduler();

  // Runs fn once, ms from now. Negative ms count as 0.
  virtual TimerId setTimeout(std::int64_t ms, std::function<void()> fn) = 0;
  // Runs fn ms from now and every ms after that until cancelled.
  virtual TimerId setInterval(std::int64_t ms, std::function<void()> fn) = 0;
  // True if the timer was still pending; unknown or spent ids give false.
  virtual bool cancel(TimerId id) = 0;
  virtual std::int64_t nowMs() const = 0;
  // Timers that will still fire (a repeating timer counts once).
  virtual std::size_t pending() const = 0;
};

// A clock that moves only when told to. Timers fire in due-time order, ties in
// the order they were scheduled. While a timer fires, nowMs() reads its due
// time, so timers it schedules are due relative to that moment.
//
// Callbacks may cancel any timer (themselves included) or schedule new ones.
// Ids start at 1 and are never reused. A repeating timer's period is at least
// 1 ms, so an interval of 0 cannot stall the clock. A callback that throws
// leaves the scheduler consistent (a one-shot is spent, an interval stays
// scheduled) and the exception ends the advance where it was.
class VirtualScheduler final : public Scheduler {
 public:
  TimerId setTimeout(std::int64_t ms, std::function<void()> fn) override;
  TimerId setInterval(std::int64_t ms, std::function<void()> fn) override;
  bool cancel(TimerId id) override;
  std::int64_t nowMs() const override { return now_; }
  std::size_t pending() const override { return byId_.size(); }

  // Fires every timer due up to now + ms, including those scheduled by the
  // callbacks inside that window; the clock then reads now + ms.
  void advance(std::int64_t ms);
  // Jumps from due timer to due timer until none is pending. False when it
  // stopped at maxFirings with timers left (a repeating timer never idles).
  bool runUntilIdle(std::size_t maxFirings = 10'000'000);
  std::optional<std::int64_t> nextDueMs() const;

 private:
  // (due time, scheduling sequence): map order is firing order.
  using Key = std::pair<std::int64_t, std::uint64_t>;
  struct Timer {
    TimerId id;
    std::int64_t periodMs;  // 0 for a one-shot
    // Shared so a callback that cancels itself is not destroyed mid-call.
    std::shared_ptr<std::function<void()>> fn;
  };

  TimerId schedule(std::int64_t ms, std::int64_t periodMs, std::function<void()> fn);
  void insert(std::int64_t due, Timer timer);
  void fireFirst();

  std::int64_t now_ = 0;
  TimerId nextId_ = 1;
  std::uint64_t nextSeq_ = 0;
  std::map<Key, Timer> queue_;
  std::unordered_map<TimerId, Key> byId_;
};

}  // namespace tessaland
