/*
 * Steps the scheduler by hand: the virtual clock moves when a test advances it, and runDue() then
 * fires what has become due. Nothing sleeps, so due times can be checked to the millisecond. The
 * last test covers ScopedTimer, which ties a timer's life to a handle.
 */
#include "app/platform/LoopScheduler.h"
#include "app/platform/ScopedTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaland {
namespace {

struct Rig {
  VirtualClock clock;
  // Must follow clock, as members are built in the order they are declared.
  LoopScheduler timers{clock};
  std::vector<std::string> log;

  // One frame `ms` after the last.
  std::size_t frame(std::int64_t ms) {
    clock.advanceMicros(ms * 1000);
    return timers.runDue();
  }
};

TEST(LoopSchedulerTest, FiresInDueOrderWithTiesInTheOrderSet) {
  Rig r;
  r.timers.setTimeout(30, [&] { r.log.push_back("c@" + std::to_string(r.timers.nowMs())); });
  r.timers.setTimeout(10, [&] { r.log.push_back("a@" + std::to_string(r.timers.nowMs())); });
  r.timers.setTimeout(10, [&] { r.log.push_back("b@" + std::to_string(r.timers.nowMs())); });
  EXPECT_EQ(r.frame(9), 0u);
  // One long frame: each timer reads its own due time while it fires.
  EXPECT_EQ(r.frame(100), 3u);
  EXPECT_EQ(r.log, (std::vector<std::string>{"a@10", "b@10", "c@30"}));
  // Once the run is over the time is the clock's again: 9 + 100.
  EXPECT_EQ(r.timers.nowMs(), 109);
  EXPECT_EQ(r.timers.pending(), 0u);
}

TEST(LoopSchedulerTest, TimersSetWhileFiringCountFromTheDueTimeAndWaitForTheNextFrame) {
  Rig r;
  r.timers.setTimeout(100, [&] {
    r.timers.setTimeout(0, [&] { r.log.push_back("zero@" + std::to_string(r.timers.nowMs())); });
    r.timers.setTimeout(50, [&] { r.log.push_back("fifty@" + std::to_string(r.timers.nowMs())); });
  });
  // The outer timer was due at 100, so its children are due at 100 and 150, although the clock
  // already reads 120.
  r.frame(120);
  EXPECT_TRUE(r.log.empty()) << "a zero delay means the next frame, even when already due";
  r.frame(16);
  EXPECT_EQ(r.log, (std::vector<std::string>{"zero@100"}));
  // 120 + 16 + 14 = 150. Counted from the late frame, the second child would not be due until 170.
  r.frame(14);
  EXPECT_EQ(r.log, (std::vector<std::string>{"zero@100", "fifty@150"}));
}

TEST(LoopSchedulerTest, IntervalsFireOncePerFrameAndResumeInsteadOfCatchingUp) {
  Rig r;
  int ticks = 0;
  r.timers.setInterval(1000, [&] { ++ticks; });
  r.frame(999);
  EXPECT_EQ(ticks, 0);
  r.frame(1);
  EXPECT_EQ(ticks, 1);
  r.frame(1000);
  EXPECT_EQ(ticks, 2);
  // Suspended for a minute: one tick, then the period counts from now.
  r.frame(60000);
  // The clock is at 62000 and the next tick is due at 63000. Catching up would have given 60 ticks
  // in this frame.
  EXPECT_EQ(ticks, 3);
  r.frame(999);
  EXPECT_EQ(ticks, 3);
  r.frame(1);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(r.timers.pending(), 1u);
}

TEST(LoopSchedulerTest, CallbacksMayCancelThemselvesAndOthers) {
  Rig r;
  // Captured by reference, because a callback needs an id that is known only after setInterval()
  // returns.
  TimerId self = 0;
  TimerId victim = 0;
  int selfRuns = 0;
  self = r.timers.setInterval(10, [&] {
    ++selfRuns;
    EXPECT_TRUE(r.timers.cancel(self));
    // Both are due at 10 and the victim was set later, so it is cancelled within the frame that
    // would have fired it.
    EXPECT_TRUE(r.timers.cancel(victim));
  });
  victim = r.timers.setTimeout(10, [&] { r.log.push_back("victim"); });
  r.frame(50);
  r.frame(50);
  EXPECT_EQ(selfRuns, 1);
  EXPECT_TRUE(r.log.empty());
  EXPECT_FALSE(r.timers.cancel(victim));
  EXPECT_FALSE(r.timers.cancel(12345));
  // With nothing pending there is no next due time, so the result is empty.
  EXPECT_FALSE(r.timers.nextDueMs());
}

TEST(LoopSchedulerTest, RunsTheHookAfterEachTimerAndReportsTheNextDueTime) {
  Rig r;
  r.timers.setTimeout(20, [&] { r.log.push_back("t1"); });
  r.timers.setTimeout(5, [&] { r.log.push_back("t0"); });
  EXPECT_EQ(r.timers.nextDueMs(), 5);
  r.clock.advanceMicros(30000);
  r.timers.runDue([&] { r.log.push_back("after"); });
  EXPECT_EQ(r.log, (std::vector<std::string>{"t0", "after", "t1", "after"}));
}

TEST(LoopSchedulerTest, AThrowingTimerLeavesTheClockHonest) {
  Rig r;
  r.timers.setTimeout(10, [] { throw std::runtime_error("boom"); });
  r.clock.advanceMicros(20000);
  EXPECT_THROW(r.timers.runDue(), std::runtime_error);
  // The timer was due at 10 and throws, yet the time must go back to the clock's 20 and not stay
  // at the due time.
  EXPECT_EQ(r.timers.nowMs(), 20);
}

TEST(ScopedTimerTest, DroppingTheHandleCancelsTheTimer) {
  Rig r;
  int fired = 0;
  {
    ScopedTimer t = ScopedTimer::once(r.timers, 10, [&] { ++fired; });
    ScopedTimer moved = std::move(t);
    // Still pending: the handle that was moved from no longer cancels anything.
    EXPECT_EQ(r.timers.pending(), 1u);
  }
  EXPECT_EQ(r.timers.pending(), 0u);
  ScopedTimer kept = ScopedTimer::every(r.timers, 10, [&] { ++fired; });
  r.frame(10);
  r.frame(10);
  EXPECT_EQ(fired, 2);
  kept = ScopedTimer::once(r.timers, 5, [&] { fired += 100; });  // replacing cancels the old one
  r.frame(10);
  // 2 + 100. Had the old interval lived on, it would have been due in this frame too and made 103.
  EXPECT_EQ(fired, 102);
  EXPECT_FALSE(kept.cancel()) << "already spent";
}

}  // namespace
}  // namespace tessaland
