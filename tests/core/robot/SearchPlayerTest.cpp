#include "core/robot/search/SearchPlayer.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/core/robot/RobotFixture.h"
#include "tests/core/robot/SoloGame.h"
#include "core/session/commands/GameCommands.h"
#include "core/robot/RobotPlayer.h"
#include "core/rules/Placement.h"
#include "core/rules/Scoring.h"

namespace tessaland {
namespace {

using namespace robotfixture;

ScoreTable tableOf(const SinglePlayerController& server) {
  ScoreTable table;
  for (const auto& p : server.players) {
    PlrData d(p.customData.score, p.customData.color, p.customData.numFarmers, p.customData.numTractors);
    if (p.customData.robotLevel) d.robotLevel = *p.customData.robotLevel;
    table.push_back(ScoreTableEntry{p.id, d});
  }
  return table;
}

PlrData ownRecord(const SinglePlayerController& server, int id) {
  for (const auto& e : tableOf(server)) {
    if (e.playerID == id) {
      PlrData d = e.record;
      d.robotLevel = ROBOT_LEVEL_HARD;
      return d;
    }
  }
  return PlrData{};
}

// A small budget: which move is legal does not depend on it.
SearchConfig quick() {
  SearchConfig c;
  c.shortlist = 4;
  c.playoutMoves = 8;
  return c;
}

// Whole solo games against "easy" robots, the person's seat played by the
// search: every move it answers is one the session accepts as asked, piece
// and all, and any piece is one the player holds and the tile has a place
// for. The positions run from the start to the last tile, with pieces in
// hand and without.
TEST(SearchPlayerTest, EveryAnswerIsALegalMoveWithAPieceInHand) {
  int checked = 0;
  for (int robots = 1; robots <= 3; ++robots) {
    SoloGame g(700 + static_cast<std::uint64_t>(robots), robots, "easy", false);
    SinglePlayerController& server = *g.server;
    g.client.onCommand = [&](const std::string& name, const nlohmann::json& data) {
      if (name != cmd::CURRENT_PLAYER_TURN || data[fld::CURRENT_PLAYER_ID] != SinglePlayerServer::PLAYER_ID) return;
      g.scheduler.setTimeout(data.value(fld::TIMEOUT, 0), [&] {
        const int me = SinglePlayerServer::PLAYER_ID;
        SeededRandom random(static_cast<std::uint64_t>(checked));
        SearchPlayer search(server.tilesBoard.tiles(), server.tilesBag, me, tableOf(server), server.places,
                            ownRecord(server, me), random, checked % 8 == 0 ? SearchConfig{} : quick());
        const auto move = search.getPlay(*server.currentTile);
        ASSERT_TRUE(move.has_value());
        const nlohmann::json request = protocol::PlaceTileRequest{move->x, move->y, move->rotation, move->region,
                                                                  move->quadrant};
        const PlaceCheck check = server.checkPlace(me, request);
        EXPECT_EQ(check.code, GameSession::ERRCODE_OK) << request;
        EXPECT_EQ(check.request, (PlaceRequest{move->x, move->y, move->rotation, move->region, move->quadrant}));
        const PlayerGameRecord& own = *server.getPlrData(me);
        TilePtr turned = server.currentTile->clone();
        turned->rotate(move->rotation, false);
        if (move->region > -1) {
          EXPECT_GT(own.numFarmers, 0);
          EXPECT_TRUE(turned->featureMarkerOverrides[static_cast<std::size_t>(move->region)].has_value());
        }
        if (move->quadrant > -1) {
          EXPECT_GT(own.numTractors, 0);
          EXPECT_TRUE(turned->quadMarkerOverrides[static_cast<std::size_t>(move->quadrant)].has_value());
        }
        ++checked;
        server.handleCommand(me, cmd::PLACE_TILE_REQUEST, request);
      });
    };
    server.startGame();
    ASSERT_TRUE(g.scheduler.runUntilIdle(100000));
    ASSERT_TRUE(server.gameOver());
  }
  EXPECT_GT(checked, 60);
}

// Every legal move the rules allow, counted the search's way: each cell,
// each turn with side codes of its own, each piece place.
std::size_t movesByRules(const Board& board, const Tile& drawn) {
  std::size_t n = 0;
  for (const Cell& c : board.openCells()) {
    std::vector<SideCodes> seen;
    for (int r = 0; r < 4; ++r) {
      const SideCodes codes = turnedCodes(drawn.features, r);
      if (std::find(seen.begin(), seen.end(), codes) != seen.end() || !canPlace(board, drawn, c.x, c.y, r)) continue;
      seen.push_back(codes);
      ++n;
    }
  }
  return n;
}

TEST(SearchPlayerTest, TheOnlyLegalMoveIsPlayedWithoutChance) {
  // The cell below the start tile takes this tile in one turn only, and the
  // robot holds no piece: one move, chosen without drawing any chance.
  const Board board = makeBoard({{5, 0, 0}, {21, -1, 0}, {21, 1, 0, 2}, {21, 0, -1, 1}});
  const TilePtr dealt = Tile::fromPic(5, 99);
  ASSERT_EQ(movesByRules(board, *dealt), 1u);
  ScriptedRandom none({});
  SearchPlayer search(board.tiles(), bagOf(10), ROBOT, scoreTable({{OTHER}, {ROBOT, 0, 0, 0}}), {OTHER, ROBOT},
                      robotData(ROBOT_LEVEL_HARD, 0, 0), none);
  const auto move = search.getPlay(*dealt);
  ASSERT_TRUE(move.has_value());
  EXPECT_EQ(moveOf(move), (Move{0, 1, 0}));
  EXPECT_EQ(none.draws(), 0u);
}

// A field of five tiles, bonus field in the middle, closed on three sides;
// the robot holds two of its three farmers. The dealt cap closes it (24
// points to the robot alone) in one place and turn of the many it fits.
Board openBigField() {
  return makeBoard({{5, 0, 0, 0, farmer(0, ROBOT)},
                    {21, -1, 0, 0, farmer(2, ROBOT)},
                    {21, 1, 0, 2, farmer(0, OTHER)},
                    {21, 0, -1, 1}});
}

TEST(SearchPlayerTest, ClosesTheBigFieldItHoldsTheMajorityIn) {
  const Board board = openBigField();
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SeededRandom random(seed);
    SearchPlayer search(board.tiles(), bagOf(30), ROBOT, scoreTable({{OTHER, 0, 3}, {ROBOT, 0, 2}}),
                        {OTHER, ROBOT}, robotData(ROBOT_LEVEL_HARD, 2), random);
    const auto move = search.getPlay(*Tile::fromPic(21, 99));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->x, 0) << seed;
    EXPECT_EQ(move->y, 1) << seed;
    EXPECT_EQ(move->rotation, 3) << seed;
    EXPECT_GT(search.stats().playouts, 0u);
  }
}

TEST(SearchPlayerTest, SameSeedAndPositionGiveTheSameMoveWhateverTheBagsOrder) {
  SoloGame g(55, 2, "medium");
  g.server->startGame();
  // Into the middle of the game, at the person's turn.
  while (!g.server->gameOver() && g.server->tilesBag.size() > 40) g.scheduler.advance(250);
  ASSERT_FALSE(g.server->gameOver());
  const SinglePlayerController& server = *g.server;
  const int who = server.currentPlayerID;
  auto decide = [&](std::uint64_t seed, const std::vector<TilePtr>& bag) {
    SeededRandom random(seed);
    SearchPlayer search(server.tilesBoard.tiles(), bag, who, tableOf(server), server.places,
                        ownRecord(server, who), random);
    auto move = moveOf(search.getPlay(*server.currentTile));
    return std::make_pair(move, random.next());
  };
  const auto first = decide(8, server.tilesBag);
  ASSERT_TRUE(first.first.has_value());
  EXPECT_EQ(decide(8, server.tilesBag), first);
  // The bag's order (the order of the draws to come) is not looked at.
  std::vector<TilePtr> reversed(server.tilesBag.rbegin(), server.tilesBag.rend());
  EXPECT_EQ(decide(8, reversed), first);
}

// The final points of every seat when the last tile goes down so, scored by
// the rules alone.
std::vector<int> finalScores(const SinglePlayerController& server, const SearchMove& m) {
  std::vector<TilePtr> tiles;
  for (const auto& t : server.tilesBoard.tiles()) tiles.push_back(t->clone(false, true, true));
  Board board(tiles);
  TilePtr tile = server.currentTile->clone();
  tile->rotate(m.rotation, false);
  tile->position(m.x, m.y);
  tile->setModelMeeple(m.region, m.quadrant, server.currentPlayerID);
  board.add(tile);
  std::vector<SeatTally> seats;
  for (const auto& p : server.players) seats.push_back(SeatTally{p.id, p.customData.score, p.customData.numFarmers});
  TallyLedger ledger(seats);
  std::vector<ScoreAnimation> shown;
  calcEndGame(board, ledger, shown);
  std::vector<int> out;
  for (const auto& s : seats) out.push_back(s.score);
  return out;
}

int advantage(const std::vector<int>& scores, std::size_t seat) {
  int best = std::numeric_limits<int>::min();
  for (std::size_t s = 0; s < scores.size(); ++s) {
    if (s != seat) best = std::max(best, scores[s]);
  }
  return scores[seat] - best;
}

// With the last tile the search knows the outcome of every move: it must
// take one that ends the game with the best lead over the best of the
// others, as the rules score it, in games of three to five seats. (Seeds 20
// and 40 end where valuing the pieces left on the board once more, after
// the final scoring, would pick a worse move.)
TEST(SearchPlayerTest, TheLastTileTakesTheBestFinalLead) {
  int positions = 0;
  for (std::uint64_t seed : {3u, 7u, 11u, 15u, 20u, 40u}) {
    const int robots = 2 + static_cast<int>(seed % 3);
    SoloGame g(900 + seed, robots, "medium");
    g.server->startGame();
    while (!g.server->gameOver() && !(g.server->tilesBag.empty() && g.server->currentTile)) g.scheduler.advance(250);
    if (g.server->gameOver()) continue;
    const SinglePlayerController& server = *g.server;
    const int who = server.currentPlayerID;
    std::size_t seat = 0;
    while (server.players[seat].id != who) ++seat;
    SeededRandom random(seed);
    SearchPlayer search(server.tilesBoard.tiles(), server.tilesBag, who, tableOf(server), server.places,
                        ownRecord(server, who), random);
    const auto chosen = search.getPlay(*server.currentTile);
    ASSERT_TRUE(chosen.has_value());
    SearchGame game(server.tilesBoard.tiles(), tableOf(server), server.places);
    int best = std::numeric_limits<int>::min();
    for (const SearchMove& m : game.legalMoves(*server.currentTile, seat)) {
      best = std::max(best, advantage(finalScores(server, m), seat));
    }
    const SearchMove played{chosen->x, chosen->y, chosen->rotation, chosen->region, chosen->quadrant};
    EXPECT_EQ(advantage(finalScores(server, played), seat), best) << "seed " << seed;
    ++positions;
  }
  EXPECT_GE(positions, 5);
}

// The level text picks the player: "hard" the search, anything else the
// ladder, with the same answers as asking either directly.
TEST(RobotPlayerTest, HardPicksTheSearchAndEveryOtherLevelTheLadder) {
  const Board board = openBigField();
  const ScoreTable table = scoreTable({{OTHER, 0, 3}, {ROBOT, 0, 2}});
  const TilePtr dealt = Tile::fromPic(9, 99);
  for (const nlohmann::json& level : {nlohmann::json("hard"), nlohmann::json("medium"), nlohmann::json("easy"),
                                      nlohmann::json(0)}) {
    const PlrData own = robotData(level, 2);
    SeededRandom viaLevel(4);
    const auto picked = chooseRobotPlay(board.tiles(), bagOf(30), ROBOT, table, {OTHER, ROBOT}, own, *dealt, viaLevel);
    SeededRandom direct(4);
    std::optional<MarkerPointAI> expected;
    if (level == "hard") {
      SearchPlayer search(board.tiles(), bagOf(30), ROBOT, table, {OTHER, ROBOT}, own, direct);
      expected = search.getPlay(*dealt);
    } else {
      ArtificialIntelligenceHard ladder(board.tiles(), bagOf(30), ROBOT, table, {OTHER, ROBOT}, own, direct);
      expected = ladder.getPlay(*dealt, false);
    }
    EXPECT_EQ(moveOf(picked), moveOf(expected)) << level;
    EXPECT_EQ(viaLevel.next(), direct.next()) << level;
  }
  EXPECT_TRUE(isSearchLevel("hard"));
  EXPECT_FALSE(isSearchLevel("medium"));
  EXPECT_FALSE(isSearchLevel(0));
}

}  // namespace
}  // namespace tessaland
