#include "core/model/Board.h"

#include <algorithm>
#include <stdexcept>

namespace tessaland {

Board::Board(const std::vector<TilePtr>& tiles) {
  for (const auto& t : tiles) add(t);
}

void Board::add(TilePtr tile) {
  if (!tile || !tile->positioned()) throw std::invalid_argument("a board tile must stand on a cell");
  if (index_.find(tile->indexes) >= 0) {
    throw std::invalid_argument("cell " + std::to_string(tile->indexes.x) + "," +
                                std::to_string(tile->indexes.y) + " is taken");
  }
  const auto at = static_cast<std::int32_t>(tiles_.size());
  index_.put(tile->indexes, at);
  std::array<std::int32_t, 4> links{-1, -1, -1, -1};
  for (int s = 0; s < 4; ++s) {
    const std::int32_t n = index_.find(acrossSide(tile->indexes, s));
    if (n < 0) continue;
    links[static_cast<std::size_t>(s)] = n;
    adjacency_[static_cast<std::size_t>(n)][static_cast<std::size_t>((s + 2) % 4)] = at;
  }
  adjacency_.push_back(links);
  tiles_.push_back(std::move(tile));
  if (!openDirty_) extendOpenCells(*tiles_.back());
}

void Board::removeLast() {
  if (tiles_.empty()) return;
  index_.erase(tiles_.back()->indexes);
  for (int s = 0; s < 4; ++s) {
    const std::int32_t n = adjacency_.back()[static_cast<std::size_t>(s)];
    if (n >= 0) adjacency_[static_cast<std::size_t>(n)][static_cast<std::size_t>((s + 2) % 4)] = -1;
  }
  adjacency_.pop_back();
  tiles_.pop_back();
  openDirty_ = true;
}

void Board::clear() {
  tiles_.clear();
  index_.clear();
  adjacency_.clear();
  open_.clear();
  demands_.clear();
  openDirty_ = false;
}

Board::EdgeDemand Board::demandAt(Cell c) const {
  EdgeDemand d;
  // The neighbour across side s of the new tile, and the side of it that faces.
  for (int s = 0; s < 4; ++s) {
    const Tile* t = at(acrossSide(c, s));
    if (t == nullptr) continue;
    const int facing = (s + 2) % 4;
    d.families = static_cast<std::uint8_t>(
        d.families | (featureFamily(t->features[static_cast<std::size_t>(facing)]) << (2 * s)));
    d.mask = static_cast<std::uint8_t>(d.mask | (3u << (2 * s)));
  }
  return d;
}

// A new last tile: its own cell leaves the open list and its empty neighbours
// not yet listed join at the end, which is where a walk in board order would
// first meet them. Open cells next to the tile now demand its facing codes.
void Board::extendOpenCells(const Tile& tile) const {
  const Cell c = tile.indexes;
  auto it = std::find(open_.begin(), open_.end(), c);
  if (it != open_.end()) {
    demands_.erase(demands_.begin() + (it - open_.begin()));
    open_.erase(it);
  }
  for (Cell n : {upPos(c), leftPos(c), rightPos(c), downPos(c)}) {
    if (index_.find(n) >= 0) continue;
    auto known = std::find(open_.begin(), open_.end(), n);
    if (known == open_.end()) {
      open_.push_back(n);
      demands_.push_back(demandAt(n));
    } else {
      demands_[static_cast<std::size_t>(known - open_.begin())] = demandAt(n);
    }
  }
}

void Board::rebuildOpenCells() const {
  open_.clear();
  demands_.clear();
  for (const auto& t : tiles_) {
    const Cell c = t->indexes;
    for (Cell n : {upPos(c), leftPos(c), rightPos(c), downPos(c)}) {
      if (index_.find(n) >= 0) continue;
      if (std::find(open_.begin(), open_.end(), n) == open_.end()) open_.push_back(n);
    }
  }
  for (const Cell& n : open_) demands_.push_back(demandAt(n));
  openDirty_ = false;
}

const std::vector<Board::EdgeDemand>& Board::openDemands() const {
  if (openDirty_) rebuildOpenCells();
  return demands_;
}

const std::vector<Cell>& Board::openCells() const {
  if (openDirty_) rebuildOpenCells();
  return open_;
}

}  // namespace tessaland
