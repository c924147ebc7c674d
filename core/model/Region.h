#pragma once
// Side indexes of a tile and the tests on them.

#include <array>
#include <string>

#include "core/model/Feature.h"

namespace tessaland {

struct Region {
  static constexpr int LEFT = 0;
  static constexpr int TOP = 1;
  static constexpr int RIGHT = 2;
  static constexpr int BOTTOM = 3;
  static constexpr int CENTER = 4;
  static constexpr std::array<int, 5> values = {0, 1, 2, 3, 4};
  static constexpr std::array<int, 4> sidevalues = {0, 1, 2, 3};

  // "LEFT" .. "CENTER"; empty for any other number.
  static std::string name(int region);
  // -1 for an unknown name.
  static int fromName(const std::string& name);
  // The side across the edge: LEFT <-> RIGHT, TOP <-> BOTTOM; CENTER stays.
  static constexpr int opposite(int side) { return side == CENTER ? CENTER : (side + 2) % 4; }
  // Whether a side touches a quadrant (the centre touches none).
  static constexpr bool isAdjacentTo(int region, int quadrant) {
    switch (region) {
      case LEFT: return quadrant == 0 || quadrant == 3;
      case TOP: return quadrant == 0 || quadrant == 1;
      case RIGHT: return quadrant == 1 || quadrant == 2;
      case BOTTOM: return quadrant == 2 || quadrant == 3;
      default: return false;
    }
  }
  static bool featuresBind(Feature a, Feature b) { return featuresBindCodes(a, b); }
  static int completionMultiplierForFeature(Feature code) { return completionMultiplier(code); }
};

struct Quadrant {
  static constexpr int TOP_LEFT = 0;
  static constexpr int TOP_RIGHT = 1;
  static constexpr int BOTTOM_RIGHT = 2;
  static constexpr int BOTTOM_LEFT = 3;
  static constexpr std::array<int, 4> values = {0, 1, 2, 3};

  // "TOP_LEFT" .. "BOTTOM_LEFT"; empty for any other number.
  static std::string name(int quadrant);
  static int fromName(const std::string& name);
  static constexpr bool isAdjacentTo(int quadrant, int region) {
    return Region::isAdjacentTo(region, quadrant);
  }
};

}  // namespace tessaland
