#include "core/rules/QuadCalc.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/rules/BoardFixture.h"

namespace tessaland {
namespace {

using fixture::makeBoard;
using fixture::tractor;

constexpr int TL = Quadrant::TOP_LEFT;
constexpr int TR = Quadrant::TOP_RIGHT;
constexpr int BR = Quadrant::BOTTOM_RIGHT;
constexpr int BL = Quadrant::BOTTOM_LEFT;

TEST(QuadCalcTest, FarmValueCountsEachFinishedFieldOnce) {
  // One field runs along y=0 on three tiles, closed by caps; the farm above
  // it wraps round through the cloisters and meets it on all three tiles.
  //
  //   y=-1  [11]  [11]  [11]
  //   y= 0  [21]= [=7=] =[28 r3]
  const Board oneField =
      makeBoard({{21, 0, 0}, {7, 1, 0}, {28, 2, 0, 3}, {11, 0, -1}, {11, 1, -1}, {11, 2, -1}});
  QuadCalc calc;
  calc.traverseQuadrant(oneField, oneField.at(0, 0), TL);
  EXPECT_EQ(calc.getNumCastles({0, 0}, BR), 5);
  EXPECT_EQ(calc.getNumCastles({1, 0}, TR), 5);
  EXPECT_EQ(calc.getNumCastles({2, -1}, BL), 5);
  // Order of the walk: up before the tile's other quadrants, then right
  // along the cloisters and down into the cap and the band.
  EXPECT_EQ(calc.getQuadTilePoints(),
            (std::vector<Cell>{{0, 0}, {0, -1}, {1, -1}, {2, -1}, {2, 0}, {1, 0}}));
  // The band's lower half lies across the field: another farm.
  EXPECT_EQ(calc.getNumCastles({1, 0}, BR), -1);

  // A column of caps: two fields closed by a facing cap, the third open.
  //
  //   [21]=[28 r3]
  //   [21]=[28 r3]
  //   [21]=
  const Board threeFields =
      makeBoard({{21, 0, 0}, {28, 1, 0, 3}, {21, 0, 1}, {28, 1, 1, 3}, {21, 0, 2}});
  QuadCalc column;
  column.traverseQuadrant(threeFields, threeFields.at(0, 0), TL);
  EXPECT_EQ(column.getNumCastles({0, 2}, BL), 5 + 5 + 0);
  EXPECT_EQ(column.getQuadTilePoints(), (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(column.getNumCastles({1, 0}, TL), -1) << "the caps' side is a farm of its own";
}

TEST(QuadCalcTest, WalkCrossesEdgesBeforeTurningOnTheTile) {
  // Four cloisters, one farm. Started from the quadrant facing the block's
  // middle, the walk leaves by the left or right side first, then by the top
  // or bottom, and only then turns to the tile's other quadrants; the order
  // of cells is the order the table lights them in.
  //
  //   [11][11]
  //   [11][11]
  const Board block = makeBoard({{11, 0, 0}, {11, 1, 0}, {11, 0, 1}, {11, 1, 1}});
  struct Case {
    Cell start;
    int quadrant;
    std::vector<Cell> cells;
  };
  const Case cases[] = {
      {{1, 1}, TL, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
      {{0, 1}, TR, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {{0, 0}, BR, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {{1, 0}, BL, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    QuadCalc calc;
    calc.traverseQuadrant(block, block.at(c.start), c.quadrant);
    EXPECT_EQ(calc.getQuadTilePoints(), c.cells) << Quadrant::name(c.quadrant);
  }
}

TEST(QuadCalcTest, FourSidedBonusFieldIsAFarmOfItsOwnTile) {
  //   Alone: [5]          Ringed by caps:   [21 r1]
  //                               [21] [5] [21 r2]
  //                                    [21 r3]
  const Board alone = makeBoard({{5, 0, 0}});
  const Board ringed =
      makeBoard({{5, 0, 0}, {21, -1, 0}, {21, 0, -1, 1}, {21, 1, 0, 2}, {21, 0, 1, 3}});
  struct Case {
    const char* what;
    const Board& board;
    int value;
  };
  for (const Case& c : {Case{"field open", alone, 0}, Case{"field closed", ringed, 5}}) {
    QuadCalc calc;
    calc.traverseQuadrant(c.board, c.board.at(0, 0), TL);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(calc.getNumCastles({0, 0}, q), c.value) << c.what;
    EXPECT_EQ(calc.getQuadTilePoints(), (std::vector<Cell>{{0, 0}})) << c.what;
  }
}

TEST(QuadCalcTest, RoadSplitsATileUnlessTheHalvesMeetRoundItsEnd) {
  //   Alone: [24]      With a road end above:  [32]   farmland all round the end
  //                                            [24]
  const Board alone = makeBoard({{24, 0, 0}});
  const Board capped = makeBoard({{24, 0, 0}, {32, 0, -1, 0, tractor(TL, -1)}});

  QuadCalc split;
  split.traverseQuadrant(alone, alone.at(0, 0), TL);
  EXPECT_EQ(split.getNumCastles({0, 0}, BL), 0);
  EXPECT_EQ(split.getNumCastles({0, 0}, TR), -1);
  EXPECT_EQ(split.getNumCastles({0, 0}, BR), -1);

  QuadCalc joined;
  joined.traverseQuadrant(capped, capped.at(0, 0), TL);
  for (int q : {TL, TR, BR, BL}) EXPECT_EQ(joined.getNumCastles({0, 0}, q), 0);
  EXPECT_EQ(joined.getQuadTilePoints(), (std::vector<Cell>{{0, 0}, {0, -1}}));
  // Both halves share the one list holding the tractor beyond the road end.
  EXPECT_EQ(&joined.getMeepleList({0, 0}, TR), &joined.getMeepleList({0, 0}, BL));
  EXPECT_EQ(joined.getMeepleList({0, 0}, TR), MeepleList{capped.at(0, -1)->meeple});
}

TEST(QuadCalcTest, UntracedPairsHaveNoAnswer) {
  const Board board = makeBoard({{24, 0, 0}});
  QuadCalc fresh;
  QuadCalc traced;
  traced.traverseQuadrant(board, board.at(0, 0), TL);
  for (const QuadCalc* calc : {&fresh, &traced}) {
    EXPECT_EQ(calc->getNumCastles({0, 0}, TR), -1);
    EXPECT_TRUE(calc->getMeepleList({0, 0}, TR).empty());
    EXPECT_EQ(calc->getNumCastles({4, 4}, TL), -1);
  }
  EXPECT_TRUE(fresh.getQuadTilePoints().empty());
}

}  // namespace
}  // namespace tessaland
