#include "session/TileBag.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "model/TileCatalogue.h"

namespace tessaland {

std::vector<int> scaledTileCounts(int numTiles) {
  if (numTiles < TILE_KINDS) return {};
  const auto& rows = tilesInit();
  std::vector<int> counts(TILE_KINDS);
  // Remainders in units of 1/TOTAL_TILES, so the comparison is exact.
  std::vector<long> remainder(TILE_KINDS);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const long scaled = static_cast<long>(rows[k].count) * numTiles;
    counts[k] = std::max(1, static_cast<int>(scaled / TOTAL_TILES));
    remainder[k] = scaled - static_cast<long>(counts[k]) * TOTAL_TILES;
  }
  std::vector<std::size_t> order(TILE_KINDS);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
  int sum = std::accumulate(counts.begin(), counts.end(), 0);
  // Short: the largest remainders get one more. Over (the kinds raised to
  // one copy took more than their share): the smallest remainders give one
  // back, never below one copy.
  for (std::size_t i = 0; sum < numTiles; i = (i + 1) % order.size()) {
    ++counts[order[i]];
    ++sum;
  }
  for (std::size_t i = order.size(); sum > numTiles;) {
    i = i == 0 ? order.size() - 1 : i - 1;
    if (counts[order[i]] > 1) {
      --counts[order[i]];
      --sum;
    }
  }
  return counts;
}

}  // namespace tessaland
