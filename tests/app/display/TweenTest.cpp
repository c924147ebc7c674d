/*
 * Checks the easing curves, the tweens and timelines built on them, and the manager that advances
 * them. An animation added to the manager starts at the clock's current time, and the next
 * advance() writes its values into nodes or callbacks. The tests set the clock by hand, so one
 * step can stand for a short frame or a very late one. Because the curve is linear unless a test
 * asks for another, expected values can be worked out by simple proportion.
 */
#include "app/display/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/display/Node.h"

namespace tessaland {
namespace {

// A manager on a clock the test moves by hand.
struct Rig {
  double now = 0;
  // The clock reads this Rig through the captured pointer, so a Rig must not be copied or moved.
  // now is declared first and is therefore initialised before the manager can read it.
  TweenManager tweens{[this] { return now; }};
  // The argument is an absolute time, not a step. One call is one frame.
  void at(double ms) {
    now = ms;
    tweens.advance();
  }
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  const Easing all[] = {Easing::Linear,     Easing::EaseIn,        Easing::EaseOut,       Easing::EaseInOut,
                        Easing::EaseInBack, Easing::EaseOutBack,   Easing::EaseOutBounce, Easing::EaseOutElastic};
  for (const Easing e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(ease(e, 0), 0, 1e-9);
    EXPECT_NEAR(ease(e, 1), 1, 1e-9);
    EXPECT_NEAR(ease(e, -3), 0, 1e-9) << "progress is clamped";
    EXPECT_NEAR(ease(e, 7), 1, 1e-9);
  }
  EXPECT_DOUBLE_EQ(ease(Easing::Linear, 0.25), 0.25);
  EXPECT_LT(ease(Easing::EaseIn, 0.5), 0.5);
  EXPECT_GT(ease(Easing::EaseOut, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(ease(Easing::EaseInOut, 0.5), 0.5);
  // The back curves leave the range from 0 to 1 on the way, so a tweened value can briefly pass
  // its start or end.
  EXPECT_LT(ease(Easing::EaseInBack, 0.2), 0) << "pulls back first";
  EXPECT_GT(ease(Easing::EaseOutBack, 0.8), 1) << "overshoots";
}

TEST(TweenTest, MovesFromTheValueAtItsStartToTheTargetAfterItsDelay) {
  Rig rig;
  auto node = std::make_shared<Container>();
  node->x = 10;
  auto t = rig.tweens.add(std::make_shared<Tween>(node, 300));
  // to() gives only the end value; the start value is read when the delay is over. The tween runs
  // from 100 to 400 ms.
  t->to(TweenProperty::X, 110).delay(100);
  int completions = 0;
  t->onComplete([&] { ++completions; });

  rig.at(50);
  node->x = 20;  // moved before the tween started: the tween starts from here
  rig.at(100);
  EXPECT_DOUBLE_EQ(node->x, 20);
  rig.at(250);
  // Half of the 300 ms have passed since 100, so x = 20 + 0.5 * (110 - 20) = 65.
  EXPECT_DOUBLE_EQ(node->x, 65);
  rig.at(399);
  EXPECT_EQ(completions, 0);
  rig.at(1000);  // a late frame lands exactly on the end value
  EXPECT_DOUBLE_EQ(node->x, 110);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(rig.tweens.contains(*t));
  rig.at(2000);
  EXPECT_EQ(completions, 1);
}

TEST(TweenTest, StartsCountingWhenAdded) {
  Rig rig;
  // The clock is already at 5000 when the tween is added. At 5050 it is half done, which shows
  // that time counts from add() and not from zero.
  rig.now = 5000;
  auto node = std::make_shared<Container>();
  rig.tweens.add(std::make_shared<Tween>(node, 100))->fromTo(TweenProperty::Alpha, 0, 1);
  rig.at(5050);
  EXPECT_DOUBLE_EQ(node->alpha, 0.5);
}

TEST(TweenTest, AnimatesSeveralPropertiesAndPlainValues) {
  Rig rig;
  auto node = std::make_shared<Container>();
  rig.tweens.add(std::make_shared<Tween>(node, 200))
      ->fromTo(TweenProperty::Scale, 1, 3)
      .fromTo(TweenProperty::Rotation, 0, 2)
      .to(TweenProperty::Y, -100);
  double volume = -1;
  // This form has no node: it hands each value to the callback, here from 1 down to 0 in 200 ms.
  rig.tweens.add(std::make_shared<Tween>([&](double v) { volume = v; }, 1, 0, 200));
  rig.at(100);
  EXPECT_DOUBLE_EQ(node->scaleX, 2);
  EXPECT_DOUBLE_EQ(node->scaleY, 2);
  EXPECT_DOUBLE_EQ(node->rotation, 1);
  EXPECT_DOUBLE_EQ(node->y, -50);
  EXPECT_DOUBLE_EQ(volume, 0.5);
}

TEST(TweenTest, RepeatsAndReverses) {
  struct Case {
    int count;
    bool reverse;
    double at;
    double x;
    bool done;
  };
  // The count is the total number of runs, and reverse turns every second run around: at 175 the
  // second run is 75 ms in, so x = 100 - 75 = 25. A finished forward run stays at 100 instead of
  // jumping back to 0. A count of 0 keeps going: at 1050 it is 50 ms into the eleventh run.
  const Case cases[] = {
      {3, false, 150, 50, false}, {3, false, 250, 50, false}, {3, false, 300, 100, true},
      {2, true, 150, 50, false},  {2, true, 175, 25, false},  {2, true, 200, 0, true},
      {3, true, 300, 100, true},  {0, false, 1050, 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.reverse ? " reversed at " : " at ") + std::to_string(c.at));
    Rig rig;
    auto node = std::make_shared<Container>();
    auto t = rig.tweens.add(std::make_shared<Tween>(node, 100));
    t->fromTo(TweenProperty::X, 0, 100).repeat(c.count, c.reverse);
    rig.at(c.at);
    EXPECT_DOUBLE_EQ(node->x, c.x);
    EXPECT_EQ(t->finished(), c.done);
  }
}

TEST(TweenTest, EndsQuietlyWhenItsNodeIsGone) {
  Rig rig;
  auto node = std::make_shared<Container>();
  bool completed = false;
  auto t = rig.tweens.add(std::make_shared<Tween>(node, 100));
  t->to(TweenProperty::X, 5).onComplete([&] { completed = true; });
  // This drops the only strong reference. The tween does not keep its node alive, and it leaves
  // the manager at the next frame, before its 100 ms are over.
  node.reset();
  rig.at(50);
  EXPECT_FALSE(rig.tweens.active());
  EXPECT_FALSE(completed);
}

TEST(TimelineTest, RunsItsItemsAtTheirOffsetsInTimeOrder) {
  Rig rig;
  auto node = std::make_shared<Container>();
  std::vector<std::string> log;
  auto tl = std::make_shared<Timeline>();
  auto first = std::make_shared<Tween>(node, 100);
  first->fromTo(TweenProperty::X, 0, 100).onComplete([&] { log.push_back("first done x=" + std::to_string(static_cast<int>(node->x))); });
  auto second = std::make_shared<Tween>(node, 100);
  second->to(TweenProperty::X, 300).onStart([&] { log.push_back("second from x=" + std::to_string(static_cast<int>(node->x))); });
  // append() places items one after the other: first from 0 to 100, the call at 100, second from
  // 100 to 200, then the pause up to 250. call() below takes its own offset from the start and
  // does not lengthen the timeline.
  tl->append(first).appendCall([&] { log.push_back("call"); }).append(second).appendDelay(50);
  tl->call(20, [&] { log.push_back("early"); });
  tl->onComplete([&] { log.push_back("timeline done"); });
  EXPECT_DOUBLE_EQ(tl->totalMs(), 250);

  rig.tweens.add(tl);
  rig.at(10);
  EXPECT_TRUE(log.empty());
  // One big step across everything keeps the order and the values.
  rig.at(150);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "first done x=100", "call", "second from x=100"}));
  // second read its start value only after first had ended at 100. At 150 it is half way to 300,
  // so x is 200.
  EXPECT_DOUBLE_EQ(node->x, 200);
  rig.at(240);
  // The last tween ended at 200, but the appended pause holds back the timeline's completion until
  // 250.
  EXPECT_EQ(log.size(), 4u);
  rig.at(250);
  EXPECT_EQ(log.back(), "timeline done");
  EXPECT_DOUBLE_EQ(node->x, 300);
  EXPECT_FALSE(rig.tweens.active());
}

TEST(TweenManagerTest, CallbacksMayRemoveOrAddAnimations) {
  Rig rig;
  auto a = std::make_shared<Container>("a");
  auto b = std::make_shared<Container>("b");
  auto tb = std::make_shared<Tween>(b, 100);
  tb->fromTo(TweenProperty::X, 0, 100);
  std::shared_ptr<Tween> added;
  auto ta = std::make_shared<Tween>(a, 10);
  ta->fromTo(TweenProperty::X, 0, 1).onComplete([&] {
    // ta was added before tb, so its callback runs before tb has its turn in the same frame. The
    // test still owns tb, so the reference stays valid after the removal.
    rig.tweens.remove(*tb);
    added = std::make_shared<Tween>(a, 100);
    added->fromTo(TweenProperty::Y, 0, 100);
    rig.tweens.add(added);
  });
  rig.tweens.add(ta);
  rig.tweens.add(tb);
  rig.at(50);
  EXPECT_DOUBLE_EQ(b->x, 0) << "removed before its turn in this frame";
  EXPECT_DOUBLE_EQ(a->y, 0) << "added in this frame: it waits for the next";
  rig.at(100);
  // The added tween counts from 50, the time of the frame that added it, so at 100 it is half
  // done.
  EXPECT_DOUBLE_EQ(a->y, 50);
}

TEST(TweenManagerTest, RemovesTheTweensOfANode) {
  Rig rig;
  auto a = std::make_shared<Container>();
  auto b = std::make_shared<Container>();
  rig.tweens.add(std::make_shared<Tween>(a, 100))->to(TweenProperty::X, 10);
  rig.tweens.add(std::make_shared<Tween>(a, 100))->to(TweenProperty::Y, 10);
  rig.tweens.add(std::make_shared<Tween>(b, 100))->to(TweenProperty::X, 10);
  // Both tweens of a go, whichever property they move, and the one of b stays.
  rig.tweens.removeTweensOf(*a);
  EXPECT_EQ(rig.tweens.size(), 1u);
  rig.at(100);
  EXPECT_DOUBLE_EQ(a->x, 0);
  EXPECT_DOUBLE_EQ(b->x, 10);
}

}  // namespace
}  // namespace tessaland
