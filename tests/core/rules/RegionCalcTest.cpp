#include "core/rules/RegionCalc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/rules/BoardFixture.h"

namespace tessaland {
namespace {

using fixture::farmer;
using fixture::lay;
using fixture::makeBoard;

struct Pair {
  Cell cell;
  int side;
};

std::string describe(const Pair& p) {
  return std::to_string(p.cell.x) + "," + std::to_string(p.cell.y) + " " + Region::name(p.side);
}

// Road end, road, road end:
//   (0,0) [32]  road end facing down
//   (0,1) [24]  straight road
//   (0,2) [32]  turned twice: road end facing up
Board closedRoad() { return makeBoard({{32, 0, 0}, {24, 0, 1}, {32, 0, 2, 2}}); }
const std::vector<Pair> CLOSED_ROAD = {{{0, 0}, Region::BOTTOM},
                                       {{0, 1}, Region::TOP},
                                       {{0, 1}, Region::BOTTOM},
                                       {{0, 2}, Region::TOP}};

// The same road without its lower end: it runs off the board below (0,1).
Board openRoad() { return makeBoard({{32, 0, 0}, {24, 0, 1}}); }
const std::vector<Pair> OPEN_ROAD = {
    {{0, 0}, Region::BOTTOM}, {{0, 1}, Region::TOP}, {{0, 1}, Region::BOTTOM}};

// Four curves (pic 9 in each turn) closing a loop:
//   [9 r3 ┌][9 r0 ┐]
//   [9 r2 └][9 r1 ┘]
Board roadLoop() { return makeBoard({{9, 0, 0, 3}, {9, 1, 0, 0}, {9, 1, 1, 1}, {9, 0, 1, 2}}); }
const std::vector<Pair> ROAD_LOOP = {{{0, 0}, Region::RIGHT}, {{0, 0}, Region::BOTTOM},
                                     {{1, 0}, Region::LEFT},  {{1, 0}, Region::BOTTOM},
                                     {{1, 1}, Region::LEFT},  {{1, 1}, Region::TOP},
                                     {{0, 1}, Region::TOP},   {{0, 1}, Region::RIGHT}};

// A field cap facing a field cap: [21 =][= 28 r3]
Board twoCaps() { return makeBoard({{21, 0, 0}, {28, 1, 0, 3}}); }
const std::vector<Pair> TWO_CAPS = {{{0, 0}, Region::RIGHT}, {{1, 0}, Region::LEFT}};

// Cap, bonus field band (pic 7), cap: [21 =][= 7 =][= 28 r3]
Board bonusFieldClosed() { return makeBoard({{21, 0, 0}, {7, 1, 0}, {28, 2, 0, 3}}); }
const std::vector<Pair> BONUS_FIELD_CLOSED = {{{0, 0}, Region::RIGHT},
                                              {{1, 0}, Region::LEFT},
                                              {{1, 0}, Region::RIGHT},
                                              {{2, 0}, Region::LEFT}};

// Cap, plain field band (pic 18 turned), bonus field band, open on the right:
//   [21 =][= 18 r1 =][= 7 =]...
Board bonusFieldOpen() { return makeBoard({{21, 0, 0}, {18, 1, 0, 1}, {7, 2, 0}}); }
const std::vector<Pair> BONUS_FIELD_OPEN = {{{0, 0}, Region::RIGHT}, {{1, 0}, Region::LEFT},
                                            {{1, 0}, Region::RIGHT}, {{2, 0}, Region::LEFT},
                                            {{2, 0}, Region::RIGHT}};

TEST(RegionCalcTest, RoadsAndFieldsGiveOneAnswerFromEveryPair) {
  struct Case {
    const char* what;
    Board board;
    std::vector<Pair> pairs;
    int value;
    bool finished;
  };
  const Case cases[] = {
      {"road between two road ends", closedRoad(), CLOSED_ROAD, 6, true},
      {"road off the board", openRoad(), OPEN_ROAD, 4, false},
      {"road closing in a loop", roadLoop(), ROAD_LOOP, 8, true},
      {"two field caps", twoCaps(), TWO_CAPS, (2 + 2) * 2, true},
      {"closed field with a bonus tile", bonusFieldClosed(), BONUS_FIELD_CLOSED, (2 + 4 + 2) * 2,
       true},
      {"open field with a bonus tile", bonusFieldOpen(), BONUS_FIELD_OPEN, 2 + 2 + 4, false},
  };
  for (const Case& c : cases) {
    // Game-end mode only changes cloisters and windmills.
    for (const bool endingGame : {false, true}) {
      for (const Pair& start : c.pairs) {
        SCOPED_TRACE(std::string(c.what) + ", traced from " + describe(start) +
                     (endingGame ? ", game end" : ""));
        RegionCalc calc(endingGame);
        calc.traverseRegion(c.board, c.board.at(start.cell), start.side);
        for (const Pair& p : c.pairs) {
          EXPECT_EQ(calc.getScoreOfRegion(p.cell, p.side), c.value) << describe(p);
          EXPECT_EQ(calc.getRegionCompletion(p.cell, p.side), c.finished) << describe(p);
        }
      }
    }
  }
}

TEST(RegionCalcTest, CloistersAndWindmillsCountTheirBlock) {
  // A cloister with five of its eight neighbours:
  //   ( )  ( )  ( )
  //   [11] [11] [11]
  //   [11] [11] [11]
  const Board cloisterFive =
      makeBoard({{11, 0, 0}, {11, 1, 0}, {11, 1, 1}, {11, 0, 1}, {11, -1, 1}, {11, -1, 0}});
  // A full block of cloisters around the middle one.
  const Board cloisterFull = makeBoard({{11, 0, 0}, {11, 1, 0}, {11, 1, 1}, {11, 0, 1}, {11, -1, 1},
                                        {11, -1, 0}, {11, -1, -1}, {11, 0, -1}, {11, 1, -1}});
  // A windmill on a road (35), the road continuing above and below (24),
  // cloisters for the farmland around; one more cloister fills the block:
  //   [11][24][11]
  //   [11][35][11]
  //   [11][24]( )
  const Board windmillSeven = makeBoard({{35, 0, 0}, {24, 0, -1}, {24, 0, 1}, {11, -1, 0},
                                         {11, 1, 0}, {11, -1, -1}, {11, 1, -1}, {11, -1, 1}});
  Board windmillFull = windmillSeven;
  lay(windmillFull, {11, 1, 1});

  struct Case {
    const char* what;
    const Board& board;
    bool endingGame;
    int value;
    bool finished;
  };
  const Case cases[] = {
      {"cloister with five neighbours", cloisterFive, false, 2 * 6, false},
      {"cloister with five neighbours at game end", cloisterFive, true, 2 * 6, true},
      {"cloister with its block full", cloisterFull, false, 18, true},
      {"windmill with seven neighbours", windmillSeven, false, 4 * 8, false},
      {"windmill with seven neighbours at game end", windmillSeven, true, 4 * 8, true},
      {"windmill with its block full", windmillFull, false, 36, true},
  };
  for (const Case& c : cases) {
    RegionCalc calc(c.endingGame);
    calc.traverseRegion(c.board, c.board.at(0, 0), Region::CENTER);
    EXPECT_EQ(calc.getScoreOfRegion({0, 0}, Region::CENTER), c.value) << c.what;
    EXPECT_EQ(calc.getRegionCompletion({0, 0}, Region::CENTER), c.finished) << c.what;
    // Only a finished centre leaves a completion entry; centres never light
    // cells for the animation.
    const std::vector<Cell> completionCells =
        c.finished ? std::vector<Cell>{{0, 0}} : std::vector<Cell>{};
    EXPECT_EQ(calc.getInCompletedTilePoints(), completionCells) << c.what;
    EXPECT_TRUE(calc.getCompletedTilePoints().empty()) << c.what;
  }
}

TEST(RegionCalcTest, FarmersOfDifferentPlayersShareOneMeepleList) {
  Board board = makeBoard({{32, 0, 0, 0, farmer(Region::BOTTOM, 9)},
                           {24, 0, 1},
                           {32, 0, 2, 2, farmer(Region::TOP, -1)}});
  RegionCalc calc;
  calc.traverseRegion(board, board.at(0, 1), Region::TOP);
  // Trace order: up across the edge first, then the tile's other road side.
  const MeepleList expected = {board.at(0, 0)->meeple, board.at(0, 2)->meeple};
  for (const Pair& p : CLOSED_ROAD) {
    EXPECT_EQ(calc.getMeepleList(p.cell, p.side), expected) << describe(p);
    EXPECT_TRUE(calc.hasMeepleForCompletedPoint(p.cell)) << describe(p);
  }
  EXPECT_FALSE(calc.hasMeepleForCompletedPoint({5, 5}));
}

TEST(RegionCalcTest, UntracedPairsHaveNoAnswer) {
  const Board board = openRoad();
  RegionCalc fresh;
  RegionCalc traced;
  traced.traverseRegion(board, board.at(0, 0), Region::BOTTOM);
  for (const RegionCalc* calc : {&fresh, &traced}) {
    for (const Pair& p :
         {Pair{{0, 0}, Region::LEFT}, Pair{{0, 0}, Region::CENTER}, Pair{{3, 3}, Region::TOP}}) {
      EXPECT_EQ(calc->getScoreOfRegion(p.cell, p.side), -1) << describe(p);
      EXPECT_TRUE(calc->getMeepleList(p.cell, p.side).empty()) << describe(p);
      EXPECT_FALSE(calc->getRegionCompletion(p.cell, p.side)) << describe(p);
    }
  }
  // Tracing a plain farmland side records nothing either.
  traced.traverseRegion(board, board.at(0, 0), Region::LEFT);
  EXPECT_EQ(traced.getScoreOfRegion({0, 0}, Region::LEFT), -1);
}

TEST(RegionCalcTest, RetracingKeepsTheEarlierRecords) {
  Board board = openRoad();
  RegionCalc calc;
  calc.traverseRegion(board, board.at(0, 0), Region::BOTTOM);
  const auto completionCells = calc.getInCompletedTilePoints();

  // The board changes under the calculator: a farmer joins the road and a
  // road end closes it. Asking again must still give the first answers.
  board.at(0, 1)->setModelMeeple(Region::TOP, -1, 9);
  lay(board, {32, 0, 2, 2});
  for (const Pair& p : OPEN_ROAD) calc.traverseRegion(board, board.at(p.cell), p.side);
  for (const Pair& p : OPEN_ROAD) {
    EXPECT_EQ(calc.getScoreOfRegion(p.cell, p.side), 4) << describe(p);
    EXPECT_FALSE(calc.getRegionCompletion(p.cell, p.side)) << describe(p);
    EXPECT_TRUE(calc.getMeepleList(p.cell, p.side).empty()) << describe(p);
  }
  EXPECT_EQ(calc.getInCompletedTilePoints(), completionCells);
  EXPECT_TRUE(calc.getCompletedTilePoints().empty());
}

TEST(RegionCalcTest, CellListsSpanEveryTraceOfTheCalculator) {
  // A crossroads (19: four road ends) laid last, as at the end of a turn:
  //
  //          x=-1     x=0     x=1
  //   y=-1   [11]     [32]    [11]       32 above: road end facing down, no farmer
  //   y= 0   [32 r3]- [19]  -[24 r1]-    left: road end with farmer of 9
  //                     |                right: road of -1 running off the board
  //                                      below 19: open
  const Board board = makeBoard({{32, -1, 0, 3, farmer(Region::RIGHT, 9)},
                                 {11, -1, -1},
                                 {32, 0, -1},
                                 {11, 1, -1},
                                 {24, 1, 0, 1, farmer(Region::RIGHT, -1)},
                                 {19, 0, 0}});
  RegionCalc calc;
  for (int s = 0; s < 5; ++s) calc.traverseRegion(board, board.at(0, 0), s);

  struct Expect {
    int side;
    int value;
    bool finished;
  };
  for (const Expect& e : {Expect{Region::LEFT, 4, true}, Expect{Region::TOP, 4, true},
                          Expect{Region::RIGHT, 4, false}, Expect{Region::BOTTOM, 2, false},
                          Expect{Region::CENTER, -1, false}}) {
    EXPECT_EQ(calc.getScoreOfRegion({0, 0}, e.side), e.value) << Region::name(e.side);
    EXPECT_EQ(calc.getRegionCompletion({0, 0}, e.side), e.finished) << Region::name(e.side);
  }

  // Finished regions add their cells where the cell has a meeple in any
  // region traced so far: the crossroads comes in again with the farmerless
  // road above, because its left road holds the farmer of 9.
  EXPECT_EQ(calc.getCompletedTilePoints(), (std::vector<Cell>{{0, 0}, {-1, 0}, {0, 0}}));
  // Every cell traced from a side, finished or not, once, in the order found.
  EXPECT_EQ(calc.getInCompletedTilePoints(), (std::vector<Cell>{{0, 0}, {-1, 0}, {0, -1}, {1, 0}}));
  EXPECT_TRUE(calc.hasMeepleForCompletedPoint({1, 0}));
  EXPECT_FALSE(calc.hasMeepleForCompletedPoint({0, -1}));
}

}  // namespace
}  // namespace tessaland
