// The board keeps roads, fields and farms as it grows, and takes trial tiles
// back by undoing its log; on random boards every answer must be what tracing
// with the calculators finds, before and after trial tiles come and go.

#include <gtest/gtest.h>

#include <string>

#include "core/model/Board.h"
#include "core/model/Region.h"
#include "core/model/TileCatalogue.h"
#include "core/rules/Placement.h"
#include "core/rules/QuadCalc.h"
#include "core/rules/RegionCalc.h"
#include "core/util/Random.h"
#include "tests/core/rules/RandomBoards.h"

namespace tessaland {
namespace {

using test::below;
using test::layRandomTile;
using test::startedBoard;

// The region of one pair, traced alone, against the board's numbers for
// every pair of the board; and whether it is finished.
void expectRegionAsTraced(const Board& board, std::int32_t at, int side, const std::string& where) {
  Tile* tile = board.tileAt(at);
  if (!tile->featureObjs[static_cast<std::size_t>(side)]) {
    EXPECT_EQ(board.regionOf(at, side), -1) << where;
    return;
  }
  RegionCalc calc;
  calc.traverseRegion(board, tile, side);
  const std::int32_t region = board.regionOf(at, side);
  for (std::int32_t j = 0; j < static_cast<std::int32_t>(board.size()); ++j) {
    const Cell c = board.tileAt(j)->indexes;
    for (int t = 0; t < 4; ++t) {
      const bool traced = calc.getScoreOfRegion(c, t) >= 0;
      ASSERT_EQ(traced, board.regionOf(j, t) == region) << where << " pair " << j << "/" << t;
    }
  }
  EXPECT_EQ(board.sideFinished(at, side), calc.getRegionCompletion(tile->indexes, side)) << where;
}

void expectFarmAsTraced(const Board& board, std::int32_t at, int quadrant, const std::string& where) {
  Tile* tile = board.tileAt(at);
  QuadCalc traced;
  QuadCalc kept(QuadCalc::Values::KEPT);
  traced.traverseQuadrant(board, tile, quadrant);
  kept.traverseQuadrant(board, tile, quadrant);
  EXPECT_EQ(kept.getNumCastles(tile->indexes, quadrant), traced.getNumCastles(tile->indexes, quadrant)) << where;
  const std::int32_t farm = board.farmOf(at, quadrant);
  for (std::int32_t j = 0; j < static_cast<std::int32_t>(board.size()); ++j) {
    const Cell c = board.tileAt(j)->indexes;
    for (int q = 0; q < 4; ++q) {
      const bool reached = traced.getNumCastles(c, q) >= 0;
      ASSERT_EQ(reached, board.farmOf(j, q) == farm) << where << " pair " << j << "/" << q;
    }
  }
}

void expectRingsCounted(const Board& board, const std::string& where) {
  std::size_t full = 0;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(board.size()); ++i) {
    int around = 0;
    for (const Cell& n : ringAround(board.tileAt(i)->indexes)) around += board.occupied(n) ? 1 : 0;
    ASSERT_EQ(board.ringCount(i), around) << where << " tile " << i;
    if (around == 8) ++full;
  }
  EXPECT_EQ(board.fullRings().size(), full) << where;
}

// Every pair of the board, as the traces see it.
void expectBoardAsTraced(const Board& board, const std::string& where) {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(board.size()); ++i) {
    for (int k = 0; k < 4; ++k) {
      expectRegionAsTraced(board, i, k, where);
      expectFarmAsTraced(board, i, k, where);
    }
  }
  expectRingsCounted(board, where);
}

TEST(KeptRegionsTest, EveryAnswerIsWhatTheTracesFind) {
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    SeededRandom rng(seed);
    Board board = startedBoard(rng);
    for (int id = 2; id <= 80; ++id) {
      const std::string where = "seed " + std::to_string(seed) + " tile " + std::to_string(id);
      if (!layRandomTile(rng, board, id)) continue;
      const auto last = static_cast<std::int32_t>(board.size() - 1);
      for (int k = 0; k < 4; ++k) {
        expectRegionAsTraced(board, last, k, where);
        expectFarmAsTraced(board, last, k, where);
      }
      // Some pair laid earlier, whose region the new tile may have grown or closed.
      const auto earlier = static_cast<std::int32_t>(below(rng, static_cast<int>(board.size())));
      expectRegionAsTraced(board, earlier, below(rng, 4), where);
      if (id % 20 == 0) expectBoardAsTraced(board, where);
    }
    expectBoardAsTraced(board, "seed " + std::to_string(seed) + " full");
  }
}

// Trial tiles put down and taken back, sometimes several in a row, also on
// copies: the board then answers as one built afresh from its tiles.
TEST(KeptRegionsTest, TakingTilesBackRestoresEveryAnswer) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SeededRandom rng(seed);
    Board board = startedBoard(rng);
    int id = 2;
    for (int step = 0; step < 70; ++step) {
      const int trials = below(rng, 4);
      for (int k = 0; k < trials; ++k) layRandomTile(rng, board, id++);
      for (int k = 0; k < trials && board.size() > 1; ++k) board.removeLast();
      layRandomTile(rng, board, id++);
      if (step % 10 == 9) {
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
        expectBoardAsTraced(board, where);
        const Board fresh(board.tiles());
        EXPECT_EQ(board.openCells(), fresh.openCells()) << where;
        for (std::size_t c = 0; c < board.openDemands().size(); ++c) {
          EXPECT_EQ(board.openDemands()[c].families, fresh.openDemands()[c].families) << where;
          EXPECT_EQ(board.openDemands()[c].mask, fresh.openDemands()[c].mask) << where;
        }
        // A copy carries no log: it takes back its own tiles by undoing and
        // the original's by rebuilding.
        Board copy = board;
        layRandomTile(rng, copy, id++);
        copy.removeLast();
        copy.removeLast();
        expectBoardAsTraced(copy, where + " copy");
        const Board shorter(copy.tiles());
        EXPECT_EQ(copy.openCells(), shorter.openCells()) << where;
      }
    }
  }
}

}  // namespace
}  // namespace tessaland
