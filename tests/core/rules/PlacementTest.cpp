#include "core/rules/Placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/rules/BoardFixture.h"

namespace tessaland {
namespace {

using fixture::drawnTile;
using fixture::makeAnyBoard;
using fixture::makeBoard;

// A vertical road with two cloisters to its right:
//
//        x=0    x=1
//   y=0  [24|]  [11]     24: road top to bottom, plain farmland left and right
//   y=1   ( )   [11]     (0,1) must take a road on top and farmland on the right
Board roadBesideCloisters() { return makeBoard({{24, 0, 0}, {11, 1, 0}, {11, 1, 1}}); }

TEST(CheckCompatibilityTest, JoinsEveryOccupiedNeighbourAndIgnoresTheCellItself) {
  const Board board = roadBesideCloisters();
  struct Case {
    const char* what;
    int pic;
    int rotation;
    int x;
    int y;
    bool expected;
  };
  const Case cases[] = {
      {"straight road under the road", 24, 0, 0, 1, true},
      {"curve turned so its road meets the road above", 9, 1, 0, 1, true},
      {"curve whose road runs into the cloister on the right", 9, 2, 0, 1, false},
      {"road turned across, farmland meets the road above", 24, 1, 0, 1, false},
      {"no neighbour at all", 5, 0, 7, 7, true},
      {"the occupied cell itself is not looked at", 11, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkCompatibility(board, *drawnTile(c.pic, c.rotation), c.x, c.y), c.expected)
        << c.what;
  }
}

TEST(CanPlaceTest, AcceptsOnlyEmptyTouchingCellsWhoseEdgesJoin) {
  const Board board = roadBesideCloisters();
  struct Case {
    const char* what;
    int pic;
    int x;
    int y;
    int rotation;
    bool expected;
  };
  const Case cases[] = {
      {"road continues the road", 24, 0, 1, 0, true},
      {"requested rotation is applied to the unturned tile", 9, 0, 1, 1, true},
      {"bad edge to the cloister", 9, 0, 1, 2, false},
      {"bad edge to the road", 24, 0, 1, 1, false},
      {"the start tile's cell", 11, 0, 0, 0, false},
      {"another occupied cell", 11, 1, 1, 0, false},
      {"isolated cell", 11, 7, 7, 0, false},
      {"off the board", 11, OFF_BOARD, OFF_BOARD, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canPlace(board, *drawnTile(c.pic), c.x, c.y, c.rotation), c.expected) << c.what;
  }
  // The isolated cell passes the edge test alone; only the neighbour rule
  // keeps the tile off it.
  EXPECT_TRUE(checkCompatibility(board, *drawnTile(11), 7, 7));
}

TEST(CanPlaceTest, ACellWithAnOffBoardCoordinateIsNeverABoardCell) {
  // A tile at the far corner of the grid has neighbours whose x or y is -999.
  const Board board = makeAnyBoard({{11, -998, -998}});
  const auto cloister = drawnTile(11);
  EXPECT_TRUE(canPlace(board, *cloister, -997, -998, 0));
  EXPECT_FALSE(canPlace(board, *cloister, OFF_BOARD, -998, 0));
  EXPECT_FALSE(canPlace(board, *cloister, -998, OFF_BOARD, 0));
}

TEST(GetPlaceOptionsTest, StartTileOnlyListsItsNeighboursWithTheFirstFittingTurn) {
  // Start tile 24 at (0,0): a road leaves it at the top and the bottom.
  const Board board = makeBoard({{24, 0, 0}});
  struct Case {
    const char* what;
    int pic;
    int rotation;
    std::vector<MarkerPoint> expected;
  };
  const Case cases[] = {
      {"straight road fits all four at once, above left right below", 24, 0,
       {{0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"curve: each cell with its first fitting turn, ordered by turn", 9, 0,
       {{0, -1, 0}, {-1, 0, 0}, {0, 1, 1}, {1, 0, 2}}},
      {"turns are counted from the tile's present rotation", 9, 1,
       {{-1, 0, 0}, {0, 1, 0}, {1, 0, 1}, {0, -1, 2}}},
      {"field cap: only the farmland sides", 21, 0, {{1, 0, 0}, {-1, 0, 1}}},
      {"cloister never meets the road", 11, 0, {{-1, 0, 0}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(getPlaceOptions(board, *drawnTile(c.pic, c.rotation)), c.expected) << c.what;
  }
}

TEST(GetPlaceOptionsTest, CellsFollowBoardOrderNotPosition) {
  // The second tile went above the start tile, so the cells found from it
  // come after every cell of the start tile, even (0,1) below.
  //
  //   y=-1  [24]   laid second
  //   y= 0  [24]   start
  const Board board = makeBoard({{24, 0, 0}, {24, 0, -1}});
  const std::vector<MarkerPoint> expected = {
      {-1, 0, 0}, {0, -2, 0}, {-1, -1, 0},  // turn 0: start's left, then the second tile's
      {0, 1, 1},                            // turn 1: below the start
      {1, 0, 2},  {1, -1, 2},               // turn 2: the right-hand cells
  };
  EXPECT_EQ(getPlaceOptions(board, *drawnTile(9)), expected);
}

TEST(HasValidPlacementTest, FalseWhenEveryOpenCellDemandsAnotherEdge) {
  struct Case {
    const char* what;
    int startPic;
    int drawnPic;
    bool expected;
  };
  const Case cases[] = {
      {"cloister against four bonus fields", 5, 11, false},
      {"road end against four bonus fields", 5, 32, false},
      {"four fields against plain farmland", 11, 5, false},
      {"four field caps against plain farmland", 11, 30, false},
      {"field cap against bonus fields", 5, 21, true},
  };
  for (const Case& c : cases) {
    const Board board = makeBoard({{c.startPic, 0, 0}});
    const auto drawn = drawnTile(c.drawnPic);
    EXPECT_EQ(hasValidPlacement(board, *drawn), c.expected) << c.what;
    EXPECT_EQ(getPlaceOptions(board, *drawn).empty(), !c.expected) << c.what;
  }
}

TEST(GetRotateOptionsTest, ListsDistinctFittingTurnsAtTheTilesCell) {
  //   [24|][21=]( )    (2,0) must take a field on its left; (0,1) a road on top
  //   ( )
  const Board board = makeBoard({{24, 0, 0}, {21, 1, 0}});
  struct Case {
    const char* what;
    int pic;
    int rotation;
    int x;
    int y;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"bonus field: four equal turns give one entry", 5, 0, 2, 0, {0}},
      {"bonus field where a road is needed", 5, 0, 0, 1, {}},
      {"straight road, free cell: the half turn repeats", 24, 0, 5, 5, {0, 1}},
      {"straight road under the road", 24, 0, 0, 1, {0}},
      {"straight road already turned across", 24, 1, 0, 1, {1}},
      {"bonus field band: the half turn repeats", 7, 0, 5, 5, {0, 1}},
      {"curve, free cell: four different turns", 9, 0, 5, 5, {0, 1, 2, 3}},
      {"curve under the road", 9, 0, 0, 1, {1, 2}},
  };
  for (const Case& c : cases) {
    const auto tile = drawnTile(c.pic, c.rotation);
    tile->position(c.x, c.y);
    EXPECT_EQ(getRotateOptions(board, *tile), c.expected) << c.what;
  }
  EXPECT_TRUE(getRotateOptions(board, *drawnTile(9)).empty()) << "a tile off the board";
}

TEST(PlacementTest, EnclosedCellTakesOnlyATileJoiningAllFourSides) {
  // Eight cloisters around (1,1): every side facing the hole is farmland.
  //
  //   [11][11][11]
  //   [11]( )[11]
  //   [11][11][11]
  const Board board = makeBoard({{11, 0, 0}, {11, 1, 0}, {11, 2, 0}, {11, 2, 1},
                                 {11, 2, 2}, {11, 1, 2}, {11, 0, 2}, {11, 0, 1}});
  const auto roadEnd = drawnTile(32);  // farmland on three sides, a road end on the fourth
  for (int r = 0; r < 4; ++r) {
    EXPECT_FALSE(canPlace(board, *roadEnd, 1, 1, r)) << "turn " << r;
  }
  for (const MarkerPoint& p : getPlaceOptions(board, *roadEnd)) {
    EXPECT_FALSE(p.x == 1 && p.y == 1) << "the hole is offered to the road end";
  }
  EXPECT_TRUE(canPlace(board, *drawnTile(11), 1, 1, 0));
}

}  // namespace
}  // namespace tessaland
