#pragma once
// The badge that shows the points of a scored feature: a prize rosette of
// golden pleats around a red disc, with room in the disc for the number,
// which the table writes over it.

#include "art/Canvas.h"

namespace tessaland::art {

inline constexpr int POINTS_BADGE_SIZE = 300;
// Radius of the red disc, as a share of the picture's side.
inline constexpr double POINTS_BADGE_DISC = 0.30;

Canvas paintPointsBadge(int size);

}  // namespace tessaland::art
