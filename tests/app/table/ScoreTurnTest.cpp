// The score animations on an opened solo table, on a small board laid for
// each test: a road of three tiles down from the start (farmers of both
// players and a tractor on it) and two tiles beside it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Rect.h"
#include "app/display/Text.h"
#include "app/table/PointsIcon.h"
#include "app/table/ScoreTurn.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/rules/ScoreAnimation.h"
#include "tests/app/table/TableRig.h"
#include "tests/app/table/TableTestSupport.h"

namespace tessaland::test {
namespace {

using nlohmann::json;

// Plays score lists through ScoreTurn on a real table and reads tile, piece and dimmer alpha,
// badges, sounds and scores at chosen moments. play() notes the start on the app's clock and at()
// moves that clock to a moment counted from it, so a test has to ask for its moments in rising
// order. The expected times share one schedule: for an entry with a centre tile, the camera moves
// until 500 ms, the badge bursts and pays at about 2800, and all is restored by 4500. PointsIcon
// is checked on its own at the end.
constexpr int OWN = SinglePlayerServer::PLAYER_ID;
constexpr int ROBOT = -1;
// Picture 1 has a road from top to bottom with a farmer's place on it (side
// 1) and a tractor's place in its top-left farm (quadrant 0).
constexpr int ROAD_PIC = 1;
constexpr int ROAD_SIDE = 1;
constexpr int FARM_QUADRANT = 0;

const std::vector<Cell> ROAD{{0, 0}, {0, 1}, {0, 2}};
constexpr Cell BESIDE{1, 0};
constexpr Cell BESIDE_WITH_FARMER{1, 1};
constexpr Cell NO_TILE{7, 7};

// A farmer is given by its side, with the quadrant left at -1. A tractor is given the other way
// round, with region -1 and a quadrant, as OWN_TRACTOR is.
MeepleRaw piece(int player, Cell at, int region, int quadrant = -1) {
  MeepleRaw m;
  m.playerID = player;
  m.regionOnTile = region;
  m.quadrantOnTile = quadrant;
  m.tileIndexes.x = at.x;
  m.tileIndexes.y = at.y;
  m.picID = ROAD_PIC;
  return m;
}

const MeepleRaw OWN_FARMER = piece(OWN, ROAD[0], ROAD_SIDE);
const MeepleRaw ROBOT_FARMER = piece(ROBOT, ROAD[1], ROAD_SIDE);
const MeepleRaw OWN_TRACTOR = piece(OWN, ROAD[2], -1, FARM_QUADRANT);
const MeepleRaw FARMER_BESIDE = piece(ROBOT, BESIDE_WITH_FARMER, ROAD_SIDE);

// The ScoreAnimation turns into JSON on return, which is the form ScoreTurn::play takes. Leaving
// out the tiles means the whole road, while passing {} makes an entry with nothing to show.
json entry(int player, int score, Cell center, std::vector<MeepleRaw> meeps, std::vector<Cell> tiles = ROAD) {
  ScoreAnimation a;
  a.tiles = std::move(tiles);
  a.score = score;
  a.center = center;
  a.playerID = player;
  a.meeps = std::move(meeps);
  return a;
}

class ScoreTurnTest : public TableTest {
 protected:
  // The turn holds the table's tweens: it goes before the app does.
  void TearDown() override {
    turn.reset();
    TableTest::TearDown();
  }

  // The table with the fixture's board, the camera at rest on the start tile.
  GameTableView& openBoard() {
    GameTableView& t = open(soloParams(2, {"easy"}));
    json board = json::array();
    int id = 1;
    // Every tile gets the same picture and the next id, so ids run from 1 to 5 in laying order.
    // Passing std::nullopt lays a tile without a piece.
    auto lay = [&](Cell at, std::optional<MeepleRaw> m) {
      TileServerSerialize s;
      s.pic = ROAD_PIC;
      s.id = id++;
      s.indexes.x = at.x;
      s.indexes.y = at.y;
      s.meeple = m;
      board.push_back(s);
    };
    lay(ROAD[0], OWN_FARMER);
    lay(ROAD[1], ROBOT_FARMER);
    lay(ROAD[2], OWN_TRACTOR);
    lay(BESIDE, std::nullopt);
    lay(BESIDE_WITH_FARMER, FARMER_BESIDE);
    t.restoreBoard(board);
    rig().advance(400);
    turn = std::make_unique<ScoreTurn>(t);
    return t;
  }

  // Plays the list from now; T is then the list's start.
  void play(const json& list) {
    // The start has to be read before play(), because at() works out its step from it: after
    // at(1300), a call of at(1360) advances the clock by 60 ms.
    startMs = rig().app().clock().nowMs();
    turn->play(list, [this] { ++finished; });
  }
  // Lets time run to T + ms.
  void at(double ms) { rig().advance(startMs + ms - rig().app().clock().nowMs()); }

  // Searches the drawn tiles by cell. A cell that holds no tile throws, so a mistyped cell fails
  // the test instead of giving a null reference.
  DrawnTile& tileAt(Cell c) {
    for (const auto& t : table().tilesBoard) {
      if (t->tile->indexes == c) return *t;
    }
    throw std::runtime_error("no tile there");
  }
  double tileAlpha(Cell c) { return tileAt(c).image->alpha; }
  // Reads the piece's picture without a check, so ask only for cells that were laid with a piece.
  double pieceAlpha(Cell c) { return tileAt(c).meepleInst->alpha; }
  double dimmer() { return table().backgroundFade->alpha; }
  int score(int id) { return table().getPlayerByID(id).score; }

  // Collects the badges among the table's direct children in child order, so with a tie index 0 is
  // the first entry's badge and index 1 the second's.
  std::vector<PointsIcon*> badges() {
    std::vector<PointsIcon*> out;
    for (const auto& child : table().children()) {
      if (auto* b = dynamic_cast<PointsIcon*>(child.get())) out.push_back(b);
    }
    return out;
  }
  // take() also empties the audio record, so each call counts just the sounds since the call
  // before. That is why the tie test reads 1 at 1360 and again 1 at 5360, not 2.
  int scoreSounds() {
    int n = 0;
    for (const auto& c : rig().audio->take()) {
      if (c.what == "effect" && c.name == SoundUtils::SCORE_SMALL) ++n;
    }
    return n;
  }

  std::unique_ptr<ScoreTurn> turn;
  std::int64_t startMs = 0;
  // Counts the calls of the callback given by play(). Comparing it with 1 shows both that the list
  // finished and that it did not finish twice.
  int finished = 0;
};

// The second entry starts 4000 ms after the first, so each of its moments is the first's plus
// 4000: sound by 1360 and 5360, payment by 2810 and 6810, end by 4510 and 8510.
TEST_F(ScoreTurnTest, ATieShowsTwoBadgesFourSecondsApartEachPayingItsOwnPlayer) {
  GameTableView& t = openBoard();
  const json tie = json::array({entry(OWN, 4, ROAD[0], {OWN_FARMER, ROBOT_FARMER}),
                                entry(ROBOT, 4, ROAD[1], {OWN_FARMER, ROBOT_FARMER})});
  // Drops the sounds made while the table opened, so that they are not counted with the score
  // sounds.
  rig().audio->take();
  play(tie);

  // Both badges wait, tiny and transparent, in front of the whole table.
  const std::vector<PointsIcon*> shown = badges();
  ASSERT_EQ(shown.size(), 2u);
  // The last child is drawn on top, so this shows that nothing of the table covers the badges.
  EXPECT_EQ(&t.childAt(t.numChildren() - 1), shown[1]);
  for (PointsIcon* b : shown) {
    EXPECT_EQ(b->name, "PointsIcon");
    EXPECT_EQ(b->text(), "+4");
    EXPECT_DOUBLE_EQ(b->scaleX, ScoreTurn::BADGE_START_SCALE);
    EXPECT_DOUBLE_EQ(b->alpha, 0);
    const RectF box = b->screenBounds();
    // The badge is scaled about its middle, so its top left corner lies half its scaled size away
    // from the middle of the screen.
    const double half = b->size() * ScoreTurn::BADGE_START_SCALE / 2;
    EXPECT_NEAR(box.x, t.W / 2.0 - half, 0.01);
    EXPECT_NEAR(box.y, t.H / 2.0 - half, 0.01);
  }

  at(1300);
  EXPECT_DOUBLE_EQ(tileAlpha(BESIDE), ScoreTurn::FADED_TILE_ALPHA);
  for (Cell c : ROAD) EXPECT_DOUBLE_EQ(tileAlpha(c), 1);
  EXPECT_EQ(scoreSounds(), 0);
  at(1360);
  EXPECT_EQ(scoreSounds(), 1);
  at(1900);
  EXPECT_DOUBLE_EQ(shown[0]->scaleX, 1);
  EXPECT_DOUBLE_EQ(shown[0]->alpha, 1);
  EXPECT_DOUBLE_EQ(shown[1]->alpha, 0);

  // The checks at 2790 and 2810 enclose the burst: the score does not change before it, and then
  // the whole amount arrives at once.
  at(2790);
  EXPECT_EQ(score(OWN), 0);
  at(2810);
  EXPECT_EQ(score(OWN), 4);
  EXPECT_EQ(score(ROBOT), 0);
  // The own player's score is kept in the shared model as well, and both have to agree.
  EXPECT_EQ(ModelLocator::getInstance().player.score, 4);
  EXPECT_EQ(badges().size(), 1u);

  // The first entry's return ends as the second's fade begins; the board
  // stays dimmed between them.
  at(4500);
  EXPECT_DOUBLE_EQ(dimmer(), ScoreTurn::DIM_ALPHA);
  // 5360 is 4000 + 1360, the second entry's own sound.
  at(5360);
  EXPECT_EQ(scoreSounds(), 1);
  at(6790);
  EXPECT_EQ(score(ROBOT), 0);
  at(6810);
  EXPECT_EQ(score(ROBOT), 4);
  EXPECT_EQ(score(OWN), 4);
  EXPECT_TRUE(badges().empty());

  at(8490);
  EXPECT_EQ(finished, 0);
  at(8510);
  EXPECT_EQ(finished, 1);
  EXPECT_DOUBLE_EQ(dimmer(), 0);
  EXPECT_DOUBLE_EQ(tileAlpha(BESIDE), 1);
  EXPECT_FALSE(turn->playing());
}

TEST_F(ScoreTurnTest, TheDimmerIsClearAgainAfterTheLastFadeIn) {
  const json scored = entry(OWN, 2, ROAD[0], {OWN_FARMER});
  // An entry without tiles has nothing to show. Placed last, it must neither lengthen the list nor
  // keep the board dimmed, so both cases share the same times.
  const json nothing = entry(ROBOT, 0, ROAD[0], {}, {});
  struct Case {
    const char* name;
    json list;
  };
  const Case cases[] = {{"one entry", json::array({scored})},
                        {"last entry without tiles", json::array({scored, nothing})}};
  openBoard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finished = 0;
    play(c.list);
    at(800);
    EXPECT_DOUBLE_EQ(dimmer(), ScoreTurn::DIM_ALPHA);
    // The restoring runs from about 3700 to 4500 ms, so at 4100 the dimmer has to be somewhere
    // between full and clear.
    at(4100);
    EXPECT_GT(dimmer(), 0);
    EXPECT_LT(dimmer(), ScoreTurn::DIM_ALPHA);
    at(4490);
    EXPECT_EQ(finished, 0);
    at(4510);
    EXPECT_DOUBLE_EQ(dimmer(), 0);
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(ScoreTurnTest, AListWithNothingToShowFinishesAtOnceWithoutDimming) {
  struct Case {
    const char* name;
    json list;
  };
  // Four ways to have nothing to show. The third entry has a score but none of the other fields,
  // and the fourth is an object where an array is expected; neither may throw or leave the turn
  // waiting.
  const Case cases[] = {
      {"empty list", json::array()},
      {"entries without tiles", json::array({entry(OWN, 0, ROAD[0], {}, {}), entry(ROBOT, 0, ROAD[0], {}, {})})},
      {"unreadable entry", json::array({json{{"score", 3}}})},
      {"no list", json::object()},
  };
  openBoard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finished = 0;
    play(c.list);
    // No time has passed since play(), so the callback must have run inside that call.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(turn->playing());
    // Gives a dimming or a badge started by mistake time to show, and a second call of the
    // callback time to happen.
    at(400);
    EXPECT_DOUBLE_EQ(dimmer(), 0);
    EXPECT_TRUE(badges().empty());
    EXPECT_DOUBLE_EQ(tileAlpha(BESIDE), 1);
    EXPECT_EQ(score(OWN), 0);
    EXPECT_EQ(finished, 1);
  }
}

TEST_F(ScoreTurnTest, WithoutACentreTileEveryStepComesHalfASecondEarlier) {
  struct Case {
    const char* name;
    Cell center;
    double earlier;
  };
  // The second case has no tile to move the camera to, so the 500 ms of the camera move fall away
  // and every later moment is checked at its usual time minus 500.
  const Case cases[] = {{"centre on the road's end", ROAD[2], 0}, {"centre on no tile", NO_TILE, 500}};
  GameTableView& t = openBoard();
  // Both cases run on the same table, so the score adds up: 5 after the first and 10 after the
  // second.
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before play(), so that the second case can show that the camera did not move.
    const PointF boardAt{t.mapContainer->x, t.mapContainer->y};
    rig().audio->take();
    finished = 0;
    play(json::array({entry(OWN, 5, c.center, {OWN_FARMER})}));
    const double e = c.earlier;
    // At 400 ms the first case is still moving the camera and the tile beside the road is
    // untouched. In the second case the fade has already begun, so its alpha is below 1.
    at(400);
    // The tiles outside wait for the camera, or fade from the start.
    EXPECT_EQ(tileAlpha(BESIDE) == 1, e == 0);
    if (e == 0) {
      // Centred on the tile at the normal zoom.
      const PointF centre = t.mapContainer->localToGlobal(GameTableView::getPointByIndex(c.center.x, c.center.y));
      EXPECT_NEAR(centre.x, t.W / 2.0, 1);
      EXPECT_NEAR(centre.y, t.H / 2.0, 1);
      EXPECT_DOUBLE_EQ(t.mapContainer->scaleX, BoardCamera::zoomScale(t.H, GameTableView::ZOOM_OUT_NUM_VERTICAL_TILES));
    } else {
      EXPECT_DOUBLE_EQ(t.mapContainer->x, boardAt.x);
      EXPECT_DOUBLE_EQ(t.mapContainer->y, boardAt.y);
    }
    at(1300 - e);
    EXPECT_DOUBLE_EQ(tileAlpha(BESIDE), ScoreTurn::FADED_TILE_ALPHA);
    at(1340 - e);
    EXPECT_EQ(scoreSounds(), 0);
    at(1360 - e);
    EXPECT_EQ(scoreSounds(), 1);
    at(2790 - e);
    EXPECT_EQ(score(OWN), expected);
    at(2810 - e);
    // The macro evaluates its arguments once, so the += raises the expected sum by exactly 5 for
    // each case.
    EXPECT_EQ(score(OWN), expected += 5);
    at(3690 - e);
    EXPECT_DOUBLE_EQ(tileAlpha(BESIDE), ScoreTurn::FADED_TILE_ALPHA);
    at(4510 - e);
    EXPECT_DOUBLE_EQ(tileAlpha(BESIDE), 1);
    EXPECT_DOUBLE_EQ(dimmer(), 0);
    EXPECT_EQ(finished, 1);
    // The feature's farmers left; put them back for the next case.
    tileAt(ROAD[0]).meepleInst->alpha = 1;
  }
}

TEST_F(ScoreTurnTest, OnlyTheFeaturesOwnFarmersFadeAndTractorsStay) {
  openBoard();
  // The robot's farmer is listed on another side than it stands on, and
  // the tractor is listed too.
  const json list = json::array({entry(OWN, 6, ROAD[0], {OWN_FARMER, piece(ROBOT, ROAD[1], 3), OWN_TRACTOR, FARMER_BESIDE})});
  // The list names four pieces but only the first may fade. The second is listed on side 3 while
  // it stands on side 1, the third is a tractor, and the fourth stands on (1, 1), which is not
  // among the entry's tiles.
  play(list);
  at(3690);
  EXPECT_DOUBLE_EQ(pieceAlpha(ROAD[0]), 1);
  at(4510);
  EXPECT_DOUBLE_EQ(pieceAlpha(ROAD[0]), 0);
  EXPECT_DOUBLE_EQ(pieceAlpha(ROAD[1]), 1);
  EXPECT_DOUBLE_EQ(pieceAlpha(ROAD[2]), 1);
  EXPECT_DOUBLE_EQ(pieceAlpha(BESIDE_WITH_FARMER), 1);
  // Only the picture goes: the board still holds the piece.
  EXPECT_NE(tileAt(ROAD[0]).tile->meeple, nullptr);
}

TEST_F(ScoreTurnTest, StopLeavesThingsAsTheyStandAndANewListReplacesTheOld) {
  GameTableView& t = openBoard();
  const json tie = json::array({entry(OWN, 4, ROAD[0], {OWN_FARMER, ROBOT_FARMER}),
                                entry(ROBOT, 4, ROAD[1], {OWN_FARMER, ROBOT_FARMER})});
  play(tie);
  // At 2000 ms the first badge is fully grown, which it is by 1900, but has not burst, which comes
  // at about 2800. So nothing is paid yet.
  at(2000);
  turn->stop();
  EXPECT_FALSE(turn->playing());
  const PointF boardAt{t.mapContainer->x, t.mapContainer->y};
  // Longer than the 8500 ms the whole tie takes, so any tween or timer still running would show in
  // the checks below.
  rig().advance(10000);
  ASSERT_EQ(badges().size(), 2u);
  EXPECT_DOUBLE_EQ(badges()[0]->scaleX, 1);
  EXPECT_DOUBLE_EQ(badges()[0]->alpha, 1);
  EXPECT_DOUBLE_EQ(tileAlpha(BESIDE), ScoreTurn::FADED_TILE_ALPHA);
  EXPECT_DOUBLE_EQ(dimmer(), ScoreTurn::DIM_ALPHA);
  EXPECT_DOUBLE_EQ(t.mapContainer->x, boardAt.x);
  EXPECT_EQ(score(OWN), 0);
  EXPECT_EQ(score(ROBOT), 0);
  EXPECT_EQ(finished, 0);
  // stop() leaves the badges on the table, so the test removes them itself to keep the later
  // counts right. badges() returns a copy, so removing children does not disturb the loop.
  for (PointsIcon* b : badges()) b->removeFromParent();

  // Stopped early, while the board still dims: the dimmer stops too.
  t.backgroundFade->alpha = 0;
  play(tie);
  at(400);
  turn->stop();
  const double dimmedTo = dimmer();
  rig().advance(1000);
  EXPECT_DOUBLE_EQ(dimmer(), dimmedTo);
  EXPECT_LT(dimmedTo, ScoreTurn::DIM_ALPHA);
  for (PointsIcon* b : badges()) b->removeFromParent();

  // A second list mid-way: the first never bursts nor finishes.
  int firstFinished = 0;
  // The first list gets a counter of its own, so a late end of it cannot be mistaken for the end
  // of the second.
  turn->play(tie, [&] { ++firstFinished; });
  rig().advance(1000);
  play(json::array({entry(ROBOT, 7, ROAD[1], {ROBOT_FARMER})}));
  // Two badges stay behind from the replaced list and one belongs to the new one.
  ASSERT_EQ(badges().size(), 3u);
  at(2810);
  EXPECT_EQ(score(ROBOT), 7);
  EXPECT_EQ(score(OWN), 0);
  // Far past the time at which the replaced list would have paid and finished.
  at(20000);
  EXPECT_EQ(score(OWN), 0);
  EXPECT_EQ(score(ROBOT), 7);
  EXPECT_EQ(firstFinished, 0);
  EXPECT_EQ(finished, 1);
  EXPECT_DOUBLE_EQ(dimmer(), 0);
}

class PointsIconTest : public ::testing::Test {
 protected:
  TableApp rig;
};

TEST_F(PointsIconTest, ReadsPlusThePointsInsideTheDisc) {
  struct Case {
    int value;
    const char* text;
    bool fullSize;
  };
  // Four digits do not fit on the disc at full size, so the last label has to be scaled down,
  // while one and two digits keep scale 1.
  const Case cases[] = {{7, "+7", true}, {12, "+12", true}, {1234, "+1234", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto icon = std::make_shared<PointsIcon>(rig.textures(), c.value);
    EXPECT_EQ(icon->name, "PointsIcon");
    EXPECT_EQ(icon->text(), c.text);
    EXPECT_GT(icon->size(), 0);
    // With the pivot in the middle, the badge grows and shrinks about its centre rather than its
    // corner.
    EXPECT_DOUBLE_EQ(icon->pivotX, icon->size() / 2);
    EXPECT_DOUBLE_EQ(icon->pivotY, icon->size() / 2);
    const auto* label = dynamic_cast<const Text*>(icon->findByName("points"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->style().size, PointsIcon::FONT_SIZE);
    EXPECT_TRUE(label->style().bold);
    EXPECT_EQ(label->scaleX == 1, c.fullSize);
    // Centred across, and no wider than the room on the disc.
    const RectF box = label->bounds(icon.get());
    EXPECT_NEAR(box.centre().x, icon->size() / 2, 1);
    EXPECT_LE(box.width, icon->size() * PointsIcon::TEXT_ROOM + 0.5);
  }
  // Asking for a picture that cannot be found would be recorded here.
  EXPECT_TRUE(rig.textures().missing().empty());
}

}  // namespace
}  // namespace tessaland::test
