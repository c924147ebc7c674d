#include "core/rules/RegionPieces.h"

#include <vector>

#include "core/model/Region.h"

namespace tessaland {

namespace {

// The pieces in the regions given (-1 for none) through the tile's sides, and
// in its farms when asked: only the end of a turn's question leaves the farms
// out, and then no tractor's farm is looked up.
TilePieces piecesIn(const Board& board, std::int32_t at, const std::array<std::int32_t, 4>& regions,
                    bool withFarms) {
  TilePieces out;
  std::array<std::int32_t, 4> farms{-1, -1, -1, -1};
  if (withFarms) {
    for (int q = 0; q < 4; ++q) farms[static_cast<std::size_t>(q)] = board.farmOf(at, q);
  }
  // Which tiles carry a piece, gathered first without a branch: whether a
  // tile has one is as good as random, and most have none.
  const auto& tiles = board.tiles();
  thread_local std::vector<std::int32_t> carrying;
  carrying.resize(tiles.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    carrying[k] = static_cast<std::int32_t>(i);
    k += tiles[i]->meeple != nullptr;
  }
  for (std::size_t j = 0; j < k; ++j) {
    const std::int32_t pos = carrying[j];
    const Meeple* m = tiles[static_cast<std::size_t>(pos)]->meeple.get();
    if (m->regionOnTile >= 0 && m->regionOnTile < Region::CENTER) {
      const std::int32_t r = board.regionOf(pos, m->regionOnTile);
      for (std::size_t s = 0; s < 4; ++s) out.sides[s] = out.sides[s] || (r >= 0 && regions[s] == r);
    } else if (m->regionOnTile == Region::CENTER && pos == at) {
      out.sides[Region::CENTER] = true;
    }
    if (withFarms && m->quadrantOnTile >= 0 && m->quadrantOnTile < 4) {
      const std::int32_t f = board.farmOf(pos, m->quadrantOnTile);
      for (std::size_t q = 0; q < 4; ++q) out.quadrants[q] = out.quadrants[q] || farms[q] == f;
    }
  }
  return out;
}

}  // namespace

TilePieces piecesAround(const Board& board, std::int32_t at) {
  std::array<std::int32_t, 4> regions{};
  for (int s = 0; s < 4; ++s) regions[static_cast<std::size_t>(s)] = board.regionOf(at, s);
  return piecesIn(board, at, regions, true);
}

// Only the finished regions are asked about, so a piece elsewhere matches none.
bool finishedRegionHoldsPiece(const Board& board, std::int32_t at) {
  std::array<bool, 5> finished{};
  std::array<std::int32_t, 4> regions{-1, -1, -1, -1};
  bool any = false;
  for (int s = 0; s < 4; ++s) {
    const auto i = static_cast<std::size_t>(s);
    const std::int32_t r = board.regionOf(at, s);
    finished[i] = r >= 0 && board.openEdges(r) == 0;
    if (finished[i]) regions[i] = r;
    any = finished[i] || any;
  }
  finished[Region::CENTER] = board.tileAt(at)->featureObjs[Region::CENTER] && board.ringCount(at) == 8;
  if (!any && !finished[Region::CENTER]) return false;
  const TilePieces pieces = piecesIn(board, at, regions, false);
  for (std::size_t s = 0; s < 5; ++s) {
    if (finished[s] && pieces.sides[s]) return true;
  }
  return false;
}

}  // namespace tessaland
