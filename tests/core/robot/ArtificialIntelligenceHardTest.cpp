#include "core/robot/ArtificialIntelligenceHard.h"

#include <gtest/gtest.h>

#include "tests/core/robot/RobotFixture.h"
#include "core/robot/AIHelper.h"

namespace tessaland {
namespace {

using namespace robotfixture;

std::vector<Move> movesOf(const std::vector<MarkerPointAI>& options) {
  std::vector<Move> out;
  for (const auto& o : options) out.push_back(Move{o.x, o.y, o.rotation, o.region, o.quadrant});
  return out;
}

TEST(RobotPlaceOptionsTest, EachCellOnceWithTheFirstTurnThatFits) {
  SeededRandom random(1);
  {
    // Road left to right on the board; the dealt road runs top to bottom, so
    // every cell fits after one turn (and again after three, not offered).
    const Board board = makeBoard({{27, 0, 0, 1}});
    ArtificialIntelligenceHard ai(board.tiles(), bagOf(5), ROBOT, scoreTable({{ROBOT}}), {ROBOT},
                                  robotData("medium"), random);
    const TilePtr dealt = Tile::fromPic(24, 7);
    const auto options = ai.getPlaceOptions(*dealt);
    EXPECT_EQ(movesOf(options), (std::vector<Move>{{0, -1, 1}, {-1, 0, 1}, {1, 0, 1}, {0, 1, 1}}));
    for (const auto& o : options) {
      ASSERT_NE(o.tile, nullptr);
      EXPECT_EQ(o.tile->picID, 24);
      EXPECT_EQ(o.tile->rotation, 0);  // the dealt orientation
    }
    EXPECT_EQ(dealt->rotation, 0);
  }
  {
    // Bonus field all round; the dealt tile's one field cap must face it, so
    // each cell has its own turn and the list is ordered by turn first.
    const Board board = makeBoard({{5, 0, 0}});
    ArtificialIntelligenceHard ai(board.tiles(), bagOf(5), ROBOT, scoreTable({{ROBOT}}), {ROBOT},
                                  robotData("medium"), random);
    EXPECT_EQ(movesOf(ai.getPlaceOptions(*Tile::fromPic(1, 7))),
              (std::vector<Move>{{-1, 0, 0}, {0, -1, 1}, {1, 0, 2}, {0, 1, 3}}));
  }
}

// A road of three tiles closed by the dealt road end at (0, 2): whoever has
// a farmer on it gains 6. The robot takes it as its best option only when it
// leads; an equal gain leads when the robot's seat is visited first.
TEST(RobotTrialsTest, BestOptionOnlyWhereTheRobotLeads) {
  struct Case {
    const char* what;
    bool robotOnRoad, otherOnRoad, robotFirst;
    int bestGain;
  };
  for (const Case& c : {Case{"robot alone", true, false, false, 6},
                        Case{"robot alone, seated first", true, false, true, 6},
                        Case{"both, robot seated first", true, true, true, 6},
                        Case{"both, other seated first", true, true, false, 0},
                        Case{"other alone", false, true, true, 0}}) {
    const Board board = makeBoard({{32, 0, 0, 0, c.robotOnRoad ? farmer(3, ROBOT) : fixture::Piece{}},
                                   {24, 0, 1, 0, c.otherOnRoad ? farmer(1, OTHER) : fixture::Piece{}}});
    RobotSetup setup;
    setup.robotSeatedFirst = c.robotFirst;
    SeededRandom random(3);
    const Outcome out = decide(board, 32, setup, random);
    EXPECT_EQ(out.bestGain, c.bestGain) << c.what;
    if (c.bestGain > 0) {
      // The plain option: the farmer variant at that cell finds the road
      // taken and plays on without its piece.
      EXPECT_EQ(moveOf(out.best), (Move{0, 2, 2})) << c.what;
    } else {
      EXPECT_FALSE(out.best.has_value()) << c.what;
    }
  }
}

// The last tile of the game (bag empty): two finished field caps at (0, 0)
// and (0, -1) leave a free farm worth 5 on either side; the robot's farmer
// holds an open field of two tiles through (1, 0) and (1, -1), open at
// (2, 0). A tractor for the dealt tile on the farm gains 5 on top of the
// robot's field: 9 with a plain field tile at (1, 0), 11 with a bonus field
// there. Growing the field at (2, 0) gains less.
Board capsAndRobotField(int fieldPic) {
  return makeBoard({{28, 0, 0}, {28, 0, -1, 2}, {fieldPic, 1, 0, 1, farmer(1, ROBOT)}, {21, 1, -1, 1}});
}

TEST(RobotLadderTest, ExactlyNineIsTakenAtOnceTenOrElevenWithAFieldTileAreNot) {
  SeededRandom random(5);
  RobotSetup lastTile;
  lastTile.bagSize = 0;

  const Outcome nine = decide(capsAndRobotField(14), 14, lastTile, random);
  ASSERT_EQ(nine.bestGain, 9);
  EXPECT_EQ(moveOf(nine.play), (Move{-1, 0, 0, -1, 2}));
  EXPECT_EQ(moveOf(nine.play), moveOf(nine.best));

  const Outcome eleven = decide(capsAndRobotField(2), 14, lastTile, random);
  ASSERT_EQ(eleven.bestGain, 11);
  EXPECT_EQ(moveOf(eleven.best), (Move{-1, 0, 0, -1, 2}));
  // Below 12 with a field on the dealt tile: the robot grows its own field
  // instead, without a piece since the field holds its farmer already.
  EXPECT_EQ(moveOf(eleven.play), (Move{2, 0, 0}));
}

TEST(RobotLadderTest, EmptyBagScoresTrialsAsTheEndOfTheGame) {
  SeededRandom random(5);
  RobotSetup lastTile;
  lastTile.bagSize = 0;
  RobotSetup midGame;
  midGame.bagSize = 30;
  // At the end of the game the open field and the farm count; in an ordinary
  // turn nothing is finished, so nothing is gained.
  EXPECT_EQ(decide(capsAndRobotField(14), 14, lastTile, random).bestGain, 9);
  const Outcome turn = decide(capsAndRobotField(14), 14, midGame, random);
  EXPECT_EQ(turn.bestGain, 0);
  EXPECT_EQ(moveOf(turn.play), (Move{2, 0, 0}));
}

// A field cap open to the right: the dealt field tile grows it at (1, 0).
// A farmer goes on only with more than one farmer in hand, a tractor only
// with more than one tractor, and neither on a field the robot holds.
TEST(RobotLadderTest, GrowingAFieldPutsAPieceOnlyWithPiecesToSpare) {
  struct Case {
    int farmers, tractors;
    bool robotHoldsField;
    Move move;
  };
  for (const Case& c : {Case{4, 3, false, {1, 0, 0, 0, -1}}, Case{2, 0, false, {1, 0, 0, 0, -1}},
                        Case{1, 0, false, {1, 0, 0}}, Case{1, 1, false, {1, 0, 0}},
                        Case{1, 2, false, {1, 0, 0, -1, 2}}, Case{0, 3, false, {1, 0, 0, -1, 2}},
                        Case{4, 3, true, {1, 0, 0}}}) {
    const Board board = makeBoard({{21, 0, 0, 0, c.robotHoldsField ? farmer(2, ROBOT) : fixture::Piece{}}});
    RobotSetup setup;
    setup.farmers = c.farmers;
    setup.tractors = c.tractors;
    SeededRandom random(2);
    EXPECT_EQ(moveOf(decide(board, 14, setup, random).play), c.move)
        << c.farmers << " farmers, " << c.tractors << " tractors";
  }
}

TEST(RobotLadderTest, GrowingARoadPutsAFarmerOnlyWithFarmersToSpare) {
  const Board board = makeBoard({{24, 0, 0}});
  for (int farmers : {1, 2}) {
    RobotSetup setup;
    setup.farmers = farmers;
    SeededRandom random(2);
    EXPECT_EQ(moveOf(decide(board, 24, setup, random).play), (Move{0, -1, 0, farmers > 1 ? 1 : -1, -1}))
        << farmers << " farmers";
  }
}

// Three cloisters in an L: (0, 1) has the most occupied cells around it.
TEST(RobotLadderTest, ACloisterStartsWhereMostCellsAroundAreTakenAndNeedsTwoFarmers) {
  const Board board = makeBoard({{11, 0, 0}, {11, 1, 0}, {11, 1, 1}});
  RobotSetup two;
  two.farmers = 2;
  ScriptedRandom unused({});
  EXPECT_EQ(moveOf(decide(board, 11, two, unused).play), (Move{0, 1, 0, 4, -1}));

  // With one farmer nothing on the ladder fits and the play is random: the
  // script picks the first option, the plain first candidate.
  RobotSetup one;
  one.farmers = 1;
  ScriptedRandom first({0.0});
  EXPECT_EQ(moveOf(decide(board, 11, one, first).play), (Move{0, -1, 0}));
}

// The robot's cloister at (0, 0) with (-1, 0) taken: the first empty cell
// around it, left, right, up, down, ..., is (1, 0), though (0, -1) is the
// first candidate.
TEST(RobotLadderTest, SurroundsItsOwnCloisterWithoutAPiece) {
  const Board board = makeBoard({{11, 0, 0, 0, farmer(4, ROBOT)}, {11, -1, 0}});
  SeededRandom random(4);
  EXPECT_EQ(moveOf(decide(board, 11, RobotSetup{}, random).play), (Move{1, 0, 0}));
}

TEST(RobotLevelTest, EveryLevelButEasyPlaysTheLadder) {
  const Board board = makeBoard({{21, 0, 0}});
  const Move grown{1, 0, 0, 0, -1};
  for (const nlohmann::json& level : {nlohmann::json("medium"), nlohmann::json("hard"), nlohmann::json(0)}) {
    RobotSetup setup;
    setup.level = level;
    ScriptedRandom unused({});
    EXPECT_EQ(moveOf(decide(board, 14, setup, unused).play), grown) << level;
  }
  // Nothing scores here, so "easy" plays at random: the script picks the
  // last option, a tractor, and keeps it.
  RobotSetup easy;
  easy.level = "easy";
  ScriptedRandom last({0.999, 0.0});
  const auto play = moveOf(decide(board, 14, easy, last).play);
  ASSERT_TRUE(play.has_value());
  EXPECT_NE(*play, grown);
}

TEST(RobotLevelTest, EasyTakesTheEarliestOptionOfGreatestGain) {
  const Board board = makeBoard({{32, 0, 0, 0, farmer(3, ROBOT)}, {24, 0, 1}});
  RobotSetup easy;
  easy.level = "easy";
  ScriptedRandom unused({});
  EXPECT_EQ(moveOf(decide(board, 32, easy, unused).play), (Move{0, 2, 2}));
}

// A lone road and an easy robot with nothing to score: the random play draws
// from the sixteen options (per cell: plain, farmer on the road, tractor on
// the left and on the right farm).
TEST(RobotRandomPlayTest, ATractorOptionIsRedrawnWithChanceSevenInEleven) {
  const std::size_t n = 16;
  const Move tractorUp{0, -1, 0, -1, 0};
  const Move farmerUp{0, -1, 0, 1, -1};
  const Move farmerLeft{-1, 0, 0, 1, -1};
  struct Case {
    const char* what;
    int farmers, tractors;
    std::vector<double> script;
    Move move;
    std::size_t draws;
  };
  const std::vector<Case> cases = {
      {"tractor, 4 of 0..10: drawn again", 4, 3, {pickOf(2, n), pickOf(4, 11), pickOf(5, n)}, farmerLeft, 3},
      {"tractor, 10 of 0..10: drawn again", 4, 2, {pickOf(2, n), pickOf(10, 11), pickOf(5, n)}, farmerLeft, 3},
      {"tractor, 3 of 0..10: kept", 4, 3, {pickOf(2, n), pickOf(3, 11)}, tractorUp, 2},
      {"one tractor in hand: kept", 4, 1, {pickOf(2, n)}, tractorUp, 1},
      {"no tractor drawn: kept", 4, 3, {pickOf(1, n)}, farmerUp, 1},
      // The trials found no farmer for it and took the piece off for good.
      {"a farmer option without farmers plays plain", 0, 3, {pickOf(1, n)}, Move{0, -1, 0}, 1},
  };
  const Board board = makeBoard({{24, 0, 0}});
  for (const Case& c : cases) {
    RobotSetup easy;
    easy.level = "easy";
    easy.farmers = c.farmers;
    easy.tractors = c.tractors;
    ScriptedRandom random(c.script);
    EXPECT_EQ(moveOf(decide(board, 24, easy, random).play), c.move) << c.what;
    EXPECT_EQ(random.draws(), c.draws) << c.what;
  }
}

// Pic 10 (road end below, cloister in the centre, a tractor place top left)
// beside a road running left to right: the cells take it turned 0, 1, 1
// and 3 times, and each piece place turns with the tile; the centre stays.
TEST(RobotPieceVariantsTest, PiecePlacesTurnWithTheTile) {
  const std::size_t n = 16;  // four cells: plain, road end, centre, tractor
  struct Case {
    std::size_t option;
    Move move;
  };
  const Board board = makeBoard({{27, 0, 0, 1}});
  for (const Case& c : {Case{1, {0, 1, 0, 3, -1}}, Case{2, {0, 1, 0, 4, -1}}, Case{3, {0, 1, 0, -1, 0}},
                        Case{5, {0, -1, 1, 0, -1}}, Case{6, {0, -1, 1, 4, -1}}, Case{7, {0, -1, 1, -1, 1}},
                        Case{13, {-1, 0, 3, 2, -1}}, Case{15, {-1, 0, 3, -1, 3}}}) {
    RobotSetup easy;
    easy.level = "easy";
    ScriptedRandom random({pickOf(c.option, n), pickOf(0, 11)});
    EXPECT_EQ(moveOf(decide(board, 10, easy, random).play), c.move) << "option " << c.option;
  }
}

TEST(RobotRandomPlayTest, NoPlaceAtAllGivesNothing) {
  // Four bonus field sides all round (0, 0): a road tile fits nowhere.
  const Board board = makeBoard({{5, 0, 0}});
  ScriptedRandom unused({});
  EXPECT_FALSE(decide(board, 24, RobotSetup{}, unused).play.has_value());
}

struct GroupShape {
  int tiles;
  std::vector<Cell> openings;
  int status;
  bool operator==(const GroupShape&) const = default;
};
void PrintTo(const GroupShape& g, std::ostream* os) {
  *os << "{" << g.tiles << " tiles, openings";
  for (const Cell& c : g.openings) *os << " (" << c.x << "," << c.y << ")";
  *os << ", status " << g.status << "}";
}
std::vector<GroupShape> shapesOf(const std::vector<TileGroupAI>& groups) {
  std::vector<GroupShape> out;
  for (const auto& g : groups) {
    out.push_back(GroupShape{static_cast<int>(g.tiles.size()), g.openings, g.meepleStatus.status});
  }
  return out;
}

ArtificialIntelligenceHard robotOn(const Board& board, Random& random) {
  return ArtificialIntelligenceHard(board.tiles(), bagOf(5), ROBOT, scoreTable({{OTHER}, {ROBOT}}), {OTHER, ROBOT},
                                    robotData("medium"), random);
}

// The robot's bonus field at (0, 0) (counted twice, open left and up), the
// other player's cap at (1, 0) (left out), two caps closed at (0, 1)-(1, 1)
// and a free cap at (2, 1) open to (2, 0).
TEST(RobotGroupsTest, FieldGroupsKeepWhatFitsTheStageAndSortByTilesLessOpenings) {
  const Board board = makeBoard({{2, 0, 0, 0, farmer(0, ROBOT)}, {21, 1, 0, 0, farmer(2, OTHER)}, {21, 0, 1},
                                 {21, 1, 1, 2}, {28, 2, 1}});
  const GroupShape closed{2, {}, MeepleStatus::MEEPLE_NONE};
  const GroupShape freeCap{1, {Cell{2, 0}}, MeepleStatus::MEEPLE_NONE};
  const GroupShape robots{2, {Cell{-1, 0}, Cell{0, -1}}, MeepleStatus::MEEPLE_MINE};
  struct Case {
    int stage, dealtPic;
    std::vector<GroupShape> groups;
  };
  for (const Case& c : {Case{AIHelper::BEGIN, 14, {closed, freeCap, robots}},
                        Case{AIHelper::MIDDLE, 14, {closed, freeCap, robots}},
                        Case{AIHelper::END, 14, {closed, freeCap}},
                        Case{AIHelper::END, 1, {closed, freeCap, robots}},  // a cap: one opening more
                        Case{AIHelper::END, 13, {closed}},                  // three fields: one fewer
                        Case{AIHelper::MIDDLE, 5, {closed}}}) {
    SeededRandom random(1);
    const auto ai = robotOn(board, random);
    EXPECT_EQ(shapesOf(ai.getCityRegions(*Tile::fromPic(c.dealtPic, 99), c.stage)), c.groups)
        << "stage " << c.stage << ", dealt pic " << c.dealtPic;
  }
}

// Of the four caps of pic 30 one expansion uses up only the first, so the
// tile starts a second group of its own with the caps left over.
TEST(RobotGroupsTest, FieldCapsLeftOverStartAGroupOfTheirOwn) {
  const Board board = makeBoard({{30, 0, 0}, {21, 1, 0, 2}});
  SeededRandom random(1);
  const auto ai = robotOn(board, random);
  EXPECT_EQ(shapesOf(ai.getCityRegions(*Tile::fromPic(1, 99), AIHelper::BEGIN)),
            (std::vector<GroupShape>{{2, {Cell{-1, 0}, Cell{0, -1}, Cell{0, 1}}, 0}, {1, {Cell{0, -1}, Cell{0, 1}}, 0}}));
}

TEST(RobotGroupsTest, RoadGroupsAreWalkedToTheirOtherEndAndKeptOnce) {
  struct Case {
    const char* what;
    Board board;
    std::vector<GroupShape> groups;
  };
  const std::vector<Case> cases = {
      {"open at both ends: found from each end, kept once",
       makeBoard({{24, 0, 0}, {24, 0, 1}}),
       {{2, {Cell{0, 2}, Cell{0, -1}}, 0}}},
      {"the robot's farmer", makeBoard({{24, 0, 0, 0, farmer(3, ROBOT)}, {24, 0, 1}}),
       {{2, {Cell{0, 2}, Cell{0, -1}}, 1}}},
      {"another player's farmer: left out", makeBoard({{24, 0, 0}, {24, 0, 1, 0, farmer(1, OTHER)}}), {}},
      {"a closed end and a curve, sorted by tiles less openings",
       makeBoard({{32, 0, 0}, {24, 0, 1}, {24, 0, 2}, {9, 1, 1, 2}}),
       {{3, {Cell{0, 3}}, 0}, {1, {Cell{1, 0}, Cell{2, 1}}, 0}}},
  };
  for (const Case& c : cases) {
    SeededRandom random(1);
    EXPECT_EQ(shapesOf(robotOn(c.board, random).getRoadRegions()), c.groups) << c.what;
  }
}

}  // namespace
}  // namespace tessaland
