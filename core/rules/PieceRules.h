#pragma once
// Which sides and quadrants of a tile being placed may still take a piece: a
// farmer only where its road, field, cloister or windmill holds no piece yet,
// a tractor only where its farm holds none.

#include <array>

#include "core/model/Board.h"

namespace tessaland {

struct FreePlaces {
  std::array<bool, 5> sides{};      // LEFT, TOP, RIGHT, BOTTOM, CENTER
  std::array<bool, 4> quadrants{};  // TOP_LEFT .. BOTTOM_LEFT
};

// The free sides and quadrants of a tile that already stands on the board.
// Marker slots and supplies are not looked at here.
FreePlaces freePlacesOf(const Board& board, Tile* tile);

// Whether a piece may go to that side (or quadrant) of the drawn tile
// (unturned, unplaced) turned by `rotation` on (x, y). -1 asks nothing there;
// when both are asked, either being free makes the request valid. The board
// itself is not changed.
bool canPlaceMeeple(const Board& board, const Tile& drawn, int x, int y, int rotation, int side,
                    int quadrant);

}  // namespace tessaland
