// What a move would score, asked before it is made, and the game's points by
// kind: whole games of random moves where every turn is previewed, then
// played, and the awards compared.

#include <gtest/gtest.h>

#include <set>

#include "core/session/GameSession.h"
#include "core/session/ScoreKinds.h"
#include "tests/core/server/ServerHarness.h"

namespace tessaland {
namespace {

using namespace harness;

PlaceRequest placeRequestOf(const Move& m) { return PlaceRequest{m.x, m.y, m.rotation, m.region, m.quadrant}; }

// The awards of a list that name the cell among their tiles.
std::vector<ScoreAnimation> touching(const std::vector<ScoreAnimation>& awards, Cell cell) {
  std::vector<ScoreAnimation> out;
  for (const ScoreAnimation& a : awards) {
    if (std::find(a.tiles.begin(), a.tiles.end(), cell) != a.tiles.end()) out.push_back(a);
  }
  return out;
}

// Every turn is previewed, then played: the preview is the turn's awards; on
// the tile that ends the game it is the end's awards for the features the
// tile is part of, and the end awards more than that elsewhere.
TEST(ScoreOutlook, APreviewIsWhatTheTurnOrTheLastTileAwardsAndChangesNothing) {
  int awardsSeen = 0;
  int lastAwardsSeen = 0;
  int lastAwardsElsewhere = 0;
  for (std::uint64_t seed : {3u, 17u, 40u, 52u, 77u, 91u, 104u, 230u}) {
    SCOPED_TRACE(seed);
    auto t = newPassGame(3, seed);
    SeededRandom moves(seed + 1000);
    while (!t->game().gameOver()) {
      SinglePlayerController& g = t->game();
      const Move m = randomMove(moves, g.tilesBoard, *g.currentTile);
      const std::string before = g.save();
      const std::size_t mark = t->mark();
      const auto preview = g.previewPlace(g.currentPlayerID, placeRequestOf(m));
      ASSERT_TRUE(preview.has_value());
      EXPECT_EQ(g.save(), before);
      EXPECT_EQ(t->mark(), mark);
      // Refused as the request would be: not this player's turn.
      const int other = g.places[0] != g.currentPlayerID ? g.places[0] : g.places[1];
      EXPECT_FALSE(g.previewPlace(other, placeRequestOf(m)).has_value());

      g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST, requestOf(m));
      if (!g.gameOver()) {
        EXPECT_EQ(*preview, g.animationData);
        awardsSeen += static_cast<int>(preview->size());
        continue;
      }
      EXPECT_EQ(*preview, touching(g.animationData, Cell{m.x, m.y}));
      lastAwardsSeen += static_cast<int>(preview->size());
      lastAwardsElsewhere += static_cast<int>(g.animationData.size() - preview->size());
    }
  }
  EXPECT_GT(awardsSeen, 5) << "the games scored too little to compare";
  EXPECT_GT(lastAwardsSeen, 0) << "no last tile touched a scored feature";
  EXPECT_GT(lastAwardsElsewhere, 0) << "the end scored nothing away from the last tile";
}

// The same position told that its tile is the last: the end of the game's
// scoring instead of the turn's, for some moves other awards; a bag whose
// tiles are not known is told by its count.
TEST(ScoreOutlook, TheLastTileIsScoredAsTheEndOfTheGame) {
  auto t = newPassGame(2, 9);
  SinglePlayerController& g = t->game();
  SeededRandom moves(5);
  // Some tiles in, so that there are pieces on the board.
  for (int i = 0; i < 20; ++i) {
    g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                    requestOf(randomMove(moves, g.tilesBoard, *g.currentTile)));
  }
  const TurnPosition now = g.turnPosition();
  ASSERT_TRUE(now.bag.has_value());
  EXPECT_EQ(now.tilesLeft, static_cast<int>(g.tilesBag.size()));
  TurnPosition last = now;
  last.bag.reset();
  last.tilesLeft = 0;
  TurnPosition unknownBag = now;
  unknownBag.bag.reset();
  int differing = 0;
  for (int i = 0; i < 200; ++i) {
    const PlaceRequest req = placeRequestOf(randomMove(moves, g.tilesBoard, *g.currentTile));
    const auto turn = GameSession::previewPlace(now, req);
    const auto end = GameSession::previewPlace(last, req);
    ASSERT_TRUE(turn && end);
    EXPECT_EQ(GameSession::previewPlace(unknownBag, req), turn);
    for (const ScoreAnimation& a : *end) {
      EXPECT_NE(std::find(a.tiles.begin(), a.tiles.end(), Cell{req.x, req.y}), a.tiles.end());
    }
    if (*end != *turn) ++differing;
  }
  EXPECT_GT(differing, 0) << "no move scored differently at the end";
  // No turn open: nothing to preview.
  TurnPosition closed = now;
  closed.tile = nullptr;
  const PlaceRequest any = placeRequestOf(randomMove(moves, g.tilesBoard, *g.currentTile));
  EXPECT_TRUE(GameSession::previewPlace(now, any).has_value());
  EXPECT_FALSE(GameSession::previewPlace(closed, any).has_value());
}

TEST(ScoreOutlook, ThePointsByKindAddUpToEveryFinalScore) {
  std::set<std::size_t> kindsScored;
  for (std::uint64_t seed : {5u, 8u, 23u, 61u}) {
    SCOPED_TRACE(seed);
    auto t = newPassGame(4, seed);
    SeededRandom moves(seed + 7);
    ScoreKindTally tally;
    while (!t->game().gameOver()) {
      SinglePlayerController& g = t->game();
      g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                      requestOf(randomMove(moves, g.tilesBoard, *g.currentTile)));
      tally.add(g.animationData, g.tilesBoard);
    }
    const SinglePlayerController& g = t->game();
    for (const auto& p : g.players) {
      EXPECT_EQ(tally.total(p.id), p.customData.score) << p.id;
      const KindPoints kinds = tally.of(p.id);
      for (std::size_t k = 0; k < SCORE_KIND_COUNT; ++k) {
        EXPECT_GE(kinds[k], 0);
        if (kinds[k] > 0) kindsScored.insert(k);
      }
    }
    // Kept as a record and read back, it is the same tally.
    EXPECT_EQ(nlohmann::json(tally).get<ScoreKindTally>(), tally);
  }
  EXPECT_EQ(kindsScored.size(), SCORE_KIND_COUNT) << "some kind never scored in four games";
}

TEST(ScoreOutlook, AKeptTallyThatIsNotOneIsRefused) {
  for (const char* text : {R"([1,2])", R"({"x":[1,2,3,4]})", R"({"9":[1,2,3]})", R"({"9":[1,2,3,-4]})",
                           R"({"9":[1,2,3,4.5]})", R"({"9x":[1,2,3,4]})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(nlohmann::json::parse(text).get<ScoreKindTally>(), RecordError);
  }
  const auto read = nlohmann::json::parse(R"({"9":[1,2,3,4],"-1":[0,5,0,0]})").get<ScoreKindTally>();
  EXPECT_EQ(read.of(9), (KindPoints{1, 2, 3, 4}));
  EXPECT_EQ(read.total(-1), 5);
}

}  // namespace
}  // namespace tessaland
