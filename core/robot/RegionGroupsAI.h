#pragma once
// The fields and roads the robot may grow, found on the board before its
// move: each with its tiles, the empty cells it is open to and whose piece
// it holds. Both lists leave out groups that hold another player's piece and
// come sorted by tiles minus openings, greatest first; equal weights keep
// the order the groups were found in (from the tile placed last to the
// first).

#include <vector>

#include "core/model/Board.h"
#include "core/model/Tile.h"
#include "core/robot/TileGroupAI.h"

namespace tessaland {

class RegionGroupsAI {
 public:
  RegionGroupsAI() = delete;

  // Field groups with no more openings than the stage allows (3, 2, 1 from
  // BEGIN to END) plus the dealt tile's open value.
  static std::vector<TileGroupAI> getCityRegions(const Board& board, int robotID, const Tile& dealt, int gameStage);

  // Road groups walked from a road side open to an empty cell to the road's
  // other end; a road found from both ends is kept once.
  static std::vector<TileGroupAI> getRoadRegions(const Board& board, int robotID);
};

}  // namespace tessaland
