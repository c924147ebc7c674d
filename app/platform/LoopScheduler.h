#pragma once
// The core's Scheduler on the loop's clock: the app's one-shot and repeating
// timers, the local game server's included. The loop fires what is due once
// per frame, on its one thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "app/platform/Clock.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class LoopScheduler final : public Scheduler {
 public:
  explicit LoopScheduler(const Clock& clock);

  TimerId setTimeout(std::int64_t ms, std::function<void()> fn) override;
  // The period is at least 1 ms.
  TimerId setInterval(std::int64_t ms, std::function<void()> fn) override;
  bool cancel(TimerId id) override;
  // The clock's time; while a timer fires, the time it was due, so the timers
  // it sets are due relative to that moment, as on the virtual scheduler.
  std::int64_t nowMs() const override;
  std::size_t pending() const override { return byId_.size(); }

  // Fires the timers due by the clock's present, in due order (ties in the
  // order set), running afterEach after each one. Timers set meanwhile wait
  // for the next call even when already due, so a zero delay means "next
  // frame", and a repeating timer fires at most once per call; one that fell
  // more than a period behind (the app was suspended) resumes from now
  // instead of catching up in a burst.
  std::size_t runDue(const std::function<void()>& afterEach = {});
  std::optional<std::int64_t> nextDueMs() const;

 private:
  using Key = std::pair<std::int64_t, std::uint64_t>;
  struct Timer {
    TimerId id;
    std::int64_t periodMs;
    std::shared_ptr<std::function<void()>> fn;
  };
  TimerId schedule(std::int64_t due, std::int64_t periodMs, std::function<void()> fn);
  void insert(std::int64_t due, Timer timer);

  const Clock& clock_;
  TimerId nextId_ = 1;
  std::uint64_t nextSeq_ = 0;
  std::map<Key, Timer> queue_;
  std::unordered_map<TimerId, Key> byId_;
  std::optional<std::int64_t> firingDue_;
};

}  // namespace tessaland
