#include "core/rules/Scoring.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/core/rules/BoardFixture.h"

namespace tessaland {
namespace {

using fixture::farmer;
using fixture::lay;
using fixture::makeBoard;
using fixture::tractor;
using nlohmann::json;

constexpr int A = 9;   // the person
constexpr int B = -1;  // the first robot

MeepleRaw raw(int playerID, int region, int quadrant, Cell at, int pic) {
  MeepleRaw r;
  r.playerID = playerID;
  r.regionOnTile = region;
  r.quadrantOnTile = quadrant;
  r.tileIndexes.x = at.x;
  r.tileIndexes.y = at.y;
  r.picID = pic;
  return r;
}

ScoreAnimation record(std::vector<Cell> tiles, int score, Cell center, int playerID,
                      std::vector<MeepleRaw> meeps) {
  ScoreAnimation a;
  a.tiles = std::move(tiles);
  a.score = score;
  a.center = center;
  a.playerID = playerID;
  a.meeps = std::move(meeps);
  return a;
}

// A cloister's or windmill's block as awards list it: its cell, then the
// ring right, lower right, below, lower left, left, upper left, above, upper right.
std::vector<Cell> block(Cell c) {
  const int x = c.x;
  const int y = c.y;
  return {{x, y},         {x + 1, y},     {x + 1, y + 1}, {x, y + 1},    {x - 1, y + 1},
          {x - 1, y},     {x - 1, y - 1}, {x, y - 1},     {x + 1, y - 1}};
}

// A farmer of A on a windmill on a road (35), the road going on above and
// below (24), cloisters for the farmland around; the lower right cell is
// left empty unless the block is full.
//
//   [11][24][11]
//   [11][35][11]
//   [11][24][11]
Board claimedWindmill(bool full) {
  Board board = makeBoard({{35, 0, 0, 0, farmer(Region::CENTER, A)}, {24, 0, -1}, {24, 0, 1},
                           {11, -1, 0}, {11, 1, 0}, {11, -1, -1}, {11, 1, -1}, {11, -1, 1}});
  if (full) lay(board, {11, 1, 1});
  return board;
}

// Compared as JSON, so a failure shows the whole record list.
json asJson(const std::vector<ScoreAnimation>& records) { return json(records); }

struct Table {
  std::vector<SeatTally> seats{{A, 0, 0}, {B, 0, 0}};
  std::vector<ScoreAnimation> animations;
  const SeatTally& seat(int playerID) const {
    for (const auto& s : seats) {
      if (s.playerID == playerID) return s;
    }
    throw std::out_of_range("no seat");
  }
  void endTurn(const Board& board, Tile* placed) {
    TallyLedger ledger(seats);
    calcEndTurn(board, placed, ledger, animations);
  }
  void endGame(const Board& board) {
    TallyLedger ledger(seats);
    calcEndGame(board, ledger, animations);
  }
};

TEST(CalcEndTurnTest, FinishedRoadPaysEveryTiedPlayerAndReturnsTheFarmers) {
  //   (0,0) [32]     road end, farmer of A
  //   (0,1) [24]     road, farmer of B
  //   (0,2) [32 r2]  laid now: closes the road
  Board board = makeBoard(
      {{32, 0, 0, 0, farmer(Region::BOTTOM, A)}, {24, 0, 1, 0, farmer(Region::TOP, B)}});
  Tile* placed = lay(board, {32, 0, 2, 2});
  Table table;
  table.endTurn(board, placed);

  // The trace meets B's farmer first; the centre is the last farmer's cell.
  const std::vector<MeepleRaw> meeps = {raw(B, Region::TOP, -1, {0, 1}, 24),
                                        raw(A, Region::BOTTOM, -1, {0, 0}, 32)};
  const std::vector<Cell> lit = {{0, 2}, {0, 1}, {0, 0}};
  EXPECT_EQ(asJson(table.animations),
            asJson({record(lit, 6, {0, 0}, A, meeps), record(lit, 6, {0, 0}, B, meeps)}));
  for (int p : {A, B}) {
    EXPECT_EQ(table.seat(p).score, 6) << p;
    EXPECT_EQ(table.seat(p).numFarmers, 1) << p;
  }
  EXPECT_EQ(board.at(0, 0)->meeple, nullptr);
  EXPECT_EQ(board.at(0, 1)->meeple, nullptr);
}

TEST(CalcEndTurnTest, FieldGoesToTheMajorityAndEveryFarmerComesBack) {
  // Three claimed caps joined by the field tile laid last (13: field left,
  // top and right, farmland below):
  //
  //          x=-1       x=0        x=1
  //   y=-1   [11]      [21 r1]A    [11]
  //   y= 0   [21]A  =  [13]     =  [21 r2]B
  Board board = makeBoard({{21, -1, 0, 0, farmer(Region::RIGHT, A)},
                           {11, -1, -1},
                           {21, 0, -1, 1, farmer(Region::BOTTOM, A)},
                           {11, 1, -1},
                           {21, 1, 0, 2, farmer(Region::LEFT, B)}});
  Tile* placed = lay(board, {13, 0, 0});
  Table table;
  table.endTurn(board, placed);

  const std::vector<MeepleRaw> meeps = {raw(A, Region::RIGHT, -1, {-1, 0}, 21),
                                        raw(A, Region::BOTTOM, -1, {0, -1}, 21),
                                        raw(B, Region::LEFT, -1, {1, 0}, 21)};
  EXPECT_EQ(asJson(table.animations),
            asJson({record({{0, 0}, {-1, 0}, {0, -1}, {1, 0}}, (2 * 4) * 2, {1, 0}, A, meeps)}));
  EXPECT_EQ(table.seat(A).score, 16);
  EXPECT_EQ(table.seat(B).score, 0);
  EXPECT_EQ(table.seat(A).numFarmers, 2);
  EXPECT_EQ(table.seat(B).numFarmers, 1);
  for (const TilePtr& t : board.tiles()) EXPECT_EQ(t->meeple, nullptr);
}

TEST(CalcEndTurnTest, FinishedRoadWithoutMeeplesGivesNothing) {
  Board board = makeBoard({{32, 0, 0}, {24, 0, 1}});
  Tile* placed = lay(board, {32, 0, 2, 2});
  Table table;
  table.endTurn(board, placed);
  EXPECT_TRUE(table.animations.empty());
  for (int p : {A, B}) {
    EXPECT_EQ(table.seat(p).score, 0);
    EXPECT_EQ(table.seat(p).numFarmers, 0);
  }
}

TEST(CalcEndTurnTest, RoadClosedOnTwoSidesOfTheTileIsScoredOnce) {
  //   [11]   [11]     [11]
  //   [32 r3]A-[24 r1]-[32 r1]    the straight road laid last meets a road end
  //                               on its left and on its right
  Board board = makeBoard({{32, -1, 0, 3, farmer(Region::RIGHT, A)}, {11, -1, -1}, {11, 0, -1},
                           {11, 1, -1}, {32, 1, 0, 1}});
  Tile* placed = lay(board, {24, 0, 0, 1});
  Table table;
  table.endTurn(board, placed);
  EXPECT_EQ(asJson(table.animations),
            asJson({record({{0, 0}, {-1, 0}, {1, 0}}, 6, {-1, 0}, A,
                           {raw(A, Region::RIGHT, -1, {-1, 0}, 32)})}));
  EXPECT_EQ(table.seat(A).score, 6);
  EXPECT_EQ(table.seat(A).numFarmers, 1);
}

TEST(CalcEndTurnTest, EveryAwardOfTheTurnLightsTheCellsOfAllFinishedRegions) {
  // The crossroads laid last closes three roads: A's on the left, an empty
  // one above and B's on the right; the road below stays open.
  //
  //   [11]     [32]     [11]
  //   [32 r3]A-[19]   -[32 r1]B
  Board board = makeBoard({{32, -1, 0, 3, farmer(Region::RIGHT, A)}, {11, -1, -1}, {32, 0, -1},
                           {11, 1, -1}, {32, 1, 0, 1, farmer(Region::LEFT, B)}});
  Tile* placed = lay(board, {19, 0, 0});
  Table table;
  table.endTurn(board, placed);
  // The crossroads comes in once per finished road traced while some road
  // at it held a meeple (the empty road above included).
  const std::vector<Cell> lit = {{0, 0}, {-1, 0}, {0, 0}, {0, 0}, {1, 0}};
  EXPECT_EQ(asJson(table.animations),
            asJson({record(lit, 4, {-1, 0}, A, {raw(A, Region::RIGHT, -1, {-1, 0}, 32)}),
                    record(lit, 4, {1, 0}, B, {raw(B, Region::LEFT, -1, {1, 0}, 32)})}));
}

TEST(CalcEndTurnTest, FinishedBlocksScoreTheirFullValue) {
  // The windmill with seven neighbours; the cloister laid at the lower
  // right fills its block.
  Board windmill = claimedWindmill(false);
  // A claimed cloister laid into a hole among eight cloisters finishes its own
  // block; awards of the laid tile's sides light only the cells that trace
  // recorded, here the cloister's own.
  Board hole = makeBoard({{11, 0, 0}, {11, 1, 0}, {11, 2, 0}, {11, 2, 1},
                          {11, 2, 2}, {11, 1, 2}, {11, 0, 2}, {11, 0, 1}});
  struct Case {
    const char* what;
    Board& board;
    fixture::TileAt laid;
    std::vector<ScoreAnimation> expected;
  };
  Case cases[] = {
      {"windmill finished by a neighbour", windmill, {11, 1, 1},
       {record(block({0, 0}), 36, {0, 0}, A, {raw(A, Region::CENTER, -1, {0, 0}, 35)})}},
      {"cloister laid into the hole", hole, {11, 1, 1, 0, farmer(Region::CENTER, B)},
       {record({{1, 1}}, 18, {1, 1}, B, {raw(B, Region::CENTER, -1, {1, 1}, 11)})}},
  };
  for (Case& c : cases) {
    Tile* placed = lay(c.board, c.laid);
    Table table;
    table.endTurn(c.board, placed);
    EXPECT_EQ(asJson(table.animations), asJson(c.expected)) << c.what;
    for (const TilePtr& t : c.board.tiles()) EXPECT_EQ(t->meeple, nullptr) << c.what;
  }
}

TEST(CalcEndTurnTest, OneTileFinishesSeveralCloistersInTheSameTurn) {
  //   x:   -1    0     1     2
  //   y=-1 [11]  [11]  [11]  [11]
  //   y= 0 [11]  [11]A [11]B [11]     B's cloister was laid first, then A's two
  //   y= 1 [11]  [11]A ( )   [11]     the cloister laid at (1,1) fills three blocks
  //   y= 2 [11]  [11]  [11]  [11]
  Board board = makeBoard({{11, 1, 0, 0, farmer(Region::CENTER, B)},
                           {11, 0, 0, 0, farmer(Region::CENTER, A)},
                           {11, 0, 1, 0, farmer(Region::CENTER, A)},
                           {11, 0, -1}, {11, -1, -1}, {11, 1, -1}, {11, 2, -1},
                           {11, -1, 0}, {11, 2, 0}, {11, -1, 1}, {11, 2, 1},
                           {11, -1, 2}, {11, 0, 2}, {11, 1, 2}, {11, 2, 2}});
  Tile* placed = lay(board, {11, 1, 1});
  Table table;
  table.endTurn(board, placed);
  // The look round the laid tile stops at the first finished block (left
  // comes before upper left and above); the rest follow in board order.
  auto cloister = [](Cell c, int playerID) {
    return record(block(c), 18, c, playerID, {raw(playerID, Region::CENTER, -1, c, 11)});
  };
  EXPECT_EQ(asJson(table.animations),
            asJson({cloister({0, 1}, A), cloister({1, 0}, B), cloister({0, 0}, A)}));
  EXPECT_EQ(table.seat(A).score, 36);
  EXPECT_EQ(table.seat(A).numFarmers, 2);
  EXPECT_EQ(table.seat(B).numFarmers, 1);
}

TEST(CalcEndGameTest, FarmersScoreTheirFeatureAsItStands) {
  struct Case {
    const char* what;
    Board board;
    std::vector<ScoreAnimation> expected;
  };
  const MeepleRaw onCloister = raw(A, Region::CENTER, -1, {0, 0}, 11);
  const MeepleRaw onWindmill = raw(A, Region::CENTER, -1, {0, 0}, 35);
  const MeepleRaw onCap = raw(A, Region::RIGHT, -1, {0, 0}, 21);
  const Case cases[] = {
      {"cloister with three neighbours",
       makeBoard({{11, 0, 0, 0, farmer(Region::CENTER, A)}, {11, 1, 0}, {11, 1, 1}, {11, 0, 1}}),
       {record({{0, 0}}, 2 * 4, {0, 0}, A, {onCloister})}},
      {"windmill with seven neighbours scores nothing", claimedWindmill(false), {}},
      {"windmill with its block full", claimedWindmill(true),
       {record({{0, 0}}, 36, {0, 0}, A, {onWindmill})}},
      {"open road: every traced cell lit",
       makeBoard({{32, 0, 0, 0, farmer(Region::BOTTOM, A)}, {24, 0, 1}}),
       {record({{0, 0}, {0, 1}}, 4, {0, 0}, A, {raw(A, Region::BOTTOM, -1, {0, 0}, 32)})}},
      {"open field with a bonus tile, not doubled",
       makeBoard({{21, 0, 0, 0, farmer(Region::RIGHT, A)}, {18, 1, 0, 1}, {7, 2, 0}}),
       {record({{0, 0}, {1, 0}, {2, 0}}, 2 + 2 + 4, {0, 0}, A, {onCap})}},
      {"field finished by the last tile, doubled",
       makeBoard({{21, 0, 0, 0, farmer(Region::RIGHT, A)}, {7, 1, 0}, {28, 2, 0, 3}}),
       {record({{0, 0}, {1, 0}, {2, 0}}, (2 + 4 + 2) * 2, {0, 0}, A, {onCap})}},
  };
  for (const Case& c : cases) {
    Table table;
    table.endGame(c.board);
    EXPECT_EQ(asJson(table.animations), asJson(c.expected)) << c.what;
    const int won = c.expected.empty() ? 0 : c.expected.front().score;
    EXPECT_EQ(table.seat(A).score, won) << c.what;
    // Nothing comes back at the end of the game.
    EXPECT_EQ(table.seat(A).numFarmers, 0) << c.what;
    EXPECT_NE(c.board.at(0, 0)->meeple, nullptr) << c.what;
  }
}

TEST(CalcEndGameTest, TractorsScoreFiveForEachFinishedFieldOfTheirFarm) {
  // Two fields closed by facing caps; the farm of the caps' left side also
  // covers two cloisters:
  //
  //   [11] [21]=[28 r3]
  //   [11] [21]=[28 r3]
  const MeepleRaw aCap = raw(A, -1, Quadrant::TOP_LEFT, {0, 0}, 21);
  const Board alone = makeBoard({{21, 0, 0, 0, tractor(Quadrant::TOP_LEFT, A)}, {28, 1, 0, 3},
                                 {21, 0, 1}, {28, 1, 1, 3}, {11, -1, 0}, {11, -1, 1}});
  const Board shared = makeBoard({{21, 0, 0, 0, tractor(Quadrant::TOP_LEFT, A)}, {28, 1, 0, 3},
                                  {21, 0, 1, 0, tractor(Quadrant::TOP_LEFT, B)}, {28, 1, 1, 3},
                                  {11, -1, 0, 0, tractor(Quadrant::TOP_LEFT, A)},
                                  {11, -1, 1, 0, tractor(Quadrant::TOP_LEFT, B)}});
  const Board bare = makeBoard({{11, 0, 0, 0, tractor(Quadrant::TOP_LEFT, A)}});
  const std::vector<Cell> farm = {{0, 0}, {-1, 0}, {0, 1}, {-1, 1}};
  const std::vector<MeepleRaw> four = {aCap, raw(A, -1, Quadrant::TOP_LEFT, {-1, 0}, 11),
                                       raw(B, -1, Quadrant::TOP_LEFT, {0, 1}, 21),
                                       raw(B, -1, Quadrant::TOP_LEFT, {-1, 1}, 11)};
  struct Case {
    const char* what;
    const Board& board;
    std::vector<ScoreAnimation> expected;
  };
  const Case cases[] = {
      {"one tractor, two finished fields", alone, {record(farm, 10, {0, 0}, A, {aCap})}},
      // Scored once for the farm, though four tractors stand on it; the
      // centre is the last tractor met.
      {"two tractors each of A and B", shared,
       {record(farm, 10, {-1, 1}, A, four), record(farm, 10, {-1, 1}, B, four)}},
      {"a farm worth nothing still records its winner", bare,
       {record({{0, 0}}, 0, {0, 0}, A, {raw(A, -1, Quadrant::TOP_LEFT, {0, 0}, 11)})}},
  };
  for (const Case& c : cases) {
    Table table;
    table.endGame(c.board);
    EXPECT_EQ(asJson(table.animations), asJson(c.expected)) << c.what;
    for (const TilePtr& t : c.board.tiles()) {
      if (t->meeple) {
        EXPECT_EQ(t->meeple->parentTile, t.get()) << c.what << ": tractors stay";
      }
    }
  }
}

TEST(ScoreAnimationTest, TravelsAsTheTableReadsIt) {
  const ScoreAnimation a =
      record({{0, 2}, {0, 1}}, 6, {0, 0}, A, {raw(A, Region::BOTTOM, -1, {0, 0}, 32)});
  const json expected = json::parse(R"({
    "tiles": [{"x": 0, "y": 2}, {"x": 0, "y": 1}],
    "score": 6,
    "center": {"x": 0, "y": 0},
    "playerID": 9,
    "meeps": [{"playerID": 9, "quadrantOnTile": -1, "regionOnTile": 3, "picID": 32,
               "tileIndexes": {"x": 0, "y": 0, "featureData": [], "quadData": []}}]
  })");
  EXPECT_EQ(json(a), expected);
  EXPECT_EQ(expected.get<ScoreAnimation>(), a);
}

}  // namespace
}  // namespace tessaland
