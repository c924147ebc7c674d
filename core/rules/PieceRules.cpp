#include "core/rules/PieceRules.h"

#include <cstdint>
#include <stdexcept>

#include "core/rules/RegionPieces.h"

namespace tessaland {

// A side is free when its region, traced through the tile, holds no meeple;
// a quadrant when its farm holds none. The board keeps the regions and farms,
// so only the pieces on it are looked at.
FreePlaces freePlacesOf(const Board& board, Tile* tile) {
  const std::int32_t at = board.indexAt(tile->indexes);
  if (at < 0 || board.tileAt(at) != tile) throw std::logic_error("the tile is not on the board");
  const TilePieces pieces = piecesAround(board, at);
  FreePlaces free;
  for (std::size_t s = 0; s < 5; ++s) free.sides[s] = tile->featureObjs[s].has_value() && !pieces.sides[s];
  for (std::size_t q = 0; q < 4; ++q) free.quadrants[q] = !pieces.quadrants[q];
  return free;
}

// The drawn tile as it would lie, asked about without laying it: the board
// is not copied.
bool canPlaceMeeple(const Board& board, const Tile& drawn, int x, int y, int rotation, int side,
                    int quadrant) {
  if (side > 4 || quadrant > 3) return false;
  if (x <= OFF_BOARD || y <= OFF_BOARD) return false;
  if (board.at(x, y) != nullptr) return false;
  TileRow row;
  row.pic = drawn.picID;
  row.features = drawn.features;
  row.farms = drawn.farms;
  row.farmWalls = drawn.farmWalls;
  Tile turned(row, drawn.id);
  turned.rotate(rotation, false);
  const TilePieces pieces = piecesIfLaid(board, turned, Cell{x, y});
  // A farmer on the centre has a region of its own, and the tile no piece.
  FreePlaces free;
  for (std::size_t s = 0; s < 5; ++s) free.sides[s] = turned.featureObjs[s].has_value() && !pieces.sides[s];
  for (std::size_t q = 0; q < 4; ++q) free.quadrants[q] = !pieces.quadrants[q];
  if (side > -1 && free.sides[static_cast<std::size_t>(side)]) return true;
  if (quadrant > -1 && free.quadrants[static_cast<std::size_t>(quadrant)]) return true;
  return false;
}

}  // namespace tessaland
