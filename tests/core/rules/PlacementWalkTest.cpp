// getPlaceOptions, hasValidPlacement and canPlace run over the board's
// incrementally kept list of open cells. Here they are held against the plain
// walk they replace: every board tile in board order, its neighbours above,
// left, right and below, cells looked up by scanning the tile list, and a
// model-only copy of the tile turned once per pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/core/rules/BoardFixture.h"
#include "core/rules/Placement.h"
#include "core/util/Random.h"

namespace tessaland {
namespace {

using fixture::drawnTile;
using fixture::makeTile;

bool literalJoins(const std::vector<TilePtr>& list, const Tile& t, int x, int y) {
  if (const Tile* n = getTileAt(list, x, y - 1);
      n && !Region::featuresBind(n->BOTTOM_FEATURE_ID(), t.TOP_FEATURE_ID())) {
    return false;
  }
  if (const Tile* n = getTileAt(list, x - 1, y);
      n && !Region::featuresBind(n->RIGHT_FEATURE_ID(), t.LEFT_FEATURE_ID())) {
    return false;
  }
  if (const Tile* n = getTileAt(list, x + 1, y);
      n && !Region::featuresBind(n->LEFT_FEATURE_ID(), t.RIGHT_FEATURE_ID())) {
    return false;
  }
  if (const Tile* n = getTileAt(list, x, y + 1);
      n && !Region::featuresBind(n->TOP_FEATURE_ID(), t.BOTTOM_FEATURE_ID())) {
    return false;
  }
  return true;
}

struct LiteralWalk {
  std::vector<MarkerPoint> options;              // once per cell, first fitting turn
  std::array<std::vector<Cell>, 4> fitsPerTurn;  // every cell found in each pass
};

LiteralWalk literalWalk(const std::vector<TilePtr>& list, const Tile& tile) {
  LiteralWalk walk;
  TilePtr copy = tile.clone();
  for (int r = 0; r < 4; ++r) {
    for (const TilePtr& t : list) {
      if (!t->positioned()) continue;
      const Cell c = t->indexes;
      for (const Cell n : {upPos(c), leftPos(c), rightPos(c), downPos(c)}) {
        if (getTileAt(list, n.x, n.y) != nullptr) continue;
        if (!literalJoins(list, *copy, n.x, n.y)) continue;
        auto& fits = walk.fitsPerTurn[static_cast<std::size_t>(r)];
        if (std::find(fits.begin(), fits.end(), n) == fits.end()) fits.push_back(n);
        const bool listed =
            std::any_of(walk.options.begin(), walk.options.end(),
                        [&](const MarkerPoint& p) { return p.x == n.x && p.y == n.y; });
        if (!listed) walk.options.push_back(MarkerPoint{n.x, n.y, r});
      }
    }
    copy->rotate(1, false);
  }
  return walk;
}

// Compares the three rules with the walk for one tile; canPlace is asked for
// every cell of the board's bounding box grown by two, occupied ones included.
void expectAgreement(const Board& board, const Tile& drawn) {
  const LiteralWalk walk = literalWalk(board.tiles(), drawn);
  ASSERT_EQ(getPlaceOptions(board, drawn), walk.options);
  ASSERT_EQ(hasValidPlacement(board, drawn), !walk.options.empty());

  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const TilePtr& t : board.tiles()) {
    minX = std::min(minX, t->indexes.x);
    maxX = std::max(maxX, t->indexes.x);
    minY = std::min(minY, t->indexes.y);
    maxY = std::max(maxY, t->indexes.y);
  }
  for (int r = 0; r < 4; ++r) {
    const auto& fits = walk.fitsPerTurn[static_cast<std::size_t>(r)];
    for (int x = minX - 2; x <= maxX + 2; ++x) {
      for (int y = minY - 2; y <= maxY + 2; ++y) {
        const bool listed = std::find(fits.begin(), fits.end(), Cell{x, y}) != fits.end();
        ASSERT_EQ(canPlace(board, drawn, x, y, r), listed)
            << "cell " << x << "," << y << " turn " << r;
      }
    }
  }
}

int below(SeededRandom& rng, int n) { return static_cast<int>(rng.next() * n); }

TEST(PlacementWalkTest, AgreesOnEveryStartTileAndDrawnTile) {
  for (int start = 1; start <= TILE_KINDS; ++start) {
    for (int turn = 0; turn < 4; ++turn) {
      Board board;
      board.add(makeTile({start, 0, 0, turn}, 1));
      for (int pic = 1; pic <= TILE_KINDS; ++pic) {
        SCOPED_TRACE(testing::Message()
                     << "start " << start << " turned " << turn << ", drawn " << pic);
        expectAgreement(board, *drawnTile(pic));
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// Boards grown by laying random tiles at random places of the walk, with
// trial placements taken back now and then so the open-cell list is rebuilt
// as well as extended.
TEST(PlacementWalkTest, AgreesWhileRandomBoardsGrowAndShrink) {
  int removals = 0;
  int addsAfterRemoval = 0;
  int nowhere = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeededRandom rng(seed);
    Board board;
    int id = 1;
    board.add(makeTile({1 + below(rng, TILE_KINDS), 0, 0}, id++));
    bool removedSinceLastAdd = false;
    for (int step = 0; step < 120 && board.size() < 50; ++step) {
      for (int k = 0; k < 2; ++k) {
        const auto drawn = drawnTile(1 + below(rng, TILE_KINDS), below(rng, 4));
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << " tiles "
                                        << board.size() << " drawn pic " << drawn->picID
                                        << " turned " << drawn->rotation);
        expectAgreement(board, *drawn);
        if (testing::Test::HasFatalFailure()) return;
      }

      if (board.size() > 1 && rng.next() < 0.2) {
        board.removeLast();
        ++removals;
        removedSinceLastAdd = true;
        continue;
      }
      const int pic = 1 + below(rng, TILE_KINDS);
      const int turned = below(rng, 4);
      const LiteralWalk walk = literalWalk(board.tiles(), *drawnTile(pic, turned));
      if (walk.options.empty()) {
        ++nowhere;
        continue;
      }
      const MarkerPoint& at = walk.options[static_cast<std::size_t>(
          below(rng, static_cast<int>(walk.options.size())))];
      board.add(makeTile({pic, at.x, at.y, turned + at.rotation}, id++));
      if (removedSinceLastAdd) ++addsAfterRemoval;
      removedSinceLastAdd = false;
    }
    ASSERT_EQ(fixture::layingProblems(board), "") << "seed " << seed;
  }
  // The runs must have gone through the paths they are meant to cover.
  EXPECT_GT(removals, 50);
  EXPECT_GT(addsAfterRemoval, 50);
  EXPECT_GT(nowhere, 0);
}

// Very wide boards: options sorted with counts packed per turn run out of
// room at a few thousand open cells and take another path. Both must give
// each open cell, in the board's order, with its first fitting turn, ordered
// by turn. Board::add does not ask whether tiles fit, so a row of random
// tiles gives many open cells cheaply.
TEST(PlacementWalkTest, WideBoardsOrderOptionsByTurnThenCell) {
  for (const int width : {1000, 2100}) {
    SeededRandom rng(static_cast<std::uint64_t>(width));
    Board board;
    for (int x = 0; x < width; ++x) {
      board.add(makeTile({1 + below(rng, TILE_KINDS), x, 0, below(rng, 4)}, x + 1));
    }
    ASSERT_EQ(board.openCells().size(), static_cast<std::size_t>(2 * width + 2));
    for (int pic = 1; pic <= TILE_KINDS; ++pic) {
      const auto drawn = drawnTile(pic, below(rng, 4));
      const std::vector<Cell>& open = board.openCells();
      std::vector<MarkerPoint> expected;
      std::vector<bool> listed(open.size(), false);
      for (int r = 0; r < 4; ++r) {
        for (std::size_t i = 0; i < open.size(); ++i) {
          if (listed[i] || !checkCompatibility(board, turnedCodes(drawn->features, r), open[i].x, open[i].y)) {
            continue;
          }
          listed[i] = true;
          expected.push_back(MarkerPoint{open[i].x, open[i].y, r});
        }
      }
      ASSERT_EQ(getPlaceOptions(board, *drawn), expected) << "width " << width << ", pic " << pic;
    }
  }
}

}  // namespace
}  // namespace tessaland
