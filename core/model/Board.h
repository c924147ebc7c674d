#pragma once
// The tiles on the table, in placement order (the start tile first), with a
// cell index so that lookups do not scan the list, and the open cells next to
// the board in the order a walk over the list would find them.

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/CellIndex.h"
#include "core/model/Tile.h"

namespace tessaland {

class Board {
 public:
  Board() = default;
  // Throws std::invalid_argument when a tile is not on a cell or two tiles
  // share one.
  explicit Board(const std::vector<TilePtr>& tiles);

  const std::vector<TilePtr>& tiles() const { return tiles_; }
  std::size_t size() const { return tiles_.size(); }
  bool empty() const { return tiles_.empty(); }

  Tile* at(int x, int y) const {
    const std::int32_t i = index_.find(Cell{x, y});
    return i < 0 ? nullptr : tiles_[static_cast<std::size_t>(i)].get();
  }
  Tile* at(Cell c) const { return at(c.x, c.y); }
  bool occupied(Cell c) const { return at(c) != nullptr; }

  // Board order positions: the position of the tile on a cell (-1 for none),
  // the tile at a position, and the position of the tile across side 0..3 of
  // the tile at position i (-1 at an open edge). Traversals walk these.
  std::int32_t indexAt(Cell c) const { return index_.find(c); }
  Tile* tileAt(std::int32_t i) const { return tiles_[static_cast<std::size_t>(i)].get(); }
  std::int32_t neighbourIndex(std::int32_t i, int side) const {
    return adjacency_[static_cast<std::size_t>(i)][static_cast<std::size_t>(side)];
  }

  // Appends a tile standing on an empty cell; throws std::invalid_argument
  // otherwise.
  void add(TilePtr tile);
  // Takes the last tile off again (trial placements).
  void removeLast();
  void clear();

  // Empty cells with an occupied edge neighbour, ordered as found by walking
  // the tiles in board order and, for each, the cells above, left, right and
  // below.
  const std::vector<Cell>& openCells() const;

  // What the occupied neighbours of each open cell demand of a tile laid
  // there, in the order of openCells(): per side of the new tile (LEFT, TOP,
  // RIGHT, BOTTOM) two bits of the facing code's family, and a mask with both
  // bits set for each side that has a neighbour. A tile whose side families
  // pack to p fits exactly when ((families ^ p) & mask) == 0.
  struct EdgeDemand {
    std::uint8_t families = 0;
    std::uint8_t mask = 0;
  };
  const std::vector<EdgeDemand>& openDemands() const;
  // The packed side families of codes, as EdgeDemand compares them.
  static std::uint8_t packFamilies(const std::array<Feature, 5>& codes) {
    std::uint8_t p = 0;
    for (unsigned s = 0; s < 4; ++s) p = static_cast<std::uint8_t>(p | (featureFamily(codes[s]) << (2 * s)));
    return p;
  }

 private:
  void extendOpenCells(const Tile& tile) const;
  void rebuildOpenCells() const;
  EdgeDemand demandAt(Cell c) const;

  std::vector<TilePtr> tiles_;
  CellIndex index_;
  std::vector<std::array<std::int32_t, 4>> adjacency_;
  mutable std::vector<Cell> open_;
  mutable std::vector<EdgeDemand> demands_;
  mutable bool openDirty_ = false;
};

}  // namespace tessaland
