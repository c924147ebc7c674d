#pragma once
// A field or road the robot might grow: its board tiles (a tile with a bonus
// field stands in a field group twice), the empty cells it is open to (each
// once) and whose piece it holds.

#include <vector>

#include "core/model/Tile.h"
#include "core/robot/MeepleStatus.h"
#include "core/util/Cell.h"

namespace tessaland {

struct TileGroupAI {
  std::vector<const Tile*> tiles;
  std::vector<Cell> openings;
  MeepleStatus meepleStatus;

  // The number the groups are sorted by, greatest first.
  int weight() const { return static_cast<int>(tiles.size()) - static_cast<int>(openings.size()); }
};

}  // namespace tessaland
