// The camera at the start of an own turn: every place marker is brought into
// the part of the screen that no control covers, and OK never covers the
// tile on its place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/table/AvatarsContainer.h"
#include "app/table/FollowersList.h"
#include "core/protocol/CommandNames.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

struct Size {
  int w;
  int h;
};

class TurnFramingTest : public TableTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    options.width = GetParam().w;
    options.height = GetParam().h;
  }

  // What lies over the board where the player would tap.
  std::vector<RectF> controls() {
    GameTableView& t = table();
    std::vector<RectF> out{t.avatarsContainer->screenBounds(), t.otherButtons->screenBounds(),
                           t.bugButton->screenBounds(),       t.followersList->screenBounds(),
                           t.fieldContainer->screenBounds(),  t.okBtn->screenBounds()};
    return out;
  }
  // On screen and under no control (edges may touch; a pixel of rounding is let pass).
  bool inFreeArea(const RectF& r) {
    const double W = GetParam().w;
    const double H = GetParam().h;
    if (r.x < -1 || r.y < -1 || r.right() > W + 1 || r.bottom() > H + 1) return false;
    for (const RectF& c : controls()) {
      const RectF i = r.intersected(c);
      if (i.width > 1 && i.height > 1) return false;
    }
    return true;
  }
  std::size_t markersInFreeArea() {
    std::size_t n = 0;
    for (const auto& m : table().placeMarkers()) n += inFreeArea(m->screenBounds()) ? 1 : 0;
    return n;
  }
  // The turn presented once more, as the command handler does when it arrives.
  void presentAgain() {
    GameTableView& t = table();
    CommandHandler::getInstance().handleCommand(cmd::CURRENT_PLAYER_TURN,
                                                {{fld::CURRENT_PLAYER_ID, t.state().currentPlayerID},
                                                 {fld::NUM_TILES, std::stoi(t.bagButton->label())},
                                                 {fld::PIC_ID, t.currentTile()->tile->picID},
                                                 {fld::TIME, 45}});
    rig().advance(BoardCamera::CENTRE_MS + 50);
  }
  void moveBoardBy(double dx, double dy) {
    GameTableView& t = table();
    t.mapContainer->x += dx;
    t.mapContainer->y += dy;
    t.updateBackground();
  }
  double normalScale() { return GetParam().h / 5.0 / 512; }
  double floorScale() { return GetParam().h / BoardCamera::FRAMING_MAX_VERTICAL_TILES / 512; }
};

TEST_P(TurnFramingTest, MarkersUnderTheTopPanelAreBroughtIntoTheFreeArea) {
  GameTableView& t = open(soloParams(3, {"easy", "easy"}));
  ASSERT_TRUE(untilMyTurn());
  // The player has pushed the board up: its top marker now lies under the panels.
  const auto top = std::min_element(t.placeMarkers().begin(), t.placeMarkers().end(), [](const auto& a, const auto& b) {
    return a->screenBounds().y < b->screenBounds().y;
  });
  const RectF panels = t.avatarsContainer->screenBounds();
  const RectF marker = (*top)->screenBounds();
  moveBoardBy(panels.centre().x - marker.centre().x, panels.y + 10 - marker.y);
  ASSERT_LT(markersInFreeArea(), t.placeMarkers().size());

  presentAgain();
  EXPECT_EQ(markersInFreeArea(), t.placeMarkers().size());
  EXPECT_LE(t.mapContainer->scaleX, normalScale() + 1e-9);
  EXPECT_GE(t.mapContainer->scaleX, floorScale() - 1e-9);
}

TEST_P(TurnFramingTest, TheCameraStaysWhenEveryMarkerIsAlreadyFree) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  ASSERT_EQ(markersInFreeArea(), t.placeMarkers().size());
  // A small push that leaves every marker free.
  moveBoardBy(-7, 5);
  ASSERT_EQ(markersInFreeArea(), t.placeMarkers().size());
  const double x = t.mapContainer->x;
  const double y = t.mapContainer->y;
  const double scale = t.mapContainer->scaleX;
  presentAgain();
  EXPECT_DOUBLE_EQ(t.mapContainer->x, x);
  EXPECT_DOUBLE_EQ(t.mapContainer->y, y);
  EXPECT_DOUBLE_EQ(t.mapContainer->scaleX, scale);
}

// Through a whole game the markers are all free at the start of most own
// turns; when the board is too spread for the screen even at the framing's
// floor, some are. The zoom stays between the normal one and that floor,
// and the board within the camera's limits.
TEST_P(TurnFramingTest, EveryOwnTurnOfAGameStartsWithItsMarkersFree) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  int turns = 0;
  int allFree = 0;
  // No two-player game has more own turns than this.
  while (!t.state().gameOver && turns < 45) {
    ASSERT_TRUE(until([&] { return t.state().gameOver || myTurnReady(); }, 60000));
    if (t.state().gameOver) break;
    ++turns;
    const std::size_t free = markersInFreeArea();
    const double scale = t.mapContainer->scaleX;
    SCOPED_TRACE("turn " + std::to_string(turns));
    EXPECT_LE(scale, normalScale() + 1e-9);
    if (free == t.placeMarkers().size()) {
      ++allFree;
    } else {
      EXPECT_GE(free, 1u);
      EXPECT_GE(scale, floorScale() - 1e-9);
    }
    const RectF board = t.mapContainer->screenBounds();
    const int ev = t.camera()->ensureVisible();
    EXPECT_LE(board.x, GetParam().w - ev + 1);
    EXPECT_GE(board.right(), ev - 1);
    playFirstMarkerNoPiece();
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_TRUE(t.state().gameOver);
  EXPECT_GT(turns, 30);
  // The early turns, on a small board, fit whole.
  EXPECT_GE(allFree, 5);
}

TEST_P(TurnFramingTest, OkNeverCoversTheTileOnItsPlace) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  // The player has pushed the board so that a marker lies where OK will
  // show, whole on screen at its bottom edge.
  MarkerImage& marker = *t.placeMarkers().front();
  const RectF ok = t.okBtn->screenBounds();
  const RectF m = marker.screenBounds();
  moveBoardBy(ok.centre().x - m.centre().x, GetParam().h - 2 - m.bottom());
  const PointF before{t.mapContainer->x, t.mapContainer->y};
  // The tap takes the markers away, this one with them.
  const Cell place{marker.location.x, marker.location.y};
  rig().tap(marker);
  ASSERT_TRUE(t.okBtn->visible);
  ASSERT_EQ(t.currentTile()->tile->indexes, place);
  rig().advance(BoardCamera::CENTRE_MS + 50);
  const Cell at = t.currentTile()->tile->indexes;
  const PointF c = t.mapContainer->localToGlobal(BoardCamera::getPointByIndex(at.x, at.y));
  const double half = BoardCamera::HALF_TILE * t.mapContainer->scaleX;
  const RectF tile{c.x - half, c.y - half, 2 * half, 2 * half};
  EXPECT_TRUE(inFreeArea(tile));
  // Moved no more than it takes: straight up, until the tile clears OK's top.
  EXPECT_NEAR(t.mapContainer->x, before.x, 1);
  EXPECT_NEAR(before.y - t.mapContainer->y, GetParam().h - 2 - ok.y + BoardFraming::GAP, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TurnFramingTest, ::testing::Values(Size{1280, 800}, Size{1024, 768}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace tessaland::test
