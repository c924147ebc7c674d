// The free places of a tile come from a search that stops at the first
// tractor it meets; on boards full of pieces they must still be exactly what
// tracing every region and farm with the calculators gives.

#include <gtest/gtest.h>

#include "core/model/Board.h"
#include "core/model/TileCatalogue.h"
#include "core/rules/PieceRules.h"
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

FreePlaces tracedFreePlaces(const Board& board, Tile* tile) {
  FreePlaces free;
  RegionCalc regions;
  QuadCalc farms;
  for (int s = 0; s < 5; ++s) {
    regions.traverseRegion(board, tile, s);
    free.sides[static_cast<std::size_t>(s)] = tile->featureObjs[static_cast<std::size_t>(s)].has_value() &&
                                              regions.meepleList(tile->indexes, s).empty();
  }
  for (int q = 0; q < 4; ++q) {
    farms.traverseQuadrant(board, tile, q);
    free.quadrants[static_cast<std::size_t>(q)] = farms.getMeepleList(tile->indexes, q).empty();
  }
  return free;
}

TEST(FreePlacesTest, AgreesWithFullTracesOnCrowdedBoards) {
  int compared = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SeededRandom rng(seed);
    Board board = startedBoard(rng);
    for (int id = 2; id <= 70; ++id) {
      const TilePtr tile = layRandomTile(rng, board, id);
      if (!tile) continue;
      const FreePlaces free = freePlacesOf(board, tile.get());
      ASSERT_EQ(free.sides, tracedFreePlaces(board, tile.get()).sides) << "seed " << seed << " tile " << id;
      ASSERT_EQ(free.quadrants, tracedFreePlaces(board, tile.get()).quadrants) << "seed " << seed << " tile " << id;
      ++compared;
      // Pieces on many free places, so most farms and regions end up claimed.
      const int player = 9 + below(rng, 3);
      if (below(rng, 2) == 0) {
        const int q = below(rng, 4);
        if (free.quadrants[static_cast<std::size_t>(q)]) tile->setModelMeeple(-1, q, player);
      } else {
        const int s = below(rng, 5);
        if (free.sides[static_cast<std::size_t>(s)]) tile->setModelMeeple(s, -1, player);
      }
    }
    // Every tile of the finished board, not just the last one laid.
    for (const TilePtr& t : board.tiles()) {
      const FreePlaces free = freePlacesOf(board, t.get());
      const FreePlaces traced = tracedFreePlaces(board, t.get());
      ASSERT_EQ(free.sides, traced.sides) << "seed " << seed;
      ASSERT_EQ(free.quadrants, traced.quadrants) << "seed " << seed;
    }
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace tessaland
