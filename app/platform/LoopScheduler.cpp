/*
 * Keeps timers in a map ordered by due time and then by sequence number, with a second map from
 * timer id to that key so that cancel needs no search. Both maps change together in insert, cancel
 * and runDue. The loop calls runDue, which takes each due timer out, queues its next round if it
 * repeats, and only then calls it.
 */
#include "app/platform/LoopScheduler.h"

#include <algorithm>
#include <limits>

namespace tessaland {

namespace {

constexpr std::int64_t MAX_TIME = std::numeric_limits<std::int64_t>::max();

// Stops at MAX_TIME instead of overflowing: a base of MAX_TIME - 5 plus 10 gives MAX_TIME. The
// base must not be negative, or the subtraction could itself overflow.
std::int64_t addMs(std::int64_t base, std::int64_t ms) { return ms > MAX_TIME - base ? MAX_TIME : base + ms; }

}  // namespace

LoopScheduler::LoopScheduler(const Clock& clock) : clock_(clock) {}

std::int64_t LoopScheduler::nowMs() const { return firingDue_ ? *firingDue_ : clock_.nowMs(); }

TimerId LoopScheduler::setTimeout(std::int64_t ms, std::function<void()> fn) {
  return schedule(addMs(nowMs(), std::max<std::int64_t>(ms, 0)), 0, std::move(fn));
}

TimerId LoopScheduler::setInterval(std::int64_t ms, std::function<void()> fn) {
  const std::int64_t period = std::max<std::int64_t>(ms, 1);
  return schedule(addMs(nowMs(), period), period, std::move(fn));
}

TimerId LoopScheduler::schedule(std::int64_t due, std::int64_t periodMs, std::function<void()> fn) {
  const TimerId id = nextId_++;
  insert(due, Timer{id, periodMs, std::make_shared<std::function<void()>>(std::move(fn))});
  return id;
}

void LoopScheduler::insert(std::int64_t due, Timer timer) {
  // A repeating timer comes through here each round: it keeps its id but takes a new sequence
  // number, which holds it back until the next runDue.
  const Key key{due, nextSeq_++};
  byId_[timer.id] = key;
  queue_.emplace(key, std::move(timer));
}

bool LoopScheduler::cancel(TimerId id) {
  const auto found = byId_.find(id);
  if (found == byId_.end()) return false;
  queue_.erase(found->second);
  byId_.erase(found);
  return true;
}

std::optional<std::int64_t> LoopScheduler::nextDueMs() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

std::size_t LoopScheduler::runDue(const std::function<void()>& afterEach) {
  const std::int64_t now = clock_.nowMs();
  const std::uint64_t seqLimit = nextSeq_;
  std::size_t fired = 0;
  while (!queue_.empty()) {
    // Timers (re)scheduled during this call carry a later sequence number.
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [&](const auto& entry) { return entry.first.first > now || entry.first.second < seqLimit; });
    if (it == queue_.end() || it->first.first > now) break;
    const std::int64_t due = it->first.first;
    Timer timer = std::move(it->second);
    queue_.erase(it);
    byId_.erase(timer.id);
    // Shares ownership of the function, so it outlives its own call even if it cancels its timer.
    const auto fn = timer.fn;
    if (timer.periodMs > 0 && due <= MAX_TIME - timer.periodMs) {
      std::int64_t next = due + timer.periodMs;
      // With a period of 16 and due 100, a call at 105 queues 116; a call at 500 queues 516, not
      // 116. Queuing before the call lets the function cancel its own repeat.
      if (next <= now) next = addMs(now, timer.periodMs);
      insert(next, std::move(timer));
    }
    struct FiringScope {
      std::optional<std::int64_t>& slot;
      ~FiringScope() { slot.reset(); }
    } scope{firingDue_};
    // A timer due at 100 but fired at 110 that sets a 50 ms timeout gets 150, not 160. The scope
    // clears this even if the function throws, and only after afterEach has run.
    firingDue_ = due;
    if (*fn) (*fn)();
    ++fired;
    if (afterEach) afterEach();
  }
  return fired;
}

}  // namespace tessaland
