#pragma once
// What the layout search asks of a candidate layout: every piece place of the
// row lands on its own feature, and the farmland falls into exactly the farms
// the row names.

#include <string>
#include <vector>

#include "art/FeatureMap.h"
#include "art/TileLayout.h"

namespace tessaland::art {

// How far around a place the map must still show the same feature.
inline constexpr int PLACE_CHECK_RADIUS = 10;

// The quadrants, in the row's orientation, whose farmland the patch of
// quadrant q's farm reaches at the edge: the quadrants of that farm that have
// an open edge stretch.
unsigned expectedFarmQuadrants(const TileRow& row, int quadrant);

// Human-readable problems; empty when the layout is sound.
std::vector<std::string> layoutProblems(const TileLayout& layout, const FeatureMap& map);

}  // namespace tessaland::art
