#include "app/table/BoardCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/display/Rect.h"

namespace tessaland {
namespace {

constexpr int W = 1280;
constexpr int H = 800;
constexpr int EV = 128;  // int(W * 0.1)

// A board of one tile-sized square per place, and the ground beside it, on
// a clock the test moves by hand.
class BoardCameraTest : public ::testing::Test {
 protected:
  BoardCameraTest() : tweens([this] { return now; }), camera(*board, *ground, tweens, W, H) {
    addPlace(0, 0);
  }

  void addPlace(int x, int y) {
    const PointF c = BoardCamera::getPointByIndex(x, y);
    auto square = std::make_shared<Rect>(BoardCamera::TILE_SIZE, BoardCamera::TILE_SIZE);
    square->setPosition(c.x - BoardCamera::HALF_TILE, c.y - BoardCamera::HALF_TILE);
    board->addChild(std::move(square));
  }
  void at(double ms) {
    now = ms;
    tweens.advance();
  }
  void put(double x, double y, double scale = 1) {
    board->setPosition(x, y);
    board->setScale(scale);
  }
  static GestureReport pan(double dx, double dy) { return {GesturePhase::Changed, dx, dy, 1, {}}; }
  static GestureReport pinch(double k, PointF at, double dx = 0, double dy = 0) {
    return {GesturePhase::Changed, dx, dy, k, at};
  }

  double now = 0;
  std::shared_ptr<Container> board = std::make_shared<Container>("mapContainer");
  std::shared_ptr<Container> ground = std::make_shared<Container>("background");
  TweenManager tweens;
  BoardCamera camera;
};

TEST(BoardGeometry, PlacesAndZoomScales) {
  EXPECT_EQ(BoardCamera::getPointByIndex(0, 0), (PointF{256, 256}));
  EXPECT_EQ(BoardCamera::getPointByIndex(-3, 2), (PointF{-1310, 1300}));
  EXPECT_EQ(BoardCamera::getPointByIndex(1, -1), (PointF{778, -266}));

  EXPECT_DOUBLE_EQ(BoardCamera::zoomScale(800, 5), 0.3125);
  EXPECT_DOUBLE_EQ(BoardCamera::zoomScale(800, 2), 0.78125);
  EXPECT_DOUBLE_EQ(BoardCamera::zoomScale(2560, 5), 1);
  EXPECT_DOUBLE_EQ(BoardCamera::zoomScale(3000, 5), 1);
}

TEST_F(BoardCameraTest, EnsureVisibleIsATenthOfTheWidth) {
  EXPECT_EQ(camera.ensureVisible(), EV);
  BoardCamera odd(*board, *ground, tweens, 1366, 768);
  EXPECT_EQ(odd.ensureVisible(), 136);
}

TEST_F(BoardCameraTest, CentringAnimatesBoardAndGroundToTheTruncatedTarget) {
  put(0, 0);
  camera.zoomAndCenter(BoardCamera::getPointByIndex(1, -1));
  // int(640 - 778 × 0.3125), int(400 + 266 × 0.3125)
  const double tx = 396, ty = 483, s = 0.3125;
  at(150);
  EXPECT_NEAR(board->x, tx / 2, 1e-9);
  EXPECT_NEAR(board->scaleX, (1 + s) / 2, 1e-9);
  EXPECT_EQ(ground->x, board->x);
  at(300);
  EXPECT_EQ(board->x, tx);
  EXPECT_EQ(board->y, ty);
  EXPECT_EQ(board->scaleX, s);
  EXPECT_EQ(board->scaleY, s);
  EXPECT_EQ(ground->x, tx);
  EXPECT_EQ(ground->y, ty);
  EXPECT_EQ(ground->scaleX, 1) << "the ground never scales";
  EXPECT_FALSE(camera.centring());

  // The zoom for choosing a piece, replacing a centring under way.
  camera.zoomAndCenter(BoardCamera::getPointByIndex(-3, 2));
  at(400);
  camera.zoomAndCenter(BoardCamera::getPointByIndex(0, 0), BoardCamera::ZOOM_IN_NUM_VERTICAL_TILES);
  EXPECT_EQ(tweens.size(), 2u);
  at(700);
  EXPECT_EQ(board->scaleX, 0.78125);
  EXPECT_EQ(board->x, 440);  // int(640 - 256 × 0.78125)
  EXPECT_EQ(board->y, 200);  // int(400 - 200)
  EXPECT_EQ(ground->x, 440);

  camera.zoomAndCenter(BoardCamera::getPointByIndex(4, 4));
  at(800);
  const double stoppedX = board->x;
  camera.stop();
  at(1200);
  EXPECT_EQ(board->x, stoppedX);
  EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(BoardCameraTest, AMoveReportsWhereItEndsAndKeepsToTheLimitsWhenAsked) {
  put(10, 20, 0.5);
  EXPECT_EQ(camera.target(), (CameraView{10, 20, 0.5}));
  camera.moveTo({100.7, -50.2, 0.25});
  at(100);
  // Under way: where it will be, in whole pixels.
  EXPECT_EQ(camera.target(), (CameraView{100, -50, 0.25}));
  at(300);
  EXPECT_EQ(board->x, 100);
  EXPECT_EQ(board->y, -50);
  EXPECT_EQ(ground->x, 100);
  EXPECT_EQ(camera.target(), (CameraView{100, -50, 0.25}));

  // The one tile is 128 pixels at 0.25: pushed past the right edge, it is
  // brought back to keep EV pixels on screen; inside, it stays.
  EXPECT_EQ(camera.limited({1250, 300, 0.25}), (CameraView{W - EV, 300, 0.25}));
  EXPECT_EQ(camera.limited({-100, -100, 0.25}), (CameraView{-100 + (EV - 28), -100 + (EV - 28), 0.25}));
  EXPECT_EQ(camera.limited({400, 300, 0.25}), (CameraView{400, 300, 0.25}));
}

TEST_F(BoardCameraTest, PanStopsWhereTooLittleOfTheBoardWouldStayOnScreen) {
  // The one tile spans 0..512 at scale 1; each step is all or nothing.
  struct Step {
    double dx, dy;
    double x, y;  // offset after the step
  };
  const Step steps[] = {
      {500, 0, 500, 0},      // left edge at 500 + 128 < 1280
      {500.9, 0, 1000, 0},   // whole pixels only
      {200, 0, 1000, 0},     // 1000 + 200 + 128 would reach 1280
      {-2000, 0, 1000, 0},   // the right edge 1512 - 2000 - 128 < 0
      {-1300, 0, -300, 0},   // 212 - 128 > 0
      {-100, 0, -300, 0},    // right edge at 212: 212 - 100 - 128 < 0
      {0, 150, -300, 150},
      {0, 600, -300, 150},   // 150 + 600 + 128 would pass 800
      {0, -700, -300, 150},  // the bottom 662 - 700 - 128 < 0
      {0, -400, -300, -250},
  };
  put(0, 0);
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "pan " << s.dx << ", " << s.dy);
    camera.onGesture(pan(s.dx, s.dy));
    EXPECT_EQ(board->x, s.x);
    EXPECT_EQ(board->y, s.y);
    EXPECT_EQ(ground->x, board->x);
    EXPECT_EQ(ground->y, board->y);
  }
}

TEST_F(BoardCameraTest, PinchStopsPastTheScaleBoundsButThePanOfTheSameReportApplies) {
  struct Case {
    double scale, k, expected;
  };
  const Case cases[] = {
      {1.05, 1.2, 1.05},  // enlarging above 1 stops
      {0.95, 1.2, 1.14},  // one step may pass the bound
      {1, 1.2, 1.2},      // 1 is not above 1
      {1.05, 0.5, 0.525},
      {0.09, 0.5, 0.09},  // shrinking below 0.1 stops
      {0.09, 2, 0.18},
      {0.5, 1, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " by " << c.k);
    put(300, 200, c.scale);
    camera.onGesture(pinch(c.k, {640, 400}, 20, -10));
    EXPECT_NEAR(board->scaleX, c.expected, 1e-12);
    EXPECT_EQ(board->scaleY, board->scaleX);
    if (board->scaleX == c.scale) {
      EXPECT_EQ(board->x, 320);
      EXPECT_EQ(board->y, 190);
    }
    EXPECT_EQ(ground->x, board->x);
  }
}

TEST_F(BoardCameraTest, PinchScalesAboutTheTruncatedFingersAndKeepsTheLimits) {
  put(0, 0, 0.5);
  camera.onGesture(pinch(2, {100.9, 50.6}));
  EXPECT_DOUBLE_EQ(board->scaleX, 1);
  // The board point under (100, 50) stays there.
  EXPECT_DOUBLE_EQ(board->x, -100);
  EXPECT_DOUBLE_EQ(board->y, -50);
  EXPECT_EQ(ground->x, -100);

  // Enlarging about the screen's corner would push the left edge past W - EV.
  put(1000, 0, 1);
  camera.onGesture(pinch(1.5, {0, 0}));
  EXPECT_DOUBLE_EQ(board->scaleX, 1.5);
  EXPECT_DOUBLE_EQ(board->x, W - EV);
  EXPECT_DOUBLE_EQ(board->y, 0);
  EXPECT_EQ(ground->x, W - EV);
}

TEST_F(BoardCameraTest, LimitsKeepAMarginOfTheBoardOnEverySide) {
  addPlace(1, 1);  // the board spans 0..1034 both ways at scale 1
  struct Case {
    double x, y;
    double expectedX, expectedY;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {1200, 0, W - EV, 0},
      {0, 700, 0, H - EV},
      {-1000, 0, EV - 1034, 0},
      {0, -1000, 0, EV - 1034},
      {-2000, 900, EV - 1034, H - EV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
    put(c.x, c.y);
    camera.applyLimits();
    EXPECT_DOUBLE_EQ(board->x, c.expectedX);
    EXPECT_DOUBLE_EQ(board->y, c.expectedY);
  }
}

TEST_F(BoardCameraTest, EdgeScrollMovesFivePixelsAFrameUntilTheLimitsStopIt) {
  put(1000, 100);
  for (int frame = 1; frame <= 40; ++frame) {
    camera.edgeScroll({-10, 300});
    ASSERT_EQ(board->x, std::min(1000.0 + 5 * frame, double(W - EV))) << "frame " << frame;
    ASSERT_EQ(board->y, 100);
    ASSERT_EQ(ground->x, board->x);
  }

  struct Case {
    PointF corner;
    double dx, dy;
  };
  const Case cases[] = {
      {{W + 1, 300}, -5, 0},
      {{300, -1}, 0, 5},
      {{300, H + 1}, 0, -5},
      {{-1, H + 1}, 5, -5},
      {{W, H}, 0, 0},  // on the edge is still inside
      {{0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "corner " << c.corner.x << ", " << c.corner.y);
    put(200, 200);
    camera.edgeScroll(c.corner);
    EXPECT_EQ(board->x, 200 + c.dx);
    EXPECT_EQ(board->y, 200 + c.dy);
    EXPECT_EQ(ground->y, board->y);
  }
}

}  // namespace
}  // namespace tessaland
