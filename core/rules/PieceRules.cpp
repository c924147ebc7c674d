#include "core/rules/PieceRules.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/rules/FarmEdges.h"
#include "core/rules/QuadCalc.h"
#include "core/rules/RegionCalc.h"

namespace tessaland {

namespace {

// Whether each quadrant of the tile lies on a farm that holds a tractor. It
// answers what tracing the farms would find, but stops at the first tractor
// met; pairs a search reached share its answer, since they are one farm.
std::array<bool, 4> farmsWithTractor(const Board& board, std::int32_t start) {
  // Per pair: 0 not reached, 1 on a farm without tractor, 2 with one. The
  // buffers keep their capacity from call to call.
  thread_local std::vector<std::uint8_t> mark;
  thread_local std::vector<std::int32_t> stack;
  thread_local std::vector<std::int32_t> reached;
  mark.assign(board.size() * 4, 0);
  std::array<bool, 4> claimed{};
  for (int q0 = 0; q0 < 4; ++q0) {
    const auto first = static_cast<std::size_t>(start) * 4 + static_cast<std::size_t>(q0);
    if (mark[first] == 0) {
      stack.assign(1, static_cast<std::int32_t>(first));
      reached.assign(1, static_cast<std::int32_t>(first));
      mark[first] = 1;
      bool found = false;
      while (!stack.empty() && !found) {
        const auto pair = static_cast<std::size_t>(stack.back());
        stack.pop_back();
        const auto at = static_cast<std::int32_t>(pair / 4);
        const int q = static_cast<int>(pair % 4);
        const Tile* tile = board.tileAt(at);
        if (tile->meeple && tile->meeple->quadrantOnTile == q) {
          found = true;
          break;
        }
        // A pair an earlier search found claimed is on this same farm.
        auto visit = [&](std::int32_t t, int quadrant) {
          if (t < 0) return;
          const auto p = static_cast<std::size_t>(t) * 4 + static_cast<std::size_t>(quadrant);
          if (mark[p] == 2) found = true;
          if (mark[p] != 0) return;
          mark[p] = 1;
          stack.push_back(static_cast<std::int32_t>(p));
          reached.push_back(static_cast<std::int32_t>(p));
        };
        for (const FarmCrossing& c : FARM_CROSSINGS[static_cast<std::size_t>(q)]) {
          if (!tile->farmWalls[static_cast<std::size_t>(c.side)]) visit(board.neighbourIndex(at, c.side), c.into);
        }
        for (int p = 0; p < 4; ++p) {
          if (tile->farms[static_cast<std::size_t>(p)] == tile->farms[static_cast<std::size_t>(q)]) visit(at, p);
        }
      }
      if (found) {
        for (std::int32_t p : reached) mark[static_cast<std::size_t>(p)] = 2;
      }
    }
    claimed[static_cast<std::size_t>(q0)] = mark[first] == 2;
  }
  return claimed;
}

}  // namespace

// A side is free when its region, traced through the tile, holds no meeple;
// a quadrant when its farm holds none. A board without farmers has every
// featured side free, which is what tracing would find, so the traces are
// skipped then.
FreePlaces freePlacesOf(const Board& board, Tile* tile) {
  bool farmers = false;
  bool tractors = false;
  for (const TilePtr& t : board.tiles()) {
    if (!t->meeple) continue;
    farmers = farmers || t->meeple->regionOnTile > -1;
    tractors = tractors || t->meeple->quadrantOnTile > -1;
  }
  FreePlaces free;
  RegionCalc regions;
  for (int s = 0; s < 5; ++s) {
    const bool feature = tile->featureObjs[static_cast<std::size_t>(s)].has_value();
    if (farmers && feature) regions.traverseRegion(board, tile, s);
    free.sides[static_cast<std::size_t>(s)] = feature && (!farmers || regions.meepleList(tile->indexes, s).empty());
  }
  free.quadrants = {true, true, true, true};
  if (tractors) {
    const std::int32_t at = board.indexAt(tile->indexes);
    if (at < 0 || board.tileAt(at) != tile) throw std::logic_error("the tile is not on the board");
    const auto claimed = farmsWithTractor(board, at);
    for (std::size_t q = 0; q < 4; ++q) free.quadrants[q] = !claimed[q];
  }
  return free;
}

bool canPlaceMeeple(const Board& board, const Tile& drawn, int x, int y, int rotation, int side,
                    int quadrant) {
  if (side > 4 || quadrant > 3) return false;
  TilePtr copy = drawn.clone();
  copy->removeModelMeeple();
  copy->rotate(rotation, false);
  copy->position(x, y);
  if (!copy->positioned()) return false;
  Board trial = board;
  if (trial.at(x, y) != nullptr) return false;
  trial.add(copy);
  const FreePlaces free = freePlacesOf(trial, copy.get());
  if (side > -1 && free.sides[static_cast<std::size_t>(side)]) return true;
  if (quadrant > -1 && free.quadrants[static_cast<std::size_t>(quadrant)]) return true;
  return false;
}

}  // namespace tessaland
