#include "core/rules/RegionPieces.h"

#include <vector>

#include "core/model/FarmEdges.h"
#include "core/model/Region.h"

namespace tessaland {

namespace {

// Bit s set when the region (or farm) r is the one given for side s.
unsigned matches(const std::array<std::int32_t, 4>& given, std::int32_t r) {
  return static_cast<unsigned>(given[0] == r) | static_cast<unsigned>(given[1] == r) << 1 |
         static_cast<unsigned>(given[2] == r) << 2 | static_cast<unsigned>(given[3] == r) << 3;
}

// The pieces in the regions given (-1 for none) through the tile's sides, and
// in its farms when asked: only the end of a turn's question leaves the farms
// out, and then no tractor's farm is looked up.
TilePieces piecesIn(const Board& board, std::int32_t at, const std::array<std::int32_t, 4>& regions,
                    bool withFarms) {
  std::array<std::int32_t, 4> farms{-1, -1, -1, -1};
  if (withFarms) {
    for (int q = 0; q < 4; ++q) farms[static_cast<std::size_t>(q)] = board.farmOf(at, q);
  }
  // The tiles that carry a piece are gathered first without a branch:
  // whether a tile has one is as good as random, and most have none.
  const auto& tiles = board.tiles();
  thread_local std::vector<std::int32_t> carrying;
  carrying.resize(tiles.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    carrying[k] = static_cast<std::int32_t>(i);
    k += tiles[i]->meeple != nullptr;
  }
  const Meeple* own = tiles[static_cast<std::size_t>(at)]->meeple.get();
  const bool centre = own != nullptr && own->regionOnTile == Region::CENTER;
  unsigned sides = 0;
  unsigned quadrants = 0;
  for (std::size_t j = 0; j < k; ++j) {
    const std::int32_t pos = carrying[j];
    const Meeple& m = *tiles[static_cast<std::size_t>(pos)]->meeple;
    if (static_cast<unsigned>(m.regionOnTile) < static_cast<unsigned>(Region::CENTER)) {
      const std::int32_t r = board.regionOf(pos, m.regionOnTile);
      sides |= r >= 0 ? matches(regions, r) : 0u;
    }
    if (withFarms && static_cast<unsigned>(m.quadrantOnTile) < 4u) {
      quadrants |= matches(farms, board.farmOf(pos, m.quadrantOnTile));
    }
  }
  TilePieces out;
  for (std::size_t s = 0; s < 4; ++s) out.sides[s] = (sides >> s) & 1u;
  out.sides[Region::CENTER] = centre;
  for (std::size_t q = 0; q < 4; ++q) out.quadrants[q] = (quadrants >> q) & 1u;
  return out;
}

// The board's regions (or farms) that a new tile's groups would join, as
// (group, root) links. Groups that meet one root become one region.
template <std::size_t N>
struct Joins {
  std::array<int, N> group{};
  std::array<std::int32_t, N> root{};
  std::array<bool, N> held{};
  std::size_t n = 0;
  std::array<int, 4> label{0, 1, 2, 3};

  void link(int g, std::int32_t r) {
    group[n] = g;
    root[n++] = r;
  }
  void merge() {
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        const int a = label[static_cast<std::size_t>(group[i])];
        const int b = label[static_cast<std::size_t>(group[j])];
        if (root[i] != root[j] || a == b) continue;
        for (int& l : label) l = l == b ? a : l;
      }
    }
  }
  void piece(std::int32_t r) {
    for (std::size_t i = 0; i < n; ++i) held[i] = held[i] || root[i] == r;
  }
  // Whether the region of group g takes in a region that holds a piece.
  bool holds(int g) const {
    for (std::size_t i = 0; i < n; ++i) {
      if (held[i] && label[static_cast<std::size_t>(group[i])] == label[static_cast<std::size_t>(g)]) return true;
    }
    return false;
  }
};

}  // namespace

TilePieces piecesIfLaid(const Board& board, const Tile& tile, Cell c) {
  std::array<std::int32_t, 4> links{};
  for (int s = 0; s < 4; ++s) links[static_cast<std::size_t>(s)] = board.indexAt(acrossSide(c, s));
  const std::array<int, 4> sides = Board::sideGroups(tile);
  const std::array<int, 4> quadrants = Board::quadrantGroups(tile);
  // As the board joins them when the tile is added.
  Joins<4> regions;
  for (int s = 0; s < 4; ++s) {
    const std::int32_t n = links[static_cast<std::size_t>(s)];
    if (n < 0 || !tile.featureObjs[static_cast<std::size_t>(s)]) continue;
    const std::int32_t r = board.regionOf(n, Region::opposite(s));
    if (r >= 0) regions.link(sides[static_cast<std::size_t>(s)], r);
  }
  Joins<8> farms;
  for (int q = 0; q < 4; ++q) {
    for (const FarmCrossing& x : FARM_CROSSINGS[static_cast<std::size_t>(q)]) {
      const std::int32_t n = links[static_cast<std::size_t>(x.side)];
      if (n >= 0 && !tile.farmWalls[static_cast<std::size_t>(x.side)]) {
        farms.link(quadrants[static_cast<std::size_t>(q)], board.farmOf(n, x.into));
      }
    }
  }
  regions.merge();
  farms.merge();
  const auto& tiles = board.tiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Meeple* m = tiles[i]->meeple.get();
    if (m == nullptr) continue;
    const auto pos = static_cast<std::int32_t>(i);
    if (m->regionOnTile >= 0 && m->regionOnTile < Region::CENTER) {
      const std::int32_t r = board.regionOf(pos, m->regionOnTile);
      if (r >= 0) regions.piece(r);
    }
    if (m->quadrantOnTile >= 0 && m->quadrantOnTile < 4) farms.piece(board.farmOf(pos, m->quadrantOnTile));
  }
  TilePieces out;
  for (std::size_t s = 0; s < 4; ++s) {
    out.sides[s] = tile.featureObjs[s].has_value() && regions.holds(sides[s]);
  }
  for (std::size_t q = 0; q < 4; ++q) out.quadrants[q] = farms.holds(quadrants[q]);
  return out;
}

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
