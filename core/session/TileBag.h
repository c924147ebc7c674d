#pragma once
// The copies of each catalogue kind in a game of another size than the
// catalogue's 82 tiles: the catalogue's copies scaled to the count, every
// kind at least once, rounded by largest remainder (ties in catalogue order).

#include <vector>

namespace tessaland {

// Copies per catalogue row, summing to numTiles; empty when numTiles is
// fewer than the kinds (no bag can hold every kind).
std::vector<int> scaledTileCounts(int numTiles);

}  // namespace tessaland
