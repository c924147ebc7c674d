#include "core/robot/AIHelper.h"

#include <algorithm>

#include "core/rules/Placement.h"

namespace tessaland {

namespace {

// Both kinds of farmer place search: the first farmer place whose code is
// one of `direct`, else the side whose code is `facing` and that faces a
// tile of the group (left, right, up, down).
int meeplePlaceRegion(const std::vector<const Tile*>& groupTiles, const MarkerPointAI& option,
                      Feature direct1, Feature direct2, Feature facing) {
  if (!option.tile) return -1;
  const Tile& dealt = *option.tile;
  const int turns = ((option.rotation % 4) + 4) % 4;
  const SideCodes codes = turnedCodes(dealt.features, turns);
  for (int k = 0; k < 5; ++k) {
    // Slot k of the turned tile came from slot k - turns of the dealt one;
    // the centre stays.
    const int from = k == 4 ? 4 : (k - turns + 4) % 4;
    const auto code = codes[static_cast<std::size_t>(k)];
    if (dealt.featureMarkerOverrides[static_cast<std::size_t>(from)] && (code == direct1 || code == direct2)) {
      return k;
    }
  }
  if (groupTiles.empty()) return -1;
  const Cell at{option.x, option.y};
  constexpr std::array<int, 4> SIDES = {0, 2, 1, 3};  // left, right, up, down
  for (int side : SIDES) {
    const Cell n = acrossSide(at, side);
    const bool inGroup = std::any_of(groupTiles.begin(), groupTiles.end(),
                                     [n](const Tile* t) { return t->indexes == n; });
    if (inGroup && codes[static_cast<std::size_t>(side)] == facing) return side;
  }
  return -1;
}

}  // namespace

int AIHelper::getGameStage(std::size_t boardTiles, std::size_t bagTiles) {
  const std::size_t total = boardTiles + bagTiles;
  if (total == 0) return BEGIN;
  // round(100 * board / total), halves up, in whole numbers.
  const std::size_t share = (200 * boardTiles + total) / (2 * total);
  if (share < 25) return BEGIN;
  if (share < 75) return MIDDLE;
  return END;
}

int AIHelper::getTileCityOpenValue(const Tile& tile) {
  int caps = 0;
  int fields = 0;
  for (Feature f : tile.features) {
    if (f == Feature::FC) ++caps;
    if (f == Feature::F || f == Feature::FM) ++fields;
  }
  if (caps > 0) return 1;
  return fields > 2 ? 2 - fields : 0;
}

int AIHelper::getNextSide(int r, const std::array<Feature, 5>& features) {
  for (int s = 0; s < 4; ++s) {
    if (s != r && features[static_cast<std::size_t>(s)] == Feature::R) return s;
  }
  return -1;
}

int AIHelper::getNextSide(int r, const Tile& tile) { return getNextSide(r, tile.features); }

bool AIHelper::openingsMatchMarker(const std::vector<Cell>& cells, const MarkerPointAI& option) {
  return std::any_of(cells.begin(), cells.end(),
                     [&option](const Cell& c) { return c.x == option.x && c.y == option.y; });
}

bool AIHelper::pathHasOpening(const std::vector<TileGroupAI>& groups, const std::vector<Cell>& cells) {
  return std::any_of(groups.begin(), groups.end(), [&cells](const TileGroupAI& g) {
    if (g.openings.size() != cells.size()) return false;
    return std::all_of(g.openings.begin(), g.openings.end(), [&cells](const Cell& o) {
      return std::find(cells.begin(), cells.end(), o) != cells.end();
    });
  });
}

int AIHelper::getMeeplePlaceRegion(const std::vector<const Tile*>& groupTiles, const MarkerPointAI& option) {
  return meeplePlaceRegion(groupTiles, option, Feature::F, Feature::FM, Feature::FC);
}

int AIHelper::getMeeplePlaceRegionRoad(const std::vector<const Tile*>& groupTiles,
                                       const MarkerPointAI& option) {
  return meeplePlaceRegion(groupTiles, option, Feature::R, Feature::R, Feature::RE);
}

}  // namespace tessaland
