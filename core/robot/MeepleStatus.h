#pragma once
// Whose piece a field or road group of the robot's search holds. Whoever
// sets it last decides.

namespace tessaland {

struct MeepleStatus {
  static constexpr int MEEPLE_NONE = 0;    // no piece met
  static constexpr int MEEPLE_MINE = 1;    // a piece of the robot
  static constexpr int MEEPLE_OTHERS = 2;  // a piece of another player

  int status = MEEPLE_NONE;
  bool operator==(const MeepleStatus&) const = default;
};

}  // namespace tessaland
