#include "core/rules/Placement.h"

#include <algorithm>
#include <cstdint>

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

namespace {

std::array<std::uint8_t, 4> packedTurns(const Tile& tile) {
  std::array<std::uint8_t, 4> packed{};
  for (int r = 0; r < 4; ++r) {
    packed[static_cast<std::size_t>(r)] = Board::packFamilies(turnedCodes(tile.features, r));
  }
  return packed;
}

}  // namespace

// Walking every board tile's four neighbours in board order finds the empty
// cells in exactly the order the board keeps them in openCells(), so the walk
// runs over that list instead; the board also keeps what each open cell's
// neighbours demand, which is what checkCompatibility would look up.
std::vector<MarkerPoint> getPlaceOptions(const Board& board, const Tile& tile) {
  const auto& open = board.openCells();
  const auto& demands = board.openDemands();
  const auto packed = packedTurns(tile);
  // Each cell goes with the first turn that fits; the list is ordered by that
  // turn, then by the cells' order.
  thread_local std::vector<std::uint8_t> firstFit;
  firstFit.resize(open.size());
  std::array<std::size_t, 5> perTurn{};
  for (std::size_t i = 0; i < open.size(); ++i) {
    const auto& d = demands[i];
    std::uint8_t r = 0;
    while (r < 4 && ((d.families ^ packed[r]) & d.mask) != 0) ++r;
    firstFit[i] = r;
    ++perTurn[r];
  }
  // Counting sort by turn: each cell lands in its turn's block, in order.
  std::array<std::size_t, 4> next{};
  for (std::size_t r = 1; r < 4; ++r) next[r] = next[r - 1] + perTurn[r - 1];
  std::vector<MarkerPoint> options(open.size() - perTurn[4]);
  for (std::size_t i = 0; i < open.size(); ++i) {
    const std::uint8_t r = firstFit[i];
    if (r < 4) options[next[r]++] = MarkerPoint{open[i].x, open[i].y, r};
  }
  return options;
}

bool hasValidPlacement(const Board& board, const Tile& tile) {
  const auto& demands = board.openDemands();
  const auto packed = packedTurns(tile);
  for (const auto& d : demands) {
    for (std::uint8_t p : packed) {
      if (((d.families ^ p) & d.mask) == 0) return true;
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
  if (x < -MAX_CELL_COORD || x > MAX_CELL_COORD || y < -MAX_CELL_COORD || y > MAX_CELL_COORD) return false;
  if (board.at(x, y) != nullptr) return false;
  const bool touches = board.at(x, y - 1) || board.at(x - 1, y) || board.at(x + 1, y) ||
                       board.at(x, y + 1);
  if (!touches) return false;
  return checkCompatibility(board, turnedCodes(drawn.features, rotation), x, y);
}

}  // namespace tessaland
