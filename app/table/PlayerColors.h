#pragma once
// The five player colours of the table. Their names prefix the pictures of
// each colour ("red_frame", "red_follower", "red_farmer", "red_field") and
// pick the look of a player panel.

#include <array>
#include <string>

#include "app/display/Color.h"

namespace tessaland {

struct PlayerColors {
  // In the order the table makes its field pictures.
  static constexpr std::array<const char*, 5> ALL{"red", "blue", "green", "yellow", "purple"};

  static bool isKnown(const std::string& colour);
  static std::string frame(const std::string& colour) { return colour + "_frame"; }
  static std::string follower(const std::string& colour) { return colour + "_follower"; }
  static std::string farmer(const std::string& colour) { return colour + "_farmer"; }
  static std::string field(const std::string& colour) { return colour + "_field"; }
  // The colour itself, as the pieces are painted; dark ink for an unknown name.
  static Color rgb(const std::string& colour);
  // The colour for words on light paper: yellow deepened to be read.
  static Color onPaper(const std::string& colour);
};

}  // namespace tessaland
