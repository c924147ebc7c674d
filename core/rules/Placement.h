#pragma once
// Where a tile may go and in which rotations. One set of rules serves the
// game server's request checks, the table's markers and the robot's search.

#include <array>
#include <vector>

#include "core/model/Board.h"
#include "core/model/MarkerPoint.h"
#include "core/model/Tile.h"

namespace tessaland {

using SideCodes = std::array<Feature, 5>;

// The side codes of a tile turned d more quarter turns clockwise.
SideCodes turnedCodes(const SideCodes& codes, int d);

// Whether side codes may touch the occupied edge neighbours of a cell. An
// empty cell with no neighbour at all passes; the cell itself is not looked at.
bool checkCompatibility(const Board& board, const SideCodes& codes, int x, int y);
inline bool checkCompatibility(const Board& board, const Tile& tile, int x, int y) {
  return checkCompatibility(board, tile.features, x, y);
}

// Every empty cell next to the board where some rotation of the tile fits,
// once, with the first fitting number of quarter turns counted from the
// tile's present rotation. Cells come ordered by that number, then by the
// board order of the tile they were found from, then above, left, right,
// below.
std::vector<MarkerPoint> getPlaceOptions(const Board& board, const Tile& tile);
// The same into a buffer the caller keeps, so that a game's turns allocate
// nothing for it.
void getPlaceOptions(const Board& board, const Tile& tile, std::vector<MarkerPoint>& out);

// Whether getPlaceOptions would list anything.
bool hasValidPlacement(const Board& board, const Tile& tile);

// The quarter turns (from the present rotation) that fit at the tile's own
// cell, leaving out turns that repeat an accepted set of side codes. Empty
// for a tile that is not on a cell.
std::vector<int> getRotateOptions(const Board& board, const Tile& tile);

// Whether the drawn tile (unturned, unplaced), turned by `rotation` quarter
// turns, may go to (x, y): a board cell, empty, next to an occupied cell, and
// joining every neighbour.
bool canPlace(const Board& board, const Tile& drawn, int x, int y, int rotation);

}  // namespace tessaland
