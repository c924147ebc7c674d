/*
 * Checks a scheduler with a virtual clock: time passes only inside advance and runUntilIdle, and
 * timers fire there, so no test has to wait. The fixture's callbacks write a name and the clock
 * time into a log, which the tests compare with the expected sequence. Due time decides the order
 * and creation order breaks ties. Callbacks may themselves schedule, cancel or throw, and the
 * queue must stay consistent through it.
 */
#include "core/util/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Random.h"

namespace tessaland {
namespace {

using Log = std::vector<std::pair<std::string, std::int64_t>>;

class VirtualSchedulerTest : public ::testing::Test {
 protected:
  // A callback that records its name and the clock it saw.
  std::function<void()> note(std::string name) {
    // The clock is read when the callback fires, so the log shows whether it stood at the timer's
    // due time or had already jumped to the end of the window.
    return [this, name = std::move(name)] { log.emplace_back(name, s.nowMs()); };
  }

  VirtualScheduler s;
  Log log;
};

TEST_F(VirtualSchedulerTest, FiresByDueTimeThenCreationOrder) {
  s.setTimeout(300, note("c"));
  s.setTimeout(100, note("a1"));
  s.setTimeout(200, note("b"));
  s.setTimeout(100, note("a2"));
  s.setTimeout(-50, note("now"));  // negative counts as 0
  s.setTimeout(100, note("a3"));

  // Ends between "b" at 200 and "c" at 300, so exactly one timer stays pending.
  s.advance(250);
  EXPECT_EQ(log, (Log{{"now", 0}, {"a1", 100}, {"a2", 100}, {"a3", 100}, {"b", 200}}));
  EXPECT_EQ(s.nowMs(), 250);
  EXPECT_EQ(s.pending(), 1u);
  EXPECT_EQ(s.nextDueMs(), 300);

  s.advance(-10);  // no time passes
  EXPECT_EQ(s.nowMs(), 250);
  s.advance(50);
  EXPECT_EQ(log.back(), (std::pair<std::string, std::int64_t>{"c", 300}));
  EXPECT_EQ(s.nextDueMs(), std::nullopt);
}

TEST_F(VirtualSchedulerTest, TimersScheduledWhileFiringAreDueFromTheFiringTime) {
  // New timers count from 100, when this callback fires, and not from 200, where the advance ends.
  // A delay of 50 therefore falls due at 150 and still fires in the same call.
  s.setTimeout(100, [this] {
    // note only builds the callback; the second pair of parentheses runs it at once.
    note("first")();
    s.setTimeout(0, note("zero"));       // same instant, after what is queued there
    s.setTimeout(50, note("inside"));    // 150, inside the window
    s.setTimeout(200, note("outside"));  // 300, beyond it
  });
  s.setTimeout(100, note("tie"));

  s.advance(200);
  EXPECT_EQ(log, (Log{{"first", 100}, {"tie", 100}, {"zero", 100}, {"inside", 150}}));
  EXPECT_EQ(s.nowMs(), 200);
  EXPECT_EQ(s.nextDueMs(), 300);
}

TEST_F(VirtualSchedulerTest, CancelReportsWhetherTheTimerWasPending) {
  const TimerId spent = s.setTimeout(10, note("spent"));
  const TimerId waiting = s.setTimeout(100, note("waiting"));
  s.advance(20);

  EXPECT_FALSE(s.cancel(spent));
  // An id that was never handed out is treated like a spent one.
  EXPECT_FALSE(s.cancel(12345));
  EXPECT_TRUE(s.cancel(waiting));
  EXPECT_FALSE(s.cancel(waiting));
  s.advance(1000);
  EXPECT_EQ(log, (Log{{"spent", 10}}));
  EXPECT_EQ(s.pending(), 0u);
}

TEST_F(VirtualSchedulerTest, CallbacksMayCancelOthersAndThemselves) {
  // Declared first because the callback captures them by reference. It reads them only when it
  // fires, after the assignments below have run.
  TimerId self = 0;
  TimerId later = 0;
  TimerId sameTime = 0;
  bool selfCancelResult = true;
  self = s.setTimeout(10, [&] {
    selfCancelResult = s.cancel(self);  // already firing: no longer pending
    // This timer is due at the very same instant, and cancelling it must still keep it from
    // firing.
    EXPECT_TRUE(s.cancel(sameTime));
    EXPECT_TRUE(s.cancel(later));
    note("self")();
  });
  sameTime = s.setTimeout(10, note("sameTime"));
  later = s.setTimeout(20, note("later"));

  s.advance(100);
  EXPECT_FALSE(selfCancelResult);
  EXPECT_EQ(log, (Log{{"self", 10}}));
}

TEST_F(VirtualSchedulerTest, IntervalsRepeatUntilTheyCancelThemselves) {
  int ticks = 0;
  TimerId id = 0;
  id = s.setInterval(100, [&] {
    note("tick")();
    if (++ticks == 3) {
      // Unlike a one-shot timer, an interval is still pending during its own callback. Cancelling
      // it there succeeds and prevents a fourth tick.
      EXPECT_TRUE(s.cancel(id));
    }
  });
  s.setTimeout(150, note("between"));
  EXPECT_EQ(s.pending(), 2u);

  s.advance(250);
  EXPECT_EQ(log, (Log{{"tick", 100}, {"between", 150}, {"tick", 200}}));
  EXPECT_EQ(s.pending(), 1u);  // the interval, once

  s.advance(10'000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(log.back(), (std::pair<std::string, std::int64_t>{"tick", 300}));
  EXPECT_EQ(s.pending(), 0u);
}

TEST_F(VirtualSchedulerTest, ZeroIntervalStillMovesTheClock) {
  // An interval of 0 runs as 1 ms. Without that minimum it would be due again at the same instant
  // and advance would never finish.
  s.setInterval(0, note("spin"));
  s.advance(3);
  EXPECT_EQ(log, (Log{{"spin", 1}, {"spin", 2}, {"spin", 3}}));
}

TEST_F(VirtualSchedulerTest, RunUntilIdleFollowsChainsAndStopsAtTheLimit) {
  s.setTimeout(7400, [this] {
    note("robot")();
    s.setTimeout(3200, note("scores"));
  });
  // Also runs what the callbacks add, so the clock ends at 7400 + 3200 = 10600.
  EXPECT_TRUE(s.runUntilIdle());
  EXPECT_EQ(log, (Log{{"robot", 7400}, {"scores", 10600}}));
  EXPECT_EQ(s.nowMs(), 10600);
  EXPECT_TRUE(s.runUntilIdle());  // nothing pending is idle already

  log.clear();
  s.setInterval(5000, note("ping"));
  // An interval never lets the queue run empty, so the argument caps the number of firings. False
  // reports that timers were still pending.
  EXPECT_FALSE(s.runUntilIdle(4));
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(s.nowMs(), 10600 + 4 * 5000);
  // With no firings allowed, a pending timer means the queue is not idle and nothing runs.
  EXPECT_FALSE(s.runUntilIdle(0));
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(VirtualSchedulerTest, IdsStartAtOneAndNeverRepeat) {
  std::vector<TimerId> ids;
  for (int i = 0; i < 5; ++i) {
    // Timeouts and intervals take turns to show that they draw on one counter.
    const TimerId id = i % 2 ? s.setInterval(1, [] {}) : s.setTimeout(1, [] {});
    ids.push_back(id);
    // Cancelling must not free the id for reuse.
    s.cancel(id);
    s.advance(5);
  }
  EXPECT_EQ(ids, (std::vector<TimerId>{1, 2, 3, 4, 5}));
}

TEST_F(VirtualSchedulerTest, HugeDelaysSaturateInsteadOfWrapping) {
  s.advance(1000);
  // 1000 plus the largest 64-bit value would overflow, so the due time stops at the maximum.
  s.setTimeout(std::numeric_limits<std::int64_t>::max(), note("never"));
  s.setTimeout(10, note("soon"));
  // The clock stops at the same maximum, which is just enough to reach "never".
  s.advance(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(log, (Log{{"soon", 1010}, {"never", std::numeric_limits<std::int64_t>::max()}}));
  EXPECT_EQ(s.nowMs(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(VirtualSchedulerTest, ThrowingCallbackLeavesTheQueueUsable) {
  s.setTimeout(10, [] { throw std::runtime_error("boom"); });
  s.setTimeout(20, note("after"));
  // The exception leaves advance and reaches the caller, with the clock still at the failing
  // timer's 10. That timer is used up, and only "after" remains.
  EXPECT_THROW(s.advance(100), std::runtime_error);
  EXPECT_EQ(s.nowMs(), 10);
  EXPECT_EQ(s.pending(), 1u);
  // Continues from 10 to 110, which takes in the timer at 20.
  s.advance(100);
  EXPECT_EQ(log, (Log{{"after", 20}}));
}

TEST_F(VirtualSchedulerTest, ManyTimersFireInOrder) {
  SeededRandom r(3);
  struct Expected {
    std::int64_t due;
    int order;
  };
  std::vector<Expected> expected;
  std::vector<Expected> fired;
  // With 50000 timers on 1000 possible times, about 50 share each instant, so the tie rule is put
  // to the test throughout.
  for (int i = 0; i < 50000; ++i) {
    const auto due = static_cast<std::int64_t>(r.next() * 1000);
    expected.push_back({due, i});
    s.setTimeout(due, [&fired, this, i] { fired.push_back({s.nowMs(), i}); });
  }
  // The stable sort keeps creation order among equal due times, just as the scheduler must.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Expected& a, const Expected& b) { return a.due < b.due; });
  // Draws stay below 1, so the latest due time is 999 and nothing is left over.
  s.advance(1000);
  ASSERT_EQ(fired.size(), expected.size());
  for (std::size_t i = 0; i < fired.size(); ++i) {
    ASSERT_EQ(fired[i].due, expected[i].due) << i;
    ASSERT_EQ(fired[i].order, expected[i].order) << i;
  }
}

}  // namespace
}  // namespace tessaland
