/*
 * Feeds touches, mouse drags and wheel turns to the gesture and checks the reports it sends
 * through its callback. Each report holds a step since the one before, so the tests add up the
 * offsets and multiply the scales to see where a board following them would end. A gesture runs
 * from Began through Changed to Ended, and movement too small to count produces no report.
 */
#include "app/display/PanPinchGesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tessaland {
namespace {

// The callback captures this object's address, so a recorder must stay where it was built; the
// tests keep each one as a local and never copy it.
struct Recorder {
  PanPinchGesture gesture;
  std::vector<GestureReport> reports;
  Recorder() {
    gesture.onGesture = [this](const GestureReport& r) { reports.push_back(r); };
  }
  // The board's offset if it followed every report.
  PointF panned() const {
    PointF sum;
    for (const auto& r : reports) {
      sum.x += r.dx;
      sum.y += r.dy;
    }
    return sum;
  }
  // Scales are factors relative to the previous report, hence a product starting from 1.
  double scaled() const {
    double k = 1;
    for (const auto& r : reports) k *= r.scale;
    return k;
  }
};

// The distance is measured in a straight line from the touch-down: (6, 6) away is about 8.5, and
// the limit itself still counts as inside.
TEST(PanPinchGestureTest, OneFingerPansOnlyOnceItLeavesTheSlop) {
  Recorder rec;
  rec.gesture.slop = 10;
  rec.gesture.touchBegan(1, {100, 100});
  rec.gesture.touchMoved(1, {106, 106});  // 8.5 px: still a tap
  EXPECT_TRUE(rec.reports.empty());
  rec.gesture.touchMoved(1, {110, 100});  // 10 px exactly: still inside
  EXPECT_TRUE(rec.reports.empty());
  rec.gesture.touchMoved(1, {112, 100});
  ASSERT_EQ(rec.reports.size(), 1u);
  EXPECT_EQ(rec.reports[0].phase, GesturePhase::Began);
  // The first report carries the whole way from the touch-down.
  EXPECT_DOUBLE_EQ(rec.reports[0].dx, 12);
  EXPECT_DOUBLE_EQ(rec.reports[0].dy, 0);
  EXPECT_DOUBLE_EQ(rec.reports[0].scale, 1);
  rec.gesture.touchMoved(1, {100, 130});
  EXPECT_EQ(rec.reports.back().phase, GesturePhase::Changed);
  // Later steps are measured from the last position: from (112, 100) to (100, 130) is (-12, 30).
  EXPECT_DOUBLE_EQ(rec.reports.back().dx, -12);
  EXPECT_DOUBLE_EQ(rec.reports.back().dy, 30);
  rec.gesture.touchEnded(1, {100, 130});
  EXPECT_EQ(rec.reports.back().phase, GesturePhase::Ended);
  EXPECT_EQ(rec.panned().x, 0);
  EXPECT_EQ(rec.panned().y, 30);
}

// The finger travels about 2.2 px, within the default slop. As nothing began, lifting it must not
// send an Ended either.
TEST(PanPinchGestureTest, ATapReportsNothing) {
  Recorder rec;
  rec.gesture.touchBegan(1, {10, 10});
  rec.gesture.touchMoved(1, {12, 11});
  rec.gesture.touchEnded(1, {12, 11});
  EXPECT_TRUE(rec.reports.empty());
}

// The fingers move one after the other, so there is a state in between. When spreading, the first
// move gives a distance of 150 about (25, 0) and the second 200 about (50, 0). Only the totals are
// checked: a factor of 2 from the original 100, and no net pan.
TEST(PanPinchGestureTest, TwoFingersPinchAboutTheirCentreAndPanByItsMove) {
  struct Case {
    const char* what;
    PointF a1, b1;  // where the fingers go from (0,0)-(100,0)
    double scale;
    PointF centre;
    double dx, dy;
  };
  const Case cases[] = {
      {"spread apart", {-50, 0}, {150, 0}, 2, {50, 0}, 0, 0},
      {"pinch together", {25, 0}, {75, 0}, 0.5, {50, 0}, 0, 0},
      {"move together", {10, 20}, {110, 20}, 1, {60, 20}, 10, 20},
      {"one finger only", {0, 0}, {200, 0}, 2, {100, 0}, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder rec;
    rec.gesture.touchBegan(1, {0, 0});
    rec.gesture.touchBegan(2, {100, 0});
    rec.gesture.touchMoved(1, c.a1);
    rec.gesture.touchMoved(2, c.b1);
    EXPECT_NEAR(rec.scaled(), c.scale, 1e-9);
    EXPECT_NEAR(rec.reports.back().location.x, c.centre.x, 1e-9);
    EXPECT_NEAR(rec.reports.back().location.y, c.centre.y, 1e-9);
    EXPECT_NEAR(rec.panned().x, c.dx, 1e-9);
    EXPECT_NEAR(rec.panned().y, c.dy, 1e-9);
  }
}

TEST(PanPinchGestureTest, FingersComingAndGoingNeverMakeTheBoardJump) {
  Recorder rec;
  rec.gesture.touchBegan(1, {0, 0});
  rec.gesture.touchMoved(1, {50, 0});
  // A second finger far away moves the centre, but nothing has moved yet.
  rec.gesture.touchBegan(2, {250, 0});
  // The centre is now at x 150 instead of 50. Taking that difference as movement would throw the
  // board 100 px to the side.
  rec.gesture.touchMoved(2, {250, 0});
  EXPECT_NEAR(rec.panned().x, 50, 1e-9);
  EXPECT_NEAR(rec.scaled(), 1, 1e-9);
  // Lifting one finger: the other goes on panning from where it is.
  rec.gesture.touchEnded(2, {250, 0});
  rec.gesture.touchMoved(1, {60, 0});
  EXPECT_NEAR(rec.panned().x, 60, 1e-9);
  // One finger is still down, so the gesture must go on after the other has lifted.
  EXPECT_NE(rec.reports.back().phase, GesturePhase::Ended);
  rec.gesture.touchEnded(1, {60, 0});
  EXPECT_EQ(rec.reports.back().phase, GesturePhase::Ended);
}

// A wheel turn has no release, so each call sends a complete gesture, Began and Ended. The factor
// is the step raised to the number of notches: 1.1 squared is 1.21, and one notch back gives 1 /
// 1.1.
TEST(PanPinchGestureTest, TheWheelPinchesAboutThePointer) {
  Recorder rec;
  rec.gesture.wheelStep = 1.1;
  rec.gesture.wheel({300, 200}, 2);
  ASSERT_EQ(rec.reports.size(), 2u);
  EXPECT_EQ(rec.reports[0].phase, GesturePhase::Began);
  EXPECT_NEAR(rec.reports[0].scale, 1.21, 1e-12);
  EXPECT_EQ(rec.reports[0].location, (PointF{300, 200}));
  EXPECT_EQ(rec.reports[1].phase, GesturePhase::Ended);
  rec.reports.clear();
  rec.gesture.wheel({0, 0}, -1);
  EXPECT_NEAR(rec.reports[0].scale, 1 / 1.1, 1e-12);
}

TEST(PanPinchGestureTest, TheMousePansWithoutSlop) {
  Recorder rec;
  rec.gesture.mousePanBegan({10, 10});
  rec.gesture.mousePanMoved({11, 10});
  rec.gesture.mousePanMoved({15, 5});
  rec.gesture.mousePanEnded({15, 5});
  // Four calls give three reports, and their steps still add up to the whole way, (5, -5).
  ASSERT_EQ(rec.reports.size(), 3u);
  EXPECT_EQ(rec.reports[0].phase, GesturePhase::Began);
  EXPECT_EQ(rec.reports[2].phase, GesturePhase::Ended);
  EXPECT_EQ(rec.panned(), (PointF{5, -5}));
}

// Positions are followed while disabled, so the step after enabling starts from x 100 and not from
// the touch-down at 0.
TEST(PanPinchGestureTest, ADisabledGestureStaysSilentButKeepsTrack) {
  Recorder rec;
  rec.gesture.enabled = false;
  rec.gesture.touchBegan(1, {0, 0});
  rec.gesture.touchMoved(1, {100, 0});
  EXPECT_TRUE(rec.reports.empty());
  EXPECT_EQ(rec.gesture.touchCount(), 1);
  rec.gesture.enabled = true;
  rec.gesture.touchMoved(1, {110, 0});
  ASSERT_EQ(rec.reports.size(), 1u);
  EXPECT_DOUBLE_EQ(rec.reports[0].dx, 10) << "what moved while disabled is not replayed";
  // A cancelled touch closes the running gesture just as a lifted one does, so a listener is not
  // left waiting.
  rec.gesture.touchCancelled(1);
  EXPECT_EQ(rec.gesture.touchCount(), 0);
  EXPECT_EQ(rec.reports.back().phase, GesturePhase::Ended);
}

}  // namespace
}  // namespace tessaland
