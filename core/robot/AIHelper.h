#pragma once
// Stateless helpers of the robot's search: the stage of the game, how open a
// tile's fields are, where a road goes on through a tile, where to put a
// farmer when growing a field or a road, and tests on group openings.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "core/model/Tile.h"
#include "core/robot/MarkerPointAI.h"
#include "core/robot/TileGroupAI.h"
#include "core/util/Cell.h"

namespace tessaland {

// Field codes ("F", "FM", "FC") and road codes ("R", "RE") as the robot tests them.
inline bool isFieldCode(Feature f) { return featureFamily(f) == featureFamily(Feature::F); }
inline bool isRoadCode(Feature f) { return featureFamily(f) == featureFamily(Feature::R); }
template <class Pred>
bool anyCode(const std::array<Feature, 5>& codes, Pred pred) {
  return std::any_of(codes.begin(), codes.end(), pred);
}

class AIHelper {
 public:
  static constexpr int BEGIN = 0;
  static constexpr int MIDDLE = 1;
  static constexpr int END = 2;

  AIHelper() = delete;

  // From the share of placed tiles in percent, rounded half up: below 25
  // BEGIN, below 75 MIDDLE, else END.
  static int getGameStage(std::size_t boardTiles, std::size_t bagTiles);

  // 1 for a tile with a field cap; otherwise 0 for up to two field sides and
  // 2 - n for n above two. Added to the openings a field group may have.
  static int getTileCityOpenValue(const Tile& tile);

  // The first side 0..3 other than r whose code is exactly "R", or -1; a
  // road end never leads on.
  static int getNextSide(int r, const Tile& tile);
  static int getNextSide(int r, const std::array<Feature, 5>& features);

  // Whether the option's cell is one of the cells.
  static bool openingsMatchMarker(const std::vector<Cell>& cells, const MarkerPointAI& option);

  // Whether some group is open to exactly these cells, in any order.
  static bool pathHasOpening(const std::vector<TileGroupAI>& groups, const std::vector<Cell>& cells);

  // The region of the option's tile, as placed, for a farmer that grows a
  // field group: the first farmer place on a field or bonus field side (or
  // centre), else the field cap facing a tile of the group, else -1.
  static int getMeeplePlaceRegion(const std::vector<const Tile*>& groupTiles, const MarkerPointAI& option);
  // The same for a road group, with roads and road ends.
  static int getMeeplePlaceRegionRoad(const std::vector<const Tile*>& groupTiles,
                                      const MarkerPointAI& option);
};

}  // namespace tessaland
