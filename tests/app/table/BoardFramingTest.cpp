#include "app/table/BoardFraming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/table/BoardCamera.h"

namespace tessaland {
namespace {

constexpr double W = 1280;
constexpr double H = 800;

RectF place(int x, int y) {
  const PointF c = BoardCamera::getPointByIndex(x, y);
  return {c.x - 256, c.y - 256, 512, 512};
}

// Controls like the table's: panels top left, the field top right, a column
// on each side, OK at the bottom in the middle.
const std::vector<RectF> CONTROLS{{5, 2, 410, 120},    {1080, 0, 200, 200}, {1166, 232, 104, 558},
                                  {0, 136, 114, 640}, {580, 680, 120, 120}};

struct Case {
  const char* name;
  std::vector<RectF> places;
  double maxScale;
  double minScale;
  // What the search must reach: every place, or at least this many.
  std::size_t clear;
  // The zoom it ends at; 0: somewhere below maxScale.
  double scale;
};

class BoardFramingCases : public ::testing::TestWithParam<Case> {};

TEST_P(BoardFramingCases, ClearsAsManyAsItCanAtTheLargestZoom) {
  const Case& c = GetParam();
  const BoardFraming framing(c.places, CONTROLS, W, H);
  RectF spread = c.places.front();
  for (const RectF& p : c.places) spread = spread.united(p);
  const auto r = framing.frame(c.maxScale, c.minScale, spread.centre(), {W / 2, H / 2});
  if (c.clear == c.places.size()) {
    EXPECT_EQ(r.clear, c.clear);
  } else {
    EXPECT_LT(r.clear, c.places.size());
    EXPECT_GE(r.clear, c.clear);
  }
  if (c.scale > 0) {
    EXPECT_NEAR(r.view.scale, c.scale, 1e-9);
  } else {
    EXPECT_GE(r.view.scale, c.minScale - 1e-9);
    EXPECT_LT(r.view.scale, c.maxScale);
  }
  // Still so once the camera has cut the offset to whole pixels.
  const CameraView cut{std::trunc(r.view.x), std::trunc(r.view.y), r.view.scale};
  EXPECT_EQ(framing.countClear(cut), r.clear);
}

const double NORMAL = 0.3125;
const double FLOOR = 0.15625;

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardFramingCases,
    ::testing::Values(
        // Four places round one tile fit at the normal zoom.
        Case{"cross", {place(0, -1), place(-1, 0), place(1, 0), place(0, 1)}, NORMAL, FLOOR, 4, NORMAL},
        // Seven places in a row are wider than the free part at the normal
        // zoom (1052 pixels between the columns): one step out is enough.
        Case{"row",
             {place(-3, 0), place(-2, 0), place(-1, 0), place(0, 0), place(1, 0), place(2, 0), place(3, 0)},
             NORMAL, FLOOR, 7, NORMAL * BoardFraming::ZOOM_STEP * BoardFraming::ZOOM_STEP},
        // Two groups too far apart for the floor: the larger shows, and at
        // the normal zoom, as zooming out would clear no more.
        Case{"groups",
             {place(-20, 0), place(-20, 1), place(20, 0), place(20, 1), place(21, 0)}, NORMAL, FLOOR, 3, NORMAL},
        // A ring of 32 places round a 7 × 7 board: 9 tiles do not fit in
        // the height even at the floor, so it zooms out and loses at most
        // one row and the two places beside OK.
        Case{"ring", [] {
               std::vector<RectF> ring;
               for (int i = -4; i <= 4; ++i) {
                 ring.push_back(place(i, -4));
                 ring.push_back(place(i, 4));
                 if (i > -4 && i < 4) {
                   ring.push_back(place(-4, i));
                   ring.push_back(place(4, i));
                 }
               }
               return ring;
             }(), NORMAL, FLOOR, 21, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(BoardFramingTest, ThePreferredOffsetWinsWhenItClearsAsMany) {
  const BoardFraming framing({place(0, 0), place(1, 0)}, CONTROLS, W, H);
  // Centred on the screen both lie clear: the search keeps that offset.
  const PointF mid{522, 256};
  const auto r = framing.frame(NORMAL, NORMAL, mid, {W / 2, H / 2});
  EXPECT_EQ(r.clear, 2u);
  EXPECT_DOUBLE_EQ(r.view.x, W / 2 - mid.x * NORMAL);
  EXPECT_DOUBLE_EQ(r.view.y, H / 2 - mid.y * NORMAL);

  // Preferred under OK, the single place moves the least it must.
  const BoardFraming one({place(0, 0)}, CONTROLS, W, H);
  const CameraView underOk{640 - 256 * NORMAL, 740 - 256 * NORMAL, NORMAL};
  EXPECT_EQ(one.countClear(underOk), 0u);
  const auto moved = one.frame(NORMAL, NORMAL, {0, 0}, {underOk.x, underOk.y});
  EXPECT_EQ(moved.clear, 1u);
  // Sideways past OK's edge (80 + 60 pixels and the gap) rather than up.
  EXPECT_NEAR(std::hypot(moved.view.x - underOk.x, moved.view.y - underOk.y), 140 + BoardFraming::GAP, 1e-6);
}

TEST(BoardFramingTest, ClearMeansOnScreenAndUnderNoControlWithTouchingEdgesAllowed) {
  const BoardFraming framing({place(0, 0)}, {{100, 100, 100, 100}}, W, H);
  struct At {
    double x;
    double y;
    bool clear;
  };
  // The place is 512 × 512 board units; at scale 0.25 it is 128 pixels.
  for (const At& a : {At{200, 100, true}, At{199, 100, false}, At{0, 300, true}, At{-1, 300, false},
                      At{W - 128, H - 128, true}, At{W - 127, H - 128, false}}) {
    EXPECT_EQ(framing.clear(place(0, 0), {a.x, a.y, 0.25}), a.clear) << a.x << "," << a.y;
  }
}

}  // namespace
}  // namespace tessaland
