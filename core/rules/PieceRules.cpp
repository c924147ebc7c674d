#include "rules/PieceRules.h"

#include "rules/QuadCalc.h"
#include "rules/RegionCalc.h"

namespace tessaland {

FreePlaces freePlacesOf(const Board& board, Tile* tile) {
  FreePlaces free;
  RegionCalc regions;
  for (int s = 0; s < 5; ++s) {
    regions.traverseRegion(board, tile, s);
    free.sides[static_cast<std::size_t>(s)] =
        tile->featureObjs[static_cast<std::size_t>(s)].has_value() &&
        regions.meepleList(tile->indexes, s).empty();
  }
  QuadCalc farms;
  for (int q = 0; q < 4; ++q) {
    farms.traverseQuadrant(board, tile, q);
    free.quadrants[static_cast<std::size_t>(q)] = farms.getMeepleList(tile->indexes, q).empty();
  }
  return free;
}

bool canPlaceMeeple(const Board& board, const Tile& drawn, int x, int y, int rotation, int side,
                    int quadrant) {
  if (side > 4 || quadrant > 3) return false;
  TilePtr copy = drawn.clone();
  copy->removeModelMeeple();
  copy->rotate(rotation, false);
  copy->position(x, y);
  if (!copy->positioned()) return false;
  Board trial = board;
  if (trial.at(x, y) != nullptr) return false;
  trial.add(copy);
  const FreePlaces free = freePlacesOf(trial, copy.get());
  if (side > -1 && free.sides[static_cast<std::size_t>(side)]) return true;
  if (quadrant > -1 && free.quadrants[static_cast<std::size_t>(quadrant)]) return true;
  return false;
}

}  // namespace tessaland
