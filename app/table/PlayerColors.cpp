/*
 * Maps colour names to paint values by exact, case-sensitive match; onPaper replaces yellow alone
 * and leaves every other name to rgb.
 */
#include "app/table/PlayerColors.h"

#include <algorithm>

namespace tessaland {

bool PlayerColors::isKnown(const std::string& colour) {
  return std::any_of(ALL.begin(), ALL.end(), [&](const char* c) { return colour == c; });
}

Color PlayerColors::rgb(const std::string& colour) {
  if (colour == "red") return Color::rgb(0xD2402F);
  if (colour == "blue") return Color::rgb(0x3A6FD0);
  if (colour == "green") return Color::rgb(0x3E9E3A);
  if (colour == "yellow") return Color::rgb(0xF2C526);
  if (colour == "purple") return Color::rgb(0x8D4AB8);
  // Also reached by names in another letter case, such as "Red".
  return Color::rgb(0x4A2E14);
}

Color PlayerColors::onPaper(const std::string& colour) {
  if (colour == "yellow") return Color::rgb(0xB8860B);
  return rgb(colour);
}

}  // namespace tessaland
