#pragma once
// The tiles on the table, in placement order (the start tile first), with a
// cell index so that lookups do not scan the list, and the open cells next to
// the board in the order a walk over the list would find them.

#include <vector>

#include "model/CellIndex.h"
#include "model/Tile.h"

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

  Tile* at(int x, int y) const;
  Tile* at(Cell c) const { return at(c.x, c.y); }
  bool occupied(Cell c) const { return at(c) != nullptr; }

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

 private:
  void extendOpenCells(const Tile& tile) const;
  void rebuildOpenCells() const;

  std::vector<TilePtr> tiles_;
  CellIndex index_;
  mutable std::vector<Cell> open_;
  mutable bool openDirty_ = false;
};

}  // namespace tessaland
