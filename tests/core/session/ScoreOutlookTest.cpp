// What a move would score, asked before it is made, and the game's points by
// kind: whole games of random moves where every turn is previewed, then
// played, and the awards compared.

#include <gtest/gtest.h>

#include <set>

#include "core/session/GameSession.h"
#include "tests/core/server/ServerHarness.h"

namespace tessaland {
namespace {

using namespace harness;

PlaceRequest placeRequestOf(const Move& m) { return PlaceRequest{m.x, m.y, m.rotation, m.region, m.quadrant}; }

TEST(ScoreOutlook, APreviewIsTheTurnsOwnScoringAndChangesNothing) {
  int awardsSeen = 0;
  for (std::uint64_t seed : {3u, 17u, 40u, 52u, 77u}) {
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

      const std::size_t bagBefore = g.tilesBag.size();
      g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST, requestOf(m));
      // The last tiles end the game instead of the turn.
      if (g.gameOver() || bagBefore == 0) continue;
      EXPECT_EQ(*preview, g.animationData);
      awardsSeen += static_cast<int>(preview->size());
    }
  }
  EXPECT_GT(awardsSeen, 5) << "the games scored too little to compare";
}

TEST(ScoreOutlook, ThePointsByKindAddUpToEveryFinalScore) {
  std::set<std::size_t> kindsScored;
  for (std::uint64_t seed : {5u, 8u, 23u, 61u}) {
    SCOPED_TRACE(seed);
    auto t = newPassGame(4, seed);
    SeededRandom moves(seed + 7);
    while (!t->game().gameOver()) {
      SinglePlayerController& g = t->game();
      g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                      requestOf(randomMove(moves, g.tilesBoard, *g.currentTile)));
    }
    const SinglePlayerController& g = t->game();
    for (const auto& p : g.players) {
      EXPECT_EQ(g.scoreKinds.total(p.id), p.customData.score) << p.id;
      const KindPoints kinds = g.scoreKinds.of(p.id);
      for (std::size_t k = 0; k < SCORE_KIND_COUNT; ++k) {
        EXPECT_GE(kinds[k], 0);
        if (kinds[k] > 0) kindsScored.insert(k);
      }
    }
  }
  EXPECT_EQ(kindsScored.size(), SCORE_KIND_COUNT) << "some kind never scored in four games";
}

}  // namespace
}  // namespace tessaland
