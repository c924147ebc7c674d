// The last tile's trials add to a baseline only what the trial tile changes;
// on random boards crowded with pieces, for every place, turn and piece of
// the last tile, the sums must be those of scoring the whole board.

#include "core/robot/EndGameTrialsAI.h"

#include <gtest/gtest.h>

#include <string>

#include "core/model/TileCatalogue.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/util/Random.h"
#include "tests/core/rules/RandomBoards.h"

namespace tessaland {
namespace {

using test::below;
using test::layRandomTile;
using test::startedBoard;

constexpr int PLAYERS[] = {9, -1, -2, -3};

ScoreTable startingScores() {
  ScoreTable table;
  for (int id : PLAYERS) table.push_back(ScoreTableEntry{id, PlrData(3 * id, "blue", 4, 3)});
  return table;
}

// A random board of `tiles` tiles whose players put a piece on most free
// places they can, so that roads, fields, blocks and farms hold majorities
// and ties.
Board crowdedBoard(SeededRandom& rng, int tiles) {
  Board board = startedBoard(rng);
  for (int id = 2; static_cast<int>(board.size()) < tiles && id < 400; ++id) {
    const TilePtr tile = layRandomTile(rng, board, id);
    if (!tile) continue;
    if (below(rng, 3) == 0) continue;
    const FreePlaces free = freePlacesOf(board, tile.get());
    const int player = PLAYERS[below(rng, 4)];
    const int k = below(rng, 9);
    if (k < 5 && free.sides[static_cast<std::size_t>(k)]) tile->setModelMeeple(k, -1, player);
    if (k >= 5 && free.quadrants[static_cast<std::size_t>(k - 5)]) tile->setModelMeeple(-1, k - 5, player);
  }
  return board;
}

std::vector<int> scoresOf(const ScoreTable& t) {
  std::vector<int> out;
  for (const auto& e : t) out.push_back(e.record.score);
  return out;
}

TEST(EndGameTrialsAITest, EveryTrialAddsWhatScoringTheWholeBoardAdds) {
  int trials = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeededRandom rng(seed);
    Board board = crowdedBoard(rng, 20 + static_cast<int>(seed % 5) * 15);
    const EndGameTrialsAI estimate(board);
    ASSERT_TRUE(estimate.usable());
    for (int pic = 1; pic <= TILE_KINDS; pic += 1 + below(rng, 3)) {
      const TilePtr drawn = Tile::fromPic(pic, 1000 + pic);
      for (const MarkerPoint& at : getPlaceOptions(board, *drawn)) {
        const TilePtr last = drawn->clone();
        last->rotate(at.rotation, false);
        last->position(at.x, at.y);
        // No piece, then every side and quadrant for some player, free or not.
        for (int k = -1; k < 9; ++k) {
          last->removeModelMeeple();
          if (k >= 0 && k < 5 && last->featureObjs[static_cast<std::size_t>(k)]) last->setModelMeeple(k, -1, PLAYERS[k % 4]);
          if (k >= 5) last->setModelMeeple(-1, k - 5, PLAYERS[k % 4]);
          board.add(last);
          ScoreTable whole = startingScores();
          ScoreTable added = startingScores();
          ScoreTurnAI(whole).endGame(board);
          estimate.addEndGame(board, added);
          board.removeLast();
          ASSERT_EQ(scoresOf(added), scoresOf(whole))
              << "seed " << seed << " pic " << pic << " at " << at.x << "," << at.y << " piece " << k;
          ++trials;
        }
      }
    }
  }
  EXPECT_GT(trials, 10000);
}

}  // namespace
}  // namespace tessaland
