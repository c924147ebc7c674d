// Whole pass-to-player games through handleCommand with random legal moves,
// checking every command the table is sent, and the requests the server must
// refuse without changing anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/core/server/ServerHarness.h"

namespace tessaland {
namespace {

using namespace harness;
using nlohmann::json;

constexpr int START_FARMERS = 4;
constexpr int START_TRACTORS = 3;

int countOnBoard(const Board& board, int playerID, bool farmers) {
  int n = 0;
  for (const auto& t : board.tiles()) {
    if (t->meeple && t->meeple->playerID == playerID && t->meeple->isFarmer() == farmers) ++n;
  }
  return n;
}

// A request refused with `code`: exactly one answer, and the game is as it was.
void expectRefused(Table& t, int sender, const json& data, int code, const std::string& what) {
  SCOPED_TRACE(what);
  const std::string before = t.game().save();
  const std::size_t m = t.mark();
  t.game().handleCommand(sender, cmd::PLACE_TILE_REQUEST, data);
  const auto sent = t.since(m);
  ASSERT_EQ(namesOf(sent), std::vector<std::string>{cmd::PLACE_TILE_RESPONSE});
  EXPECT_EQ(sent[0].data, (json{{fld::ERROR_CODE, code}}));
  EXPECT_EQ(t.game().save(), before);
}

// Tries one refusable request of a random kind before the real move.
void tryRefusal(Table& t, Random& r, int current) {
  SinglePlayerController& g = t.game();
  const Tile& drawn = *g.currentTile;
  const auto legal = legalPlacements(g.tilesBoard, drawn);
  const Move ok = pick(r, legal);
  switch (CUtils::randRange(r, 0, 5)) {
    case 0: {
      // Another seat, or an id that has no seat at all.
      std::vector<int> others;
      for (int id : g.places) {
        if (id != current) others.push_back(id);
      }
      others.push_back(77);
      expectRefused(t, pick(r, others), requestOf(ok), SinglePlayerController::ERRCODE_NOT_YOUR_TURN,
                    "out of turn");
      break;
    }
    case 1:
      expectRefused(t, current, requestOf(Move{0, 0, 0}), SinglePlayerController::ERRCODE_INVALID_PLACE,
                    "the start tile's cell");
      break;
    case 2:
      expectRefused(t, current, requestOf(Move{40, -40, 0}), SinglePlayerController::ERRCODE_INVALID_PLACE,
                    "a cell away from the board");
      break;
    case 3: {
      // An open cell in a rotation that does not join its neighbours.
      for (const auto& c : g.tilesBoard.openCells()) {
        for (int rot = 0; rot < 4; ++rot) {
          if (!canPlace(g.tilesBoard, drawn, c.x, c.y, rot)) {
            expectRefused(t, current, requestOf(Move{c.x, c.y, rot}),
                          SinglePlayerController::ERRCODE_INVALID_PLACE, "a rotation that does not fit");
            return;
          }
        }
      }
      break;
    }
    case 4: {
      Move bad = ok;
      bad.rotation = pick(r, std::vector<int>{-1, 4, 9});
      expectRefused(t, current, requestOf(bad), SinglePlayerController::ERRCODE_INVALID_PLACE,
                    "a rotation outside 0..3");
      break;
    }
    default: {
      // A side or quadrant whose feature already holds a piece, or a side
      // with no feature at all.
      for (const auto& placement : legal) {
        for (int side = 0; side < 5; ++side) {
          if (!canPlaceMeeple(g.tilesBoard, drawn, placement.x, placement.y, placement.rotation, side, -1)) {
            Move m = placement;
            m.region = side;
            expectRefused(t, current, requestOf(m), SinglePlayerController::ERRCODE_INVALID_MEEPLE_PLACE,
                          "a claimed side");
            return;
          }
        }
        for (int q = 0; q < 4; ++q) {
          if (!canPlaceMeeple(g.tilesBoard, drawn, placement.x, placement.y, placement.rotation, -1, q)) {
            Move m = placement;
            m.quadrant = q;
            expectRefused(t, current, requestOf(m), SinglePlayerController::ERRCODE_INVALID_MEEPLE_PLACE,
                          "a claimed quadrant");
            return;
          }
        }
      }
      break;
    }
  }
}

json bagTiles(Table& t, int sender) {
  const std::size_t m = t.mark();
  t.game().handleCommand(sender, cmd::GET_BAG_TILES, json::object());
  const auto sent = t.since(m);
  EXPECT_EQ(namesOf(sent), std::vector<std::string>{cmd::BAG_TILES_RESPONSE});
  return sent.empty() ? json() : sent[0].data[fld::BAG_TILES];
}

std::pair<int, int> nowAndTotal(const json& bag) {
  int now = 0;
  int total = 0;
  for (const auto& [pic, entry] : bag.items()) {
    now += entry[fld::NOW].get<int>();
    total += entry[fld::TOTAL].get<int>();
  }
  return {now, total};
}

struct GameCase {
  int players;
  std::uint64_t seed;
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.players << " players, seed " << c.seed; }

class WholePassGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(WholePassGame, EveryTurnSendsItsCommandsUntilGameOver) {
  const GameCase c = GetParam();
  auto table = newPassGame(c.players, c.seed);
  Table& t = *table;
  SinglePlayerController& g = t.game();
  SeededRandom moves(c.seed * 7919 + 1);

  // The start: the seats, the hand-over to the first player, the start, and
  // the first turn with no delay.
  std::vector<int> ids;
  for (int i = 0; i < c.players; ++i) ids.push_back(SinglePlayerServer::PLAYER_ID + i);
  const auto start = t.since(0);
  ASSERT_EQ(namesOf(start), (std::vector<std::string>{cmd::PLAYERS_INFO, PASS_TO, cmd::START, PASS_TO,
                                                        cmd::CURRENT_PLAYER_TURN}));
  std::vector<int> seatIds;
  for (const auto& p : start[0].data[fld::PLAYERS_INFO]) seatIds.push_back(p[fld::ID].get<int>());
  EXPECT_EQ(seatIds, ids);
  EXPECT_EQ(start[2].data[fld::PLACES], json(ids));
  EXPECT_EQ(start[2].data[fld::NUM_FARMERS], START_FARMERS);
  EXPECT_EQ(start[2].data[fld::NUM_TRACTORS], START_TRACTORS);
  EXPECT_EQ(start[2].data[fld::TIME_TO_THINK], 45);
  EXPECT_EQ(start[2].data[fld::START_TILE_INDEX], g.tilesBoard.tiles().front()->picID - 1);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(start[2].data[fld::PLAYER_COLORS][i], (json{{fld::PLAYER_ID, ids[i]}, {fld::COLOR, SEAT_COLORS[i]}}));
  }
  const int first = g.randomPlayersOrder.front();
  EXPECT_EQ(start[1].data, first);
  EXPECT_EQ(start[3].data, first);
  EXPECT_EQ(start[4].data, (json{{fld::CURRENT_PLAYER_ID, first},
                                 {fld::NUM_TILES, 80},
                                 {fld::TIMEOUT, 0},
                                 {fld::TIME, 45},
                                 {fld::PIC_ID, g.currentTile->picID}}));
  EXPECT_EQ(nowAndTotal(bagTiles(t, first)), std::make_pair(80, 82));

  std::map<int, int> animated;  // points per player, summed over every animation
  int current = first;
  int turns = 0;
  while (!g.gameOver()) {
    ASSERT_LT(turns, 82) << "the game does not end";
    ASSERT_TRUE(g.currentTile);
    if (moves.next() < 0.3) tryRefusal(t, moves, current);
    if (::testing::Test::HasFatalFailure()) return;

    const TilePtr drawn = g.currentTile;
    const Move move = randomMove(moves, g.tilesBoard, *drawn);
    const PlayerGameRecord before = *g.getPlrData(current);
    const bool wantsFarmer = move.region > -1 && before.numFarmers > 0;
    const bool wantsTractor = move.quadrant > -1 && before.numTractors > 0 &&
                              turnedCopy(*drawn, move)->quadMarkerOverrides[static_cast<std::size_t>(
                                  move.quadrant)].has_value();

    const std::size_t m = t.mark();
    g.handleCommand(current, cmd::PLACE_TILE_REQUEST, requestOf(move));
    ++turns;
    const auto sent = t.since(m);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].name, cmd::PLACE_TILE_RESPONSE);
    EXPECT_EQ(sent[0].data, (json{{fld::ERROR_CODE, 0}}));

    // The tile stands where it was asked to, turned as asked.
    const Tile* placed = g.tilesBoard.at(move.x, move.y);
    ASSERT_EQ(placed, drawn.get());
    EXPECT_EQ(placed->rotation, move.rotation);

    const bool over = g.gameOver();
    const std::size_t anim = over ? 2 : 1;
    const std::vector<std::string> expected =
        over ? std::vector<std::string>{cmd::PLACE_TILE_RESPONSE, cmd::GAME_OVER, cmd::PLAY_SCORE_ANIMATIONS,
                                        cmd::UPDATE_MEEPLES, cmd::UPDATE_SCORES}
             : std::vector<std::string>{cmd::PLACE_TILE_RESPONSE, cmd::PLAY_SCORE_ANIMATIONS, cmd::UPDATE_MEEPLES,
                                        cmd::UPDATE_SCORES, PASS_TO, cmd::CURRENT_PLAYER_TURN};
    ASSERT_EQ(namesOf(sent), expected) << "turn " << turns;

    const json& animations = sent[anim].data[fld::ANIMATIONS];
    const int n = static_cast<int>(animations.size());
    bool farmerScoredAway = false;
    for (const auto& a : animations) {
      animated[a[fld::PLAYER_ID].get<int>()] += a[fld::SCORE].get<int>();
      for (const auto& meep : a["meeps"]) {
        farmerScoredAway = farmerScoredAway ||
                           (meep["tileIndexes"]["x"] == move.x && meep["tileIndexes"]["y"] == move.y &&
                            meep[fld::REGION_ON_TILE] == move.region && meep[fld::PLAYER_ID] == current);
      }
    }

    // The piece is set exactly when it was asked for, the supply allowed it
    // and (for a tractor) the quadrant has a place; a farmer may already
    // have been scored off again.
    if (wantsTractor) {
      ASSERT_TRUE(placed->meeple);
      EXPECT_EQ(placed->meeple->quadrantOnTile, move.quadrant);
      EXPECT_EQ(placed->meeple->playerID, current);
    } else if (wantsFarmer) {
      const bool standing = placed->meeple && placed->meeple->regionOnTile == move.region &&
                            placed->meeple->playerID == current;
      EXPECT_TRUE(standing || (over ? false : farmerScoredAway)) << "turn " << turns;
    } else {
      EXPECT_FALSE(placed->meeple) << "turn " << turns;
    }

    // Supplies: farmers come back, tractors never do.
    const json& meeples = sent[anim + 1].data;
    EXPECT_EQ(meeples[fld::TIMEOUT], 0);
    ASSERT_EQ(meeples[fld::MEEPLES].size(), ids.size());
    const json& scores = sent[anim + 2].data;
    EXPECT_EQ(scores[fld::TIMEOUT], n * (over ? SinglePlayerController::END_ANIMATION_MS
                                              : SinglePlayerController::ANIMATION_MS));
    ASSERT_EQ(scores[fld::SCORES].size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const json& mp = meeples[fld::MEEPLES][i];
      EXPECT_EQ(mp[fld::PLAYER_ID], ids[i]);
      EXPECT_EQ(mp[fld::NUM_FARMERS], START_FARMERS - countOnBoard(g.tilesBoard, ids[i], true));
      EXPECT_EQ(mp[fld::NUM_TRACTORS], START_TRACTORS - countOnBoard(g.tilesBoard, ids[i], false));
      const json& sc = scores[fld::SCORES][i];
      EXPECT_EQ(sc[fld::PLAYER_ID], ids[i]);
      EXPECT_EQ(sc[fld::SCORE], animated[ids[i]]) << "player " << ids[i] << ", turn " << turns;
      EXPECT_EQ(sc[fld::NUM_FARMERS], mp[fld::NUM_FARMERS]);
      EXPECT_EQ(sc[fld::NUM_TRACTORS], mp[fld::NUM_TRACTORS]);
    }

    if (over) {
      // Everyone, highest score first, with the totals of the animations.
      const json& outcomes = sent[1].data[fld::OUTCOMES_LIST];
      ASSERT_EQ(outcomes.size(), ids.size());
      std::set<int> seen;
      for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const int id = outcomes[i][fld::PLAYER_ID].get<int>();
        seen.insert(id);
        EXPECT_EQ(outcomes[i][fld::SCORE], animated[id]);
        EXPECT_EQ(outcomes[i][fld::PLAYER_USERNAME], "Player " + std::to_string(id - 8));
        if (i > 0) {
          EXPECT_GE(outcomes[i - 1][fld::SCORE].get<int>(), outcomes[i][fld::SCORE].get<int>());
        }
      }
      EXPECT_EQ(seen, std::set<int>(ids.begin(), ids.end()));
      break;
    }

    // The next seat in order, handed the device before its turn is shown.
    const auto at = std::find(g.places.begin(), g.places.end(), current) - g.places.begin();
    current = g.places[static_cast<std::size_t>(at + 1) % g.places.size()];
    EXPECT_EQ(sent[4].data, current);
    EXPECT_EQ(sent[5].data, (json{{fld::CURRENT_PLAYER_ID, current},
                                  {fld::NUM_TILES, g.tilesBag.size()},
                                  {fld::TIMEOUT, n * SinglePlayerController::ANIMATION_MS +
                                                     SinglePlayerController::NEXT_TURN_PAUSE_MS},
                                  {fld::TIME, 45},
                                  {fld::PIC_ID, g.currentTile->picID}}));
  }

  ASSERT_TRUE(g.gameOver());
  EXPECT_FALSE(g.currentTile);
  // No tile is lost in a game of people: what is not on the board is in the bag.
  EXPECT_EQ(g.tilesBoard.size() + g.tilesBag.size(), 82u);
  EXPECT_EQ(static_cast<std::size_t>(turns) + 1, g.tilesBoard.size());
  for (const auto& s : t.client.log) EXPECT_NE(s.name, cmd::PLACE_UPDATE);

  // After the end no turn is open; the bag is still shown.
  const Cell open = g.tilesBoard.openCells().front();
  for (int sender : {first, current}) {
    expectRefused(t, sender, requestOf(Move{open.x, open.y, 0}), SinglePlayerController::ERRCODE_NOT_YOUR_TURN,
                  "after game over");
  }
  EXPECT_EQ(nowAndTotal(bagTiles(t, first)), std::make_pair(static_cast<int>(g.tilesBag.size()), 82));
}

std::vector<GameCase> gameCases() {
  std::vector<GameCase> cases;
  for (int players = 2; players <= 5; ++players) {
    for (std::uint64_t seed : {1u, 2u, 3u}) cases.push_back({players, seed * 1000 + static_cast<unsigned>(players)});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(PlayersAndSeeds, WholePassGame, ::testing::ValuesIn(gameCases()));

TEST(PassGameOrder, TurnsGoRoundInSeatOrderFromTheRandomFirstPlayer) {
  // Find a three-seat game that 10 begins.
  std::unique_ptr<Table> table;
  for (std::uint64_t seed = 1; seed < 200 && !table; ++seed) {
    auto t = newPassGame(3, seed);
    if (t->game().currentPlayerID == 10) table = std::move(t);
  }
  ASSERT_TRUE(table) << "no seed lets 10 begin";
  Table& t = *table;
  SinglePlayerController& g = t.game();
  EXPECT_EQ(g.places, (std::vector<int>{9, 10, 11}));

  std::vector<int> turns;
  std::vector<int> handOvers;
  std::size_t m = 0;
  for (int i = 0; i < 7; ++i) {
    for (const auto& s : t.since(m)) {
      if (s.name == cmd::CURRENT_PLAYER_TURN) turns.push_back(s.data[fld::CURRENT_PLAYER_ID].get<int>());
      if (s.name == PASS_TO) handOvers.push_back(s.data.get<int>());
    }
    m = t.mark();
    g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                    requestOf(legalPlacements(g.tilesBoard, *g.currentTile).front()));
  }
  EXPECT_EQ(turns, (std::vector<int>{10, 11, 9, 10, 11, 9, 10}));
  // Once at the start, then before every announcement.
  EXPECT_EQ(handOvers, (std::vector<int>{10, 10, 11, 9, 10, 11, 9, 10}));
}

// Pieces the request may ask for but the server must not set, on a small
// board of its own.
class PieceRequests : public ::testing::Test {
 protected:
  // Start tile 27 (road from top to bottom) with the given pieces of player
  // 10, and another 27 drawn by player 9.
  void restore(int region, int quadrant, int farmersOf9 = START_FARMERS, int drawnPic = 27) {
    GameState s = freshPassRecord(2);
    s.tilesBoard = {tileRecord(27, 1, Cell{0, 0}, 0, region, quadrant, 10)};
    s.tilesBag = {tileRecord(1, 2), tileRecord(24, 3)};
    s.currentTile = tileRecord(drawnPic, 4);
    s.startTileIndex = 26;
    s.currentPlayerID = 9;
    s.currentPlayerIndex = 0;
    s.players[0].customData.numFarmers = farmersOf9;
    // Player 10's piece on the start tile came from its supply.
    if (region > -1) s.players[1].customData.numFarmers -= 1;
    if (quadrant > -1) s.players[1].customData.numTractors -= 1;
    table = serverForRecord(s, 1);
    ASSERT_EQ(table->game().restoreGame(json(s)), "");
  }
  std::unique_ptr<Table> table;
};

TEST_F(PieceRequests, ClaimedSideOrQuadrantIsRefusedAndChangesNothing) {
  // The farmer stands on the road, the tractor on the farm left of it; the
  // tile below continues both.
  restore(1, -1);
  expectRefused(*table, 9, requestOf(Move{0, 1, 0, 1, -1}), SinglePlayerController::ERRCODE_INVALID_MEEPLE_PLACE,
                "the road of 10's farmer");
  expectRefused(*table, 9, requestOf(Move{0, 1, 0, 0, -1}), SinglePlayerController::ERRCODE_INVALID_MEEPLE_PLACE,
                "a side without a feature");
  restore(-1, 0);
  expectRefused(*table, 9, requestOf(Move{0, 1, 0, -1, 0}), SinglePlayerController::ERRCODE_INVALID_MEEPLE_PLACE,
                "the farm of 10's tractor");
  // The same tile across the road is on the other farm, which is free.
  const std::size_t m = table->mark();
  table->game().handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(Move{0, 1, 0, -1, 1}));
  EXPECT_EQ(table->since(m).at(0).data, (json{{fld::ERROR_CODE, 0}}));
  const Tile* placed = table->game().tilesBoard.at(0, 1);
  ASSERT_TRUE(placed && placed->meeple);
  EXPECT_EQ(placed->meeple->quadrantOnTile, 1);
}

TEST_F(PieceRequests, FreeSideWithoutFarmersPlacesTheTileBare) {
  restore(-1, -1, 0);
  const std::size_t m = table->mark();
  table->game().handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(Move{0, 1, 0, 1, -1}));
  EXPECT_EQ(table->since(m).at(0).data, (json{{fld::ERROR_CODE, 0}}));
  const Tile* placed = table->game().tilesBoard.at(0, 1);
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->meeple);
  EXPECT_EQ(table->game().getPlrData(9)->numFarmers, 0);
}

TEST_F(PieceRequests, TractorOnQuadrantWithoutPlaceIsNotSet) {
  // Picture 9 (a road bending from the left side down) offers tractor places
  // on two of its quadrants only; in every rotation the other two are on a
  // free farm but have no place.
  restore(-1, -1, START_FARMERS, 9);
  SinglePlayerController& g = table->game();
  std::optional<Move> slotless;
  for (const auto& placement : legalPlacements(g.tilesBoard, *g.currentTile)) {
    const TilePtr turned = turnedCopy(*g.currentTile, placement);
    for (int q = 0; q < 4 && !slotless; ++q) {
      if (!turned->quadMarkerOverrides[static_cast<std::size_t>(q)] &&
          canPlaceMeeple(g.tilesBoard, *g.currentTile, placement.x, placement.y, placement.rotation, -1, q)) {
        slotless = placement;
        slotless->quadrant = q;
      }
    }
  }
  ASSERT_TRUE(slotless);
  const std::size_t m = table->mark();
  g.handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(*slotless));
  EXPECT_EQ(table->since(m).at(0).data, (json{{fld::ERROR_CODE, 0}}));
  const Tile* placed = g.tilesBoard.at(slotless->x, slotless->y);
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->meeple);
  EXPECT_EQ(g.getPlrData(9)->numTractors, START_TRACTORS);
}

TEST_F(PieceRequests, UnreadableRequestsAreInvalidPlaces) {
  restore(-1, -1);
  const json good = requestOf(Move{0, 1, 0});
  const std::vector<std::pair<std::string, json>> cases = {
      {"no fields", json::object()},
      {"xPos missing", json{{fld::Y_POS, 1}, {fld::ROTATION, 0}, {fld::REGION_ON_TILE, -1}, {fld::QUADRANT_ON_TILE, -1}}},
      {"xPos a text", [&] { json j = good; j[fld::X_POS] = "0"; return j; }()},
      {"yPos a fraction", [&] { json j = good; j[fld::Y_POS] = 0.5; return j; }()},
      {"rotation null", [&] { json j = good; j[fld::ROTATION] = nullptr; return j; }()},
      {"xPos beyond int", [&] { json j = good; j[fld::X_POS] = 1e300; return j; }()},
      {"data a list", json::array({0, 1, 0, -1, -1})},
  };
  for (const auto& [what, data] : cases) {
    expectRefused(*table, 9, data, SinglePlayerController::ERRCODE_INVALID_PLACE, what);
  }
  // A side and a quadrant at once, or places past the tile's sides, name no
  // place a piece can take.
  json both = good;
  both[fld::REGION_ON_TILE] = 1;
  both[fld::QUADRANT_ON_TILE] = 1;
  expectRefused(*table, 9, both, SinglePlayerController::ERRCODE_INVALID_MEEPLE_PLACE, "side and quadrant");
  json past = good;
  past[fld::REGION_ON_TILE] = 5;
  expectRefused(*table, 9, past, SinglePlayerController::ERRCODE_INVALID_MEEPLE_PLACE, "side 5");
  // Negative values below -1 ask for nothing.
  json none = good;
  none[fld::QUADRANT_ON_TILE] = -7;
  const std::size_t m = table->mark();
  table->game().handleCommand(9, cmd::PLACE_TILE_REQUEST, none);
  EXPECT_EQ(table->since(m).at(0).data, (json{{fld::ERROR_CODE, 0}}));
  const Tile* placed = table->game().tilesBoard.at(0, 1);
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->meeple);
}

TEST(TurnScoring, ClosingARoadSharedByTwoPlayersScoresBothAndPacesTheNextTurn) {
  // Two road ends facing each other with a farmer each, of 9 and of 10; the
  // straight road drawn by 9 closes a road of three tiles between them. The
  // lower road end was laid by way of three cloisters beside the gap.
  GameState s = freshPassRecord(2);
  s.tilesBoard = {tileRecord(32, 1, Cell{0, 0}, 0, 3, -1, 9), tileRecord(11, 6, Cell{1, 0}),
                  tileRecord(11, 7, Cell{1, 1}), tileRecord(11, 8, Cell{1, 2}),
                  tileRecord(32, 2, Cell{0, 2}, 2, 1, -1, 10)};
  s.startTileIndex = 31;
  s.tilesBag = {tileRecord(1, 3), tileRecord(24, 4)};
  s.currentTile = tileRecord(27, 5);
  s.currentPlayerID = 9;
  s.currentPlayerIndex = 0;
  for (auto& p : s.players) p.customData.numFarmers = 3;
  auto t = serverForRecord(s, 1);
  ASSERT_EQ(t->game().restoreGame(json(s)), "");

  const std::size_t m = t->mark();
  t->game().handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(Move{0, 1, 0}));
  const auto sent = t->since(m);
  ASSERT_EQ(namesOf(sent), (std::vector<std::string>{cmd::PLACE_TILE_RESPONSE, cmd::PLAY_SCORE_ANIMATIONS,
                                                       cmd::UPDATE_MEEPLES, cmd::UPDATE_SCORES, PASS_TO,
                                                       cmd::CURRENT_PLAYER_TURN}));
  const json& animations = sent[1].data[fld::ANIMATIONS];
  ASSERT_EQ(animations.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(animations[i][fld::PLAYER_ID], i == 0 ? 9 : 10);
    EXPECT_EQ(animations[i][fld::SCORE], 6);
    EXPECT_EQ(animations[i]["tiles"].size(), 3u);
    EXPECT_EQ(animations[i]["meeps"].size(), 2u);
  }
  EXPECT_EQ(sent[3].data, (json{{fld::SCORES,
                                 {{{fld::PLAYER_ID, 9}, {fld::SCORE, 6}, {fld::NUM_FARMERS, 4}, {fld::NUM_TRACTORS, 3}},
                                  {{fld::PLAYER_ID, 10}, {fld::SCORE, 6}, {fld::NUM_FARMERS, 4}, {fld::NUM_TRACTORS, 3}}}},
                                {fld::TIMEOUT, 6400}}));
  EXPECT_EQ(sent[5].data[fld::TIMEOUT], 7400);
  EXPECT_FALSE(t->game().tilesBoard.at(0, 0)->meeple);
  EXPECT_FALSE(t->game().tilesBoard.at(0, 2)->meeple);
}

TEST(ServerRequests, OtherNamesAreIgnored) {
  auto t = newPassGame(2, 5);
  const std::string before = t->game().save();
  const std::size_t m = t->mark();
  for (const char* name : {"place_update", "PLACE_TILE_REQUEST", "", cmd::PLACE_TILE_REQUEST_AI}) {
    t->game().handleCommand(t->game().currentPlayerID, name, requestOf(Move{0, 1, 0}));
  }
  EXPECT_TRUE(t->since(m).empty());
  EXPECT_EQ(t->game().save(), before);
}

}  // namespace
}  // namespace tessaland
