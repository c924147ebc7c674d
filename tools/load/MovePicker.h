#pragma once
// Random legal moves for scripted clients: a placement chosen uniformly
// among every cell and rotation where the drawn tile fits, then a piece
// chosen uniformly among the places the rules leave free (and the supply
// allows) or none at all. The rules are the core's, so a move picked here
// is one the server accepts.

#include <optional>
#include <vector>

#include "core/model/Board.h"
#include "core/model/Tile.h"
#include "core/session/commands/GameCommands.h"
#include "core/util/Random.h"

namespace tessaland::load {

struct Placement {
  int x = 0;
  int y = 0;
  int rotation = 0;
  bool operator==(const Placement&) const = default;
};

// A side (region 0..4) or a quadrant (0..3) for a piece; the other is -1.
struct PiecePlace {
  int region = -1;
  int quadrant = -1;
  bool operator==(const PiecePlace&) const = default;
};

// Every open cell and rotation (0..3, from the drawn tile's catalogue row)
// where the drawn tile, unturned and unplaced, may go.
std::vector<Placement> legalPlacements(const Board& board, const Tile& drawn);

// The places a piece may take on the drawn tile laid at `at`: a farmer's
// side while farmers are left, a tractor's quadrant while tractors are left
// and the tile has a marker for it there (without one the server would lay
// the tile bare).
std::vector<PiecePlace> legalPieces(const Board& board, const Tile& drawn, const Placement& at, int farmers,
                                    int tractors);

// A uniform legal placement and a uniform choice among its pieces and none;
// nothing when the tile fits nowhere.
std::optional<protocol::PlaceTileRequest> pickMove(const Board& board, const Tile& drawn, int farmers,
                                                   int tractors, Random& random);

}  // namespace tessaland::load
