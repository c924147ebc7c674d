#pragma once
// How a farm leaves a tile: for each quadrant, the two sides it may cross, in
// the order farms are walked, and the quadrant of the neighbour it arrives
// in. A side with a farm wall is not crossed.

#include <array>

#include "core/model/Region.h"

namespace tessaland {

struct FarmCrossing {
  int side;
  int into;
};

inline constexpr std::array<std::array<FarmCrossing, 2>, 4> FARM_CROSSINGS = {{
    {{{Region::LEFT, Quadrant::TOP_RIGHT}, {Region::TOP, Quadrant::BOTTOM_LEFT}}},      // TOP_LEFT
    {{{Region::RIGHT, Quadrant::TOP_LEFT}, {Region::TOP, Quadrant::BOTTOM_RIGHT}}},     // TOP_RIGHT
    {{{Region::RIGHT, Quadrant::BOTTOM_LEFT}, {Region::BOTTOM, Quadrant::TOP_RIGHT}}},  // BOTTOM_RIGHT
    {{{Region::LEFT, Quadrant::BOTTOM_RIGHT}, {Region::BOTTOM, Quadrant::TOP_LEFT}}},   // BOTTOM_LEFT
}};

}  // namespace tessaland
