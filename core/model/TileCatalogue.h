#pragma once
// The fixed tile catalogue: the 35 kinds, in rotation 0, with their copies.

#include <array>
#include <vector>

#include "core/model/Feature.h"
#include "core/model/Point.h"

namespace tessaland {

struct TileRow {
  int pic = 0;
  int count = 0;
  std::array<Feature, 5> features{};   // LEFT, TOP, RIGHT, BOTTOM, CENTER
  std::array<int, 4> farms{};          // per quadrant, clockwise from top left
  std::array<bool, 4> farmWalls{};     // per side: no farm crosses it
  std::array<MarkerSlot, 4> quadLoc{};  // tractor places
  std::array<MarkerSlot, 5> featLoc{};  // farmer places
};

inline constexpr int TILE_KINDS = 35;
inline constexpr int TOTAL_TILES = 82;
inline constexpr int MAX_PLAYERS = 5;
inline constexpr std::array<int, 2> CLOISTER_PIC_ID = {10, 11};
inline constexpr std::array<int, 2> WINDMILL_PIC_ID = {12, 35};

// TILES_INIT: the row of picture p is at index p - 1.
const std::array<TileRow, TILE_KINDS>& tilesInit();

// The row of a picture, or nullptr when pic is outside 1..35.
const TileRow* tileRowForPic(int pic);

bool isCloisterPic(int pic);
bool isWindmillPic(int pic);

}  // namespace tessaland
