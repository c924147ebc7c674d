#pragma once
// A piece on the board: a farmer on a side or centre, or a tractor on a
// quadrant.

#include <memory>

#include "core/model/serialization/MeepleRaw.h"

namespace tessaland {

class Tile;

struct Meeple {
  int playerID = 0;
  Tile* parentTile = nullptr;  // the tile it stands on; the tile owns the meeple
  int regionOnTile = -1;       // side or centre of a farmer
  int quadrantOnTile = -1;     // quadrant of a tractor

  Meeple() = default;
  Meeple(int player, Tile* tile, int region, int quadrant)
      : playerID(player), parentTile(tile), regionOnTile(region), quadrantOnTile(quadrant) {}

  bool isFarmer() const { return regionOnTile > -1; }
  bool isTractor() const { return quadrantOnTile > -1; }

  // The travelling record; cell (-999, -999) and picture -1 off the board.
  MeepleRaw getRaw() const;
};

using MeeplePtr = std::shared_ptr<Meeple>;

}  // namespace tessaland
