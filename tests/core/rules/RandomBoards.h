// Boards grown at random for tests that compare a fast path with a literal
// reading of the rules: tiles of random kinds on random places where they fit.
#pragma once

#include <cstddef>

#include "core/model/Board.h"
#include "core/model/Tile.h"
#include "core/model/TileCatalogue.h"
#include "core/rules/Placement.h"
#include "core/util/Random.h"

namespace tessaland::test {

inline int below(SeededRandom& rng, int n) { return static_cast<int>(rng.next() * n); }

// A board holding one tile of a random kind at (0, 0).
inline Board startedBoard(SeededRandom& rng) {
  Board board;
  auto start = Tile::fromPic(1 + below(rng, TILE_KINDS), 1);
  start->position(0, 0);
  board.add(start);
  return board;
}

// A tile of a random kind on a random place of the board, turned to fit; null
// when the kind fits nowhere.
inline TilePtr layRandomTile(SeededRandom& rng, Board& board, int id) {
  auto tile = Tile::fromPic(1 + below(rng, TILE_KINDS), id);
  const auto options = getPlaceOptions(board, *tile);
  if (options.empty()) return nullptr;
  const MarkerPoint at = options[static_cast<std::size_t>(below(rng, static_cast<int>(options.size())))];
  tile->rotate(at.rotation, false);
  tile->position(at.x, at.y);
  board.add(tile);
  return tile;
}

}  // namespace tessaland::test
