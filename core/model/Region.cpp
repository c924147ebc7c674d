/*
 * Turns side and quadrant numbers into text and back through two tables indexed by the number
 * itself, so the order of the entries must match the constants in the header.
 */
#include "core/model/Region.h"

namespace tessaland {

namespace {
constexpr std::array<const char*, 5> REGION_NAMES = {"LEFT", "TOP", "RIGHT", "BOTTOM", "CENTER"};
constexpr std::array<const char*, 4> QUADRANT_NAMES = {"TOP_LEFT", "TOP_RIGHT", "BOTTOM_RIGHT",
                                                       "BOTTOM_LEFT"};
}  // namespace

std::string Region::name(int region) {
  if (region < 0 || region > 4) return "";
  return REGION_NAMES[static_cast<std::size_t>(region)];
}

// Compares exactly, letter case included: "CENTER" gives 4, "center" gives -1.
int Region::fromName(const std::string& n) {
  for (int i = 0; i < 5; ++i) {
    if (n == REGION_NAMES[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

std::string Quadrant::name(int quadrant) {
  if (quadrant < 0 || quadrant > 3) return "";
  return QUADRANT_NAMES[static_cast<std::size_t>(quadrant)];
}

int Quadrant::fromName(const std::string& n) {
  for (int i = 0; i < 4; ++i) {
    if (n == QUADRANT_NAMES[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

}  // namespace tessaland
