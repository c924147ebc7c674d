#pragma once
// A candidate place: a board cell and a number of clockwise quarter turns.

namespace tessaland {

struct MarkerPoint {
  int x = 0;
  int y = 0;
  int rotation = 0;
  MarkerPoint clonePoint() const { return *this; }
  bool operator==(const MarkerPoint&) const = default;
};

}  // namespace tessaland
