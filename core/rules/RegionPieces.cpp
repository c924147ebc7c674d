#include "core/rules/RegionPieces.h"

#include <vector>

#include "core/model/Region.h"

namespace tessaland {

TilePieces piecesAround(const Board& board, std::int32_t at) {
  TilePieces out;
  std::array<std::int32_t, 4> regions{};
  std::array<std::int32_t, 4> farms{};
  for (int k = 0; k < 4; ++k) {
    regions[static_cast<std::size_t>(k)] = board.regionOf(at, k);
    farms[static_cast<std::size_t>(k)] = board.farmOf(at, k);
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
    if (m->quadrantOnTile >= 0 && m->quadrantOnTile < 4) {
      const std::int32_t f = board.farmOf(pos, m->quadrantOnTile);
      for (std::size_t q = 0; q < 4; ++q) out.quadrants[q] = out.quadrants[q] || farms[q] == f;
    }
  }
  return out;
}

bool finishedRegionHoldsPiece(const Board& board, std::int32_t at) {
  std::array<bool, 5> finished{};
  bool any = false;
  for (int s = 0; s < 4; ++s) any = (finished[static_cast<std::size_t>(s)] = board.sideFinished(at, s)) || any;
  finished[Region::CENTER] = board.tileAt(at)->featureObjs[Region::CENTER] && board.ringCount(at) == 8;
  if (!any && !finished[Region::CENTER]) return false;
  const TilePieces pieces = piecesAround(board, at);
  for (std::size_t s = 0; s < 5; ++s) {
    if (finished[s] && pieces.sides[s]) return true;
  }
  return false;
}

}  // namespace tessaland
