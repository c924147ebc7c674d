#include "display/InputRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "display/Rect.h"

namespace tessaland {
namespace {

using test::StageRig;

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
  }
  return "?";
}

// Logs every touch event a node's handlers see as "<node>:<phase>[:cancelled]".
void logTouches(Node& n, std::vector<std::string>& log) {
  const auto handler = [&n, &log](TouchEvent& e) {
    log.push_back(n.name + ":" + phaseName(e.phase) + (e.cancelled ? ":cancelled" : ""));
  };
  n.onTouchBegan = handler;
  n.onTouchMoved = handler;
  n.onTouchEnded = handler;
}

struct Scene : StageRig {
  Scene() {
    outer = std::make_shared<Container>("outer");
    stage.screenHolder().addChild(outer);
    inner = std::make_shared<Rect>(100, 100, Color{}, "inner");
    outer->addChild(inner);
    other = std::make_shared<Rect>(100, 100, Color{}, "other");
    other->setPosition(200, 0);
    stage.screenHolder().addChild(other);
    logTouches(*outer, log);
    logTouches(*inner, log);
    logTouches(*other, log);
  }
  std::shared_ptr<Container> outer;
  std::shared_ptr<Rect> inner;
  std::shared_ptr<Rect> other;
  std::vector<std::string> log;
};

TEST(InputRouterTest, ATouchStaysWithTheNodeItBeganOnAndBubblesUp) {
  Scene s;
  s.input.touchBegan(0, {50, 50});
  s.input.touchMoved(0, {250, 50});  // over "other" now
  s.input.touchEnded(0, {250, 50});
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:began", "outer:began", "inner:moved", "outer:moved",
                                             "inner:ended", "outer:ended"}));
  EXPECT_EQ(s.input.activeTouches(), 0u);
}

TEST(InputRouterTest, StoppingPropagationKeepsTheEventFromAncestors) {
  Scene s;
  s.inner->onTouchBegan = [&](TouchEvent& e) {
    s.log.push_back("inner:began");
    EXPECT_EQ(e.target, s.inner.get());
    EXPECT_EQ(e.current, s.inner.get());
    e.stopPropagation();
  };
  s.input.touchBegan(0, {50, 50});
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:began"}));
}

TEST(InputRouterTest, AClaimCancelsTheNodesBelowAndOwnsTheRestOfTheTouch) {
  Scene s;
  s.outer->onTouchMoved = [&](TouchEvent& e) {
    s.log.push_back("outer:moved");
    e.claim();
  };
  s.input.touchBegan(0, {50, 50});
  s.input.touchMoved(0, {60, 50});
  s.input.touchMoved(0, {70, 50});
  s.input.touchEnded(0, {70, 50});
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:began", "outer:began", "inner:moved", "outer:moved",
                                             "inner:ended:cancelled", "outer:moved", "outer:ended"}));
}

TEST(InputRouterTest, TouchesOnEmptySpaceGoNowhere) {
  Scene s;
  s.input.touchBegan(3, {150, 500});
  s.input.touchMoved(3, {50, 50});
  s.input.touchEnded(3, {50, 50});
  EXPECT_TRUE(s.log.empty());
}

TEST(InputRouterTest, GesturesGetTheTouchesThatBeganInsideTheirNode) {
  Scene s;
  auto gesture = s.input.addGesture(s.outer);
  std::vector<GestureReport> reports;
  gesture->onGesture = [&](const GestureReport& r) { reports.push_back(r); };

  s.input.touchBegan(1, {250, 50});  // on "other": not the gesture's
  s.input.touchMoved(1, {290, 50});
  s.input.touchEnded(1, {290, 50});
  EXPECT_TRUE(reports.empty());

  s.input.touchBegan(1, {10, 10});
  s.input.touchMoved(1, {60, 10});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_DOUBLE_EQ(reports[0].dx, 50);

  // A node that claims the touch takes it from the gesture.
  s.inner->onTouchMoved = [](TouchEvent& e) { e.claim(); };
  s.input.touchMoved(1, {70, 10});
  EXPECT_EQ(reports.back().phase, GesturePhase::Ended);
  const std::size_t n = reports.size();
  s.input.touchMoved(1, {90, 10});
  EXPECT_EQ(reports.size(), n);
}

TEST(InputRouterTest, TheWheelGoesToNodesFirstThenToTheInnermostGesture) {
  Scene s;
  auto outerGesture = s.input.addGesture(s.outer);
  int outerWheels = 0;
  outerGesture->onGesture = [&](const GestureReport& r) {
    if (r.phase == GesturePhase::Began) ++outerWheels;
  };
  s.input.wheel({50, 50}, 1);
  EXPECT_EQ(outerWheels, 1);

  bool consumed = false;
  s.inner->onWheel = [&](WheelEvent& e) {
    consumed = true;
    return e.notches > 0;
  };
  s.input.wheel({50, 50}, 1);
  EXPECT_TRUE(consumed);
  EXPECT_EQ(outerWheels, 1);
  s.input.wheel({50, 50}, -1);
  EXPECT_EQ(outerWheels, 2);
}

TEST(InputRouterTest, AGestureEndsWithItsNode) {
  Scene s;
  auto gesture = s.input.addGesture(s.outer);
  int reports = 0;
  gesture->onGesture = [&](const GestureReport&) { ++reports; };
  s.outer->removeFromParent();
  s.outer.reset();
  s.inner.reset();
  s.input.wheel({50, 50}, 1);
  s.input.mousePanBegan({50, 50});
  s.input.mousePanMoved({80, 50});
  EXPECT_EQ(reports, 0);
}

TEST(InputRouterTest, HoverTellsNodesWhenThePointerComesAndGoes) {
  Scene s;
  std::vector<std::string> hovers;
  for (Node* n : {static_cast<Node*>(s.outer.get()), static_cast<Node*>(s.inner.get()),
                  static_cast<Node*>(s.other.get())}) {
    n->onHover = [n, &hovers](bool over) { hovers.push_back(n->name + (over ? "+" : "-")); };
  }
  s.input.hover({10, 10});
  s.input.hover({20, 20});
  s.input.hover({210, 10});
  s.input.hoverLeft();
  EXPECT_EQ(hovers, (std::vector<std::string>{"outer+", "inner+", "inner-", "outer-", "other+", "other-"}));
}

TEST(InputRouterTest, CancellingAllTouchesEndsThemAsCancelled) {
  Scene s;
  s.input.touchBegan(0, {50, 50});
  s.input.touchBegan(1, {250, 50});
  s.log.clear();
  s.input.cancelAllTouches();
  EXPECT_EQ(s.log, (std::vector<std::string>{"inner:ended:cancelled", "outer:ended:cancelled",
                                             "other:ended:cancelled"}));
  EXPECT_EQ(s.input.activeTouches(), 0u);
}

}  // namespace
}  // namespace tessaland
