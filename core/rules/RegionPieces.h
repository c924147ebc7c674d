#pragma once
// Which of a tile's roads, fields, cloister or windmill and farms hold a
// piece, from the regions the board keeps: what tracing each of them would
// collect, without the traces.

#include <array>
#include <cstdint>

#include "core/model/Board.h"

namespace tessaland {

struct TilePieces {
  std::array<bool, 5> sides{};      // a farmer stands in the region through the side (or on the centre)
  std::array<bool, 4> quadrants{};  // a tractor stands on the farm of the quadrant
};

// For the tile at board position `at`. Pieces are looked up on the tiles
// each time, as they come and go without the board.
TilePieces piecesAround(const Board& board, std::int32_t at);

// The same for a tile (carrying no piece) as if it were laid on the empty
// cell c, without laying it: its regions and farms would be its own groups
// of sides and quadrants joined with those of the board across its edges.
TilePieces piecesIfLaid(const Board& board, const Tile& tile, Cell c);

// Whether a road, field, cloister or windmill of the tile is finished and
// holds a piece: only then does the end of its turn award anything for the
// tile's own regions.
bool finishedRegionHoldsPiece(const Board& board, std::int32_t at);

}  // namespace tessaland
