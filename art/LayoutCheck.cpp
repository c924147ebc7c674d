/*
 * Compares a painted feature map with the tile row it was made from and returns the disagreements
 * as text; an empty list means that the checks passed. It tests the feature places, then the
 * quadrant places, then the samples along the edge. Kind and mask must both match, so a road
 * joined to the wrong sides fails although it is a road.
 */
#include "art/LayoutCheck.h"

#include <cmath>
#include <sstream>

namespace tessaland::art {

namespace {

MapKind kindOf(Feature code) {
  switch (featureFamily(code)) {
    case 1: return MapKind::Road;
    case 2: return MapKind::Field;
    case 3: return MapKind::Building;
    default: return MapKind::Farmland;
  }
}

// The label at p and at eight points on a circle around it, when all agree.
bool sameAround(const FeatureMap& map, Point p, MapLabel want, MapLabel* found) {
  // Step -1 tests p itself, and steps 0 to 7 go round the circle in turns of 45 degrees.
  for (int k = -1; k < 8; ++k) {
    int x = p.x, y = p.y;
    if (k >= 0) {
      x += static_cast<int>(std::lround(PLACE_CHECK_RADIUS * std::cos(k * PI / 4)));
      y += static_cast<int>(std::lround(PLACE_CHECK_RADIUS * std::sin(k * PI / 4)));
    }
    // A point off the map fails without setting `found`, which keeps the caller's default and is
    // described as "nothing mask 0".
    if (x < 0 || y < 0 || x >= FeatureMap::SIZE || y >= FeatureMap::SIZE) return false;
    const MapLabel l = map.at(x, y);
    if (!(l == want)) {
      *found = l;
      return false;
    }
  }
  return true;
}

std::string describe(MapLabel l) {
  // The order must follow the numbers of MapKind, since the kind is used as the index.
  static const char* kinds[] = {"nothing", "farmland", "road", "field", "building", "yard"};
  std::ostringstream s;
  s << kinds[static_cast<int>(l.kind)] << " mask " << static_cast<int>(l.mask);
  return s.str();
}

}  // namespace

unsigned expectedFarmQuadrants(const TileRow& row, int quadrant) {
  unsigned mask = 0;
  for (int q = 0; q < 4; ++q) {
    if (row.farms[static_cast<std::size_t>(q)] != row.farms[static_cast<std::size_t>(quadrant)]) continue;
    // Quadrant q reaches the edge on the sides q and q + 1 (its two halves).
    const bool open = !row.farmWalls[static_cast<std::size_t>(q)] || !row.farmWalls[static_cast<std::size_t>((q + 1) % 4)];
    // A quadrant walled on both sides gets no edge samples, so its bit cannot appear in a painted
    // mask. With farms 0, 0, 1, 1 quadrant 0 expects mask 3, or 2 when sides 0 and 1 are walls.
    if (open) mask |= 1u << q;
  }
  return mask;
}

std::vector<std::string> layoutProblems(const TileLayout& layout, const FeatureMap& map) {
  const TileRow& row = layout.row;
  std::vector<std::string> out;
  const std::string pic = "pic " + std::to_string(row.pic) + ": ";
  for (int s = 0; s < 5; ++s) {
    const auto& place = row.featLoc[static_cast<std::size_t>(s)];
    if (!place) continue;
    const Feature code = row.features[static_cast<std::size_t>(s)];
    const MapLabel want{kindOf(code), static_cast<std::uint8_t>(featureSides(row.features, s))};
    MapLabel found;
    if (!sameAround(map, *place, want, &found)) {
      out.push_back(pic + "place of side " + std::to_string(s) + " at (" + std::to_string(place->x) + "," +
                    std::to_string(place->y) + ") shows " + describe(found) + ", wants " + describe(want));
    }
  }
  for (int q = 0; q < 4; ++q) {
    const auto& place = row.quadLoc[static_cast<std::size_t>(q)];
    if (!place) continue;
    const MapLabel want{MapKind::Farmland, static_cast<std::uint8_t>(expectedFarmQuadrants(row, q))};
    MapLabel found;
    if (!sameAround(map, *place, want, &found)) {
      out.push_back(pic + "tractor place of quadrant " + std::to_string(q) + " shows " + describe(found) + ", wants " +
                    describe(want));
    }
  }
  for (const EdgeSample& e : farmEdgeSamples(row)) {
    const MapLabel want{MapKind::Farmland, static_cast<std::uint8_t>(expectedFarmQuadrants(row, e.quadrant))};
    const MapLabel found = map.at(e.x, e.y);
    if (!(found == want)) {
      out.push_back(pic + "edge at (" + std::to_string(e.x) + "," + std::to_string(e.y) + ") shows " + describe(found) +
                    ", wants " + describe(want));
      // One wrong patch can fail at many samples, so the first failure ends the loop and a tile
      // gets at most one edge line.
      break;
    }
  }
  return out;
}

}  // namespace tessaland::art
