#include "rules/Placement.h"

#include <algorithm>

namespace tessaland {

SideCodes turnedCodes(const SideCodes& codes, int d) {
  d = ((d % 4) + 4) % 4;
  SideCodes out = codes;
  for (std::size_t i = 0; i < 4; ++i) out[(i + static_cast<std::size_t>(d)) % 4] = codes[i];
  return out;
}

bool checkCompatibility(const Board& board, const SideCodes& codes, int x, int y) {
  // Above, left, right, below; the first failing edge decides.
  if (const Tile* t = board.at(x, y - 1); t && !featuresBindCodes(t->features[3], codes[1])) return false;
  if (const Tile* t = board.at(x - 1, y); t && !featuresBindCodes(t->features[2], codes[0])) return false;
  if (const Tile* t = board.at(x + 1, y); t && !featuresBindCodes(t->features[0], codes[2])) return false;
  if (const Tile* t = board.at(x, y + 1); t && !featuresBindCodes(t->features[1], codes[3])) return false;
  return true;
}

// Walking every board tile's four neighbours in board order finds the empty
// cells in exactly the order the board keeps them in openCells(), so the walk
// runs over that list instead.
std::vector<MarkerPoint> getPlaceOptions(const Board& board, const Tile& tile) {
  std::vector<MarkerPoint> options;
  const auto& open = board.openCells();
  std::vector<bool> listed(open.size(), false);
  for (int r = 0; r < 4; ++r) {
    const SideCodes codes = turnedCodes(tile.features, r);
    for (std::size_t i = 0; i < open.size(); ++i) {
      if (listed[i]) continue;
      if (checkCompatibility(board, codes, open[i].x, open[i].y)) {
        listed[i] = true;
        options.push_back(MarkerPoint{open[i].x, open[i].y, r});
      }
    }
  }
  return options;
}

bool hasValidPlacement(const Board& board, const Tile& tile) {
  const auto& open = board.openCells();
  for (int r = 0; r < 4; ++r) {
    const SideCodes codes = turnedCodes(tile.features, r);
    for (const Cell& c : open) {
      if (checkCompatibility(board, codes, c.x, c.y)) return true;
    }
  }
  return false;
}

std::vector<int> getRotateOptions(const Board& board, const Tile& tile) {
  std::vector<int> options;
  if (!tile.positioned()) return options;
  std::vector<SideCodes> accepted;
  for (int r = 0; r < 4; ++r) {
    const SideCodes codes = turnedCodes(tile.features, r);
    if (std::find(accepted.begin(), accepted.end(), codes) != accepted.end()) continue;
    if (checkCompatibility(board, codes, tile.indexes.x, tile.indexes.y)) {
      accepted.push_back(codes);
      options.push_back(r);
    }
  }
  return options;
}

bool canPlace(const Board& board, const Tile& drawn, int x, int y, int rotation) {
  if (x == OFF_BOARD || y == OFF_BOARD) return false;
  if (board.at(x, y) != nullptr) return false;
  const bool touches = board.at(x, y - 1) || board.at(x - 1, y) || board.at(x + 1, y) ||
                       board.at(x, y + 1);
  if (!touches) return false;
  return checkCompatibility(board, turnedCodes(drawn.features, rotation), x, y);
}

}  // namespace tessaland
