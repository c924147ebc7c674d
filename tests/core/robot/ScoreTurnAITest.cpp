#include "core/robot/ScoreTurnAI.h"

#include <gtest/gtest.h>

#include "tests/core/robot/RobotFixture.h"

namespace tessaland {
namespace {

using namespace robotfixture;

constexpr int A = 9;
constexpr int B = -1;
constexpr int C = -2;

struct Totals {
  int score;
  int farmers;
  bool operator==(const Totals&) const = default;
};
void PrintTo(const Totals& t, std::ostream* os) { *os << "{score " << t.score << ", farmers " << t.farmers << "}"; }

Totals totalsOf(const ScoreTable& t, int id) {
  const PlrData* p = findRecord(t, id);
  return p ? Totals{p->score, p->numFarmers} : Totals{-1, -1};
}

// A road of three tiles between two road ends, finished by the tile laid
// last at (0, 2).
TEST(ScoreTurnAITest, FinishedRoadGoesToTheMajorityAndFarmersComeBackButStay) {
  struct Case {
    const char* what;
    fixture::Piece top, middle, placed;
    Totals a, b;
  };
  const std::vector<Case> cases = {
      {"one farmer each: both get the whole road", farmer(3, A), farmer(1, B), {}, {6, 5}, {6, 5}},
      {"two against one: the majority alone", farmer(3, A), farmer(1, B), farmer(1, A), {6, 6}, {0, 5}},
      {"no farmer: nobody", {}, {}, {}, {0, 4}, {0, 4}},
  };
  for (const Case& c : cases) {
    Board board = makeBoard({{32, 0, 0, 0, c.top}, {24, 0, 1, 0, c.middle}, {32, 0, 2, 2, c.placed}});
    ScoreTable table = scoreTable({{A}, {B}, {C}});
    ScoreTurnAI scorer(table);
    ScoreTable& result = scorer.endTurn(board, board.at(0, 2));

    EXPECT_EQ(&result, &table) << c.what;
    EXPECT_EQ(totalsOf(table, A), c.a) << c.what;
    EXPECT_EQ(totalsOf(table, B), c.b) << c.what;
    EXPECT_EQ(totalsOf(table, C), (Totals{0, 4})) << c.what;
    // The trial board keeps its pieces.
    EXPECT_EQ(board.at(0, 0)->meeple != nullptr, c.top.playerID != 0) << c.what;
    EXPECT_EQ(board.at(0, 1)->meeple != nullptr, c.middle.playerID != 0) << c.what;
  }
}

// Two cloisters finished by one tile between them: only the first met in
// the order right, lower right, below, ... scores.
TEST(ScoreTurnAITest, OnlyTheFirstFinishedCloisterAroundTheTileScores) {
  Board board = makeBoard({{11, 0, 0, 0, farmer(4, A)},
                           {11, -1, 0}, {11, 0, -1}, {11, -1, -1}, {11, 0, 1}, {11, -1, 1},
                           {11, 1, -1}, {11, 1, 1}, {11, 2, -1},
                           {11, 2, 0, 0, farmer(4, B)},
                           {11, 2, 1}, {11, 3, -1}, {11, 3, 0}, {11, 3, 1},
                           {11, 1, 0}});
  ScoreTable table = scoreTable({{A}, {B}});
  ScoreTurnAI(table).endTurn(board, board.at(1, 0));

  EXPECT_EQ(totalsOf(table, B), (Totals{18, 5}));
  EXPECT_EQ(totalsOf(table, A), (Totals{0, 4}));
  EXPECT_NE(board.at(2, 0)->meeple, nullptr);
}

// The estimate for the last tile: every piece scores what its feature is
// worth now, traced as in an ordinary turn (a windmill short of one
// neighbour still counts), each feature once, and nothing comes back.
TEST(ScoreTurnAITest, EndOfGameCountsEveryPieceOnceWhateverItsFeatureIsWorthNow) {
  Board board = makeBoard({{35, 0, 0, 0, farmer(4, A)},      // windmill with seven neighbours
                           {24, 0, -1, 0, farmer(1, B)},     // open road of three tiles ...
                           {24, 0, 1, 0, farmer(3, B)},      // ... with two farmers of B
                           {11, -1, 0, 0, tractor(0, C)},    // farm beside a finished field
                           {11, 1, 0}, {11, -1, -1}, {11, 1, -1}, {11, -1, 1},
                           {28, -1, -2}, {28, -1, -3, 2}});  // two caps: a finished field
  ScoreTable table = scoreTable({{A}, {B}, {C}});
  ScoreTurnAI(table).endGame(board);

  EXPECT_EQ(totalsOf(table, A), (Totals{32, 4}));
  EXPECT_EQ(totalsOf(table, B), (Totals{6, 4}));
  EXPECT_EQ(totalsOf(table, C), (Totals{5, 4}));
}

}  // namespace
}  // namespace tessaland
