#include "model/Board.h"

#include <algorithm>
#include <stdexcept>

namespace tessaland {

Board::Board(const std::vector<TilePtr>& tiles) {
  for (const auto& t : tiles) add(t);
}

Tile* Board::at(int x, int y) const {
  const std::int32_t i = index_.find(Cell{x, y});
  return i < 0 ? nullptr : tiles_[static_cast<std::size_t>(i)].get();
}

void Board::add(TilePtr tile) {
  if (!tile || !tile->positioned()) throw std::invalid_argument("a board tile must stand on a cell");
  if (index_.find(tile->indexes) >= 0) {
    throw std::invalid_argument("cell " + std::to_string(tile->indexes.x) + "," +
                                std::to_string(tile->indexes.y) + " is taken");
  }
  index_.put(tile->indexes, static_cast<std::int32_t>(tiles_.size()));
  tiles_.push_back(std::move(tile));
  if (!openDirty_) extendOpenCells(*tiles_.back());
}

void Board::removeLast() {
  if (tiles_.empty()) return;
  index_.erase(tiles_.back()->indexes);
  tiles_.pop_back();
  openDirty_ = true;
}

void Board::clear() {
  tiles_.clear();
  index_.clear();
  open_.clear();
  openDirty_ = false;
}

// A new last tile: its own cell leaves the open list and its empty neighbours
// not yet listed join at the end, which is where a walk in board order would
// first meet them.
void Board::extendOpenCells(const Tile& tile) const {
  const Cell c = tile.indexes;
  auto it = std::find(open_.begin(), open_.end(), c);
  if (it != open_.end()) open_.erase(it);
  for (Cell n : {upPos(c), leftPos(c), rightPos(c), downPos(c)}) {
    if (index_.find(n) >= 0) continue;
    if (std::find(open_.begin(), open_.end(), n) == open_.end()) open_.push_back(n);
  }
}

void Board::rebuildOpenCells() const {
  open_.clear();
  for (const auto& t : tiles_) {
    const Cell c = t->indexes;
    for (Cell n : {upPos(c), leftPos(c), rightPos(c), downPos(c)}) {
      if (index_.find(n) >= 0) continue;
      if (std::find(open_.begin(), open_.end(), n) == open_.end()) open_.push_back(n);
    }
  }
  openDirty_ = false;
}

const std::vector<Cell>& Board::openCells() const {
  if (openDirty_) rebuildOpenCells();
  return open_;
}

}  // namespace tessaland
