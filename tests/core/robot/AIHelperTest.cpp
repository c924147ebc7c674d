/*
 * Checks the small decisions the robot builds on: how far the game has come, how a tile changes
 * the openness of a field, where a road leads on, whether openings match, and which side of a new
 * tile takes a farmer. Most tests run a table of cases against tiles built by pic number. Sides
 * are numbered 0 to 3 from the left clockwise, and -1 means that no side fits.
 */
#include "core/robot/AIHelper.h"

#include <gtest/gtest.h>

#include "tests/core/robot/RobotFixture.h"

namespace tessaland {
namespace {

using namespace robotfixture;

// The stage comes from the share of tiles on the board, in percent and rounded before it is
// compared. 49 of 200 is 24.5, rounds to 25 and counts as MIDDLE; 147 of 200 is 73.5, rounds to 74
// and is still MIDDLE, while 75 is END.
TEST(AIHelperTest, GameStageRoundsTheShareHalfUp) {
  struct Case {
    std::size_t board, bag;
    int stage;
  };
  for (const Case& c : {Case{6, 18, AIHelper::MIDDLE},   // 25
                        Case{5, 18, AIHelper::BEGIN},    // 21.7 -> 22
                        Case{18, 6, AIHelper::END},      // 75
                        Case{49, 151, AIHelper::MIDDLE},  // 24.5 -> 25
                        Case{149, 51, AIHelper::END},     // 74.5 -> 75
                        Case{147, 53, AIHelper::MIDDLE},  // 73.5 -> 74
                        Case{1, 81, AIHelper::BEGIN}, Case{82, 0, AIHelper::END}}) {
    EXPECT_EQ(AIHelper::getGameStage(c.board, c.bag), c.stage) << c.board << " on the board, " << c.bag << " in the bag";
  }
}

TEST(AIHelperTest, CityOpenValueOfTiles) {
  struct Case {
    int pic;
    int value;
  };
  // Joined field sides give 2 minus their number: 0 for two, -1 for three, -2 for four. Caps give
  // 1 however many there are, and a tile without field gives 0.
  for (const Case& c : {Case{1, 1},    // one field cap
                        Case{30, 1},   // four caps
                        Case{14, 0},   // two field sides
                        Case{2, 0},    // two bonus field sides
                        Case{13, -1},  // three field sides
                        Case{3, -1},   // three bonus field sides and a road end
                        Case{5, -2},   // four bonus field sides
                        Case{24, 0}}) {
    EXPECT_EQ(AIHelper::getTileCityOpenValue(*Tile::fromPic(c.pic, 1)), c.value) << "pic " << c.pic;
  }
}

TEST(AIHelperTest, NextSideFollowsOnlyPlainRoad) {
  struct Case {
    int pic, rotation, from, next;
  };
  // Pic 24 has road on sides 1 and 3, and one turn moves it to 0 and 2. Sides are therefore those
  // of the turned tile, not of its row.
  for (const Case& c : {Case{24, 0, 1, 3}, Case{24, 0, 3, 1}, Case{24, 1, 0, 2},
                        Case{25, 0, 0, 1},   // road left and top
                        Case{25, 0, 2, 0},   // asked from a non-road side: the first road side
                        Case{33, 0, 0, -1},  // the other road side is a road end
                        Case{22, 0, 2, -1}, Case{11, 0, 0, -1}}) {
    EXPECT_EQ(AIHelper::getNextSide(c.from, *fixture::drawnTile(c.pic, c.rotation)), c.next)
        << "pic " << c.pic << " turned " << c.rotation << " from side " << c.from;
  }
}

TEST(AIHelperTest, OpeningsCompareAsSetsOfCells) {
  TileGroupAI road;
  road.openings = {Cell{1, 0}, Cell{2, 3}};
  const std::vector<TileGroupAI> groups{road};

  // Order does not matter, but the sets must be equal: a subset, a superset or one differing cell
  // is no match, and an empty group list matches nothing.
  EXPECT_TRUE(AIHelper::pathHasOpening(groups, {Cell{2, 3}, Cell{1, 0}}));
  EXPECT_TRUE(AIHelper::pathHasOpening(groups, {Cell{1, 0}, Cell{2, 3}}));
  EXPECT_FALSE(AIHelper::pathHasOpening(groups, {Cell{1, 0}}));
  EXPECT_FALSE(AIHelper::pathHasOpening(groups, {Cell{1, 0}, Cell{3, 2}}));
  EXPECT_FALSE(AIHelper::pathHasOpening(groups, {Cell{1, 0}, Cell{2, 3}, Cell{5, 5}}));
  EXPECT_FALSE(AIHelper::pathHasOpening({}, {Cell{1, 0}, Cell{2, 3}}));

  const MarkerPointAI at23(2, 3, 1, nullptr);
  const MarkerPointAI at32(3, 2, 1, nullptr);
  EXPECT_TRUE(AIHelper::openingsMatchMarker(road.openings, at23));
  // Same numbers with x and y swapped, so a comparison that ignored which is which would fail.
  EXPECT_FALSE(AIHelper::openingsMatchMarker(road.openings, at32));
}

// The group tiles only matter by their cells: a tile of the group beside the
// option's cell is what a cap or road end may face.
TEST(AIHelperTest, FarmerPlaceWhenGrowingAField) {
  const TilePtr right = fixture::makeTile({21, 1, 0, 2}, 1);  // cap facing left
  const TilePtr below = fixture::makeTile({28, 0, 1}, 2);     // cap facing up
  const TilePtr left = fixture::makeTile({21, -1, 0}, 3);     // cap facing right
  struct Case {
    const char* what;
    int pic, rotation;
    // Plain pointers into the tiles held above, which must live as long as the table does.
    std::vector<const Tile*> group;
    int region;
  };
  const std::vector<Case> cases = {
      {"field side with a place, unturned", 13, 0, {}, 0},
      {"the place turns with the tile", 13, 1, {}, 1},
      {"bonus field", 2, 2, {}, 2},
      {"caps only: no group, no place", 15, 0, {}, -1},
      {"cap facing a group tile on the right", 15, 0, {right.get()}, 2},
      {"cap facing a group tile below", 15, 0, {below.get()}, 3},
      {"right is looked at before below", 15, 0, {below.get(), right.get()}, 2},
      {"a group tile beside a side that is no cap", 15, 0, {left.get()}, -1},
      {"left comes first", 6, 0, {right.get(), left.get()}, 0},
      {"the turned cap faces left", 15, 1, {left.get()}, 0},
  };
  for (const Case& c : cases) {
    // The option holds the tile unturned and its rotation separately, so the row's place must be
    // turned before it is returned: side 0 of pic 13 with one turn gives 1. The option lies at (0,
    // 0), which makes the group tiles its direct neighbours.
    const MarkerPointAI option(0, 0, c.rotation, Tile::fromPic(c.pic, 50));
    EXPECT_EQ(AIHelper::getMeeplePlaceRegion(c.group, option), c.region) << c.what;
  }
}

TEST(AIHelperTest, FarmerPlaceWhenGrowingARoad) {
  const TilePtr right = fixture::makeTile({24, 1, 0, 1}, 1);
  const TilePtr below = fixture::makeTile({24, 0, 1}, 2);
  struct Case {
    const char* what;
    int pic, rotation;
    std::vector<const Tile*> group;
    int region;
  };
  // A plain road uses the place in its row, turned with the tile: side 1 becomes 2 after one turn.
  // Road ends have to face a group tile instead, and a tile without road gives -1 even with a
  // group tile beside it.
  const std::vector<Case> cases = {
      {"road with its place on top", 24, 0, {}, 1},
      {"turned once", 24, 1, {}, 2},
      {"road place on the left side", 9, 0, {}, 0},
      {"road ends: only a group tile beside helps", 22, 0, {}, -1},
      {"a road end facing the group", 22, 0, {right.get()}, 2},
      {"a road end facing the group below", 22, 0, {below.get()}, 3},
      {"a field tile gives nothing", 13, 0, {right.get()}, -1},
  };
  for (const Case& c : cases) {
    const MarkerPointAI option(0, 0, c.rotation, Tile::fromPic(c.pic, 50));
    EXPECT_EQ(AIHelper::getMeeplePlaceRegionRoad(c.group, option), c.region) << c.what;
  }
}

}  // namespace
}  // namespace tessaland
