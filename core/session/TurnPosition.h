#pragma once
// The turn in play as its player sees it: enough to check a move and to work
// out what it would score. The local game server fills it from its own
// state; an online table from the game's commands, which carry the same
// board and supplies but not the bag's contents.

#include <optional>
#include <vector>

#include "core/model/Tile.h"
#include "core/session/commands/PlayerRecord.h"

namespace tessaland {

struct TurnPosition {
  // The tiles laid, in placement order, with the pieces on them; the turn's
  // tile is not among them.
  std::vector<TilePtr> board;
  // Every seat in seat order (ties are awarded in that order), with the
  // pieces each has left.
  std::vector<PlayerRecord> seats;
  // Whose turn it is, and the tile drawn for it as drawn (unturned, off the
  // board); no tile when no turn is open.
  int playerID = 0;
  TilePtr tile;
  // Tiles left in the bag after this turn's draw.
  int tilesLeft = 0;
  // The bag itself, where it is known: then the game also ends after a move
  // that leaves none of its tiles a place.
  std::optional<std::vector<TilePtr>> bag;
};

}  // namespace tessaland
