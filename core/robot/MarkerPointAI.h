#pragma once
// One candidate move of the robot: a cell, the quarter turns from the dealt
// tile's orientation, the dealt tile itself and, at most one of them, a
// farmer's region or a tractor's quadrant on the tile as placed.

#include <utility>

#include "core/model/MarkerPoint.h"
#include "core/model/Tile.h"

namespace tessaland {

struct MarkerPointAI : MarkerPoint {
  TilePtr tile;       // the dealt tile in its dealt orientation
  int region = -1;    // 0..4 for a farmer, else -1
  int quadrant = -1;  // 0..3 for a tractor, else -1

  MarkerPointAI() = default;
  MarkerPointAI(int cellX, int cellY, int turns, TilePtr dealt, int onRegion = -1, int onQuadrant = -1)
      : MarkerPoint{cellX, cellY, turns}, tile(std::move(dealt)), region(onRegion), quadrant(onQuadrant) {}

  // The same cell, turn and tile, without a piece.
  MarkerPointAI clonePoint() const { return MarkerPointAI(x, y, rotation, tile); }
  bool hasPiece() const { return region > -1 || quadrant > -1; }
};

}  // namespace tessaland
