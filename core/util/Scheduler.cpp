#include "core/util/Scheduler.h"

#include <algorithm>
#include <limits>

namespace tessaland {

namespace {

constexpr std::int64_t MAX_TIME = std::numeric_limits<std::int64_t>::max();

// Due times saturate instead of overflowing; a huge delay means "never, in
// practice" and must not wrap into the past.
std::int64_t addMs(std::int64_t base, std::int64_t ms) {
  return ms > MAX_TIME - base ? MAX_TIME : base + ms;
}

}  // namespace

Scheduler::~Scheduler() = default;

TimerId VirtualScheduler::setTimeout(std::int64_t ms, std::function<void()> fn) {
  return schedule(ms, 0, std::move(fn));
}

TimerId VirtualScheduler::setInterval(std::int64_t ms, std::function<void()> fn) {
  const std::int64_t period = std::max<std::int64_t>(ms, 1);
  return schedule(period, period, std::move(fn));
}

TimerId VirtualScheduler::schedule(std::int64_t ms, std::int64_t periodMs,
                                   std::function<void()> fn) {
  const TimerId id = nextId_++;
  insert(addMs(now_, std::max<std::int64_t>(ms, 0)),
         Timer{id, periodMs, std::make_shared<std::function<void()>>(std::move(fn))});
  return id;
}

void VirtualScheduler::insert(std::int64_t due, Timer timer) {
  const Key key{due, nextSeq_++};
  byId_[timer.id] = key;
  queue_.emplace(key, std::move(timer));
}

bool VirtualScheduler::cancel(TimerId id) {
  const auto found = byId_.find(id);
  if (found == byId_.end()) return false;
  queue_.erase(found->second);
  byId_.erase(found);
  return true;
}

std::optional<std::int64_t> VirtualScheduler::nextDueMs() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

void VirtualScheduler::fireFirst() {
  auto first = queue_.begin();
  const std::int64_t due = first->first.first;
  Timer timer = std::move(first->second);
  queue_.erase(first);
  byId_.erase(timer.id);
  now_ = due;

  auto fn = timer.fn;
  // Rescheduled before the call so the callback can cancel its own interval.
  // An interval whose next due time would overflow the clock simply ends.
  if (timer.periodMs > 0 && due <= MAX_TIME - timer.periodMs) {
    insert(due + timer.periodMs, std::move(timer));
  }
  if (*fn) (*fn)();
}

void VirtualScheduler::advance(std::int64_t ms) {
  const std::int64_t target = addMs(now_, std::max<std::int64_t>(ms, 0));
  while (!queue_.empty() && queue_.begin()->first.first <= target) fireFirst();
  // A callback that advanced the clock itself may already be past target.
  now_ = std::max(now_, target);
}

bool VirtualScheduler::runUntilIdle(std::size_t maxFirings) {
  for (std::size_t fired = 0; !queue_.empty(); ++fired) {
    if (fired >= maxFirings) return false;
    fireFirst();
  }
  return true;
}

}  // namespace tessaland
