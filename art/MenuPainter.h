#pragma once
// The large pictures: the endless ground under the board, the farm landscape
// behind the menu screens and the game's name in painted letters.

#include "art/Canvas.h"

namespace tessaland::art {

inline constexpr int GROUND_SIZE = 2048;
inline constexpr int SCREEN_W = 1280, SCREEN_H = 800;
inline constexpr int LOGO_W = 920, LOGO_H = 300;

// Seamless in both directions: its right edge continues into its left edge,
// its bottom into its top.
Canvas paintGround();
// The farm at harvest time; with the name painted in when `withLogo`.
Canvas paintLandscape(bool withLogo);
Canvas paintLogo();

}  // namespace tessaland::art
