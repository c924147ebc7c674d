#pragma once
// Pixel positions in a tile picture and the slots of the catalogue that hold
// them.

#include <optional>

namespace tessaland {

inline constexpr int TILE_SIZE = 512;
inline constexpr int TILES_PADDING = 10;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// A place for a piece: a point in the picture, or empty where none is offered.
using MarkerSlot = std::optional<Point>;

// One clockwise quarter turn of a picture point about the tile's centre:
// (x, y) becomes (512 - y, x). The drawn tile turns its markers with this too.
constexpr Point turnPointClockwise(Point p) {
  const int half = TILE_SIZE / 2;
  const int dx = p.x - half;
  const int dy = p.y - half;
  return Point{half - dy, half + dx};
}

}  // namespace tessaland
