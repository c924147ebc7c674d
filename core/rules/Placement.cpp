#include "rules/Placement.h"

#include <algorithm>
#include <bit>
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

// A quarter turn moves side i to side i + 1, which is two bits up in the
// packed families, round the byte.
std::array<std::uint8_t, 4> packedTurns(const Tile& tile) {
  const unsigned p = Board::packFamilies(tile.features);
  std::array<std::uint8_t, 4> packed{};
  for (unsigned r = 0; r < 4; ++r) {
    packed[r] = static_cast<std::uint8_t>(((p << (2 * r)) | (p >> (8 - 2 * r))) & 0xffu);
  }
  return packed;
}

}  // namespace

// Walking every board tile's four neighbours in board order finds the empty
// cells in exactly the order the board keeps them, so the walk runs over that
// list instead; the board also keeps what each open cell's neighbours demand,
// which is what checkCompatibility would look up.
void getPlaceOptions(const Board& board, const Tile& tile, std::vector<MarkerPoint>& out) {
  const auto packed = packedTurns(tile);
  // Each cell goes with the first turn that fits (4 for none); the list is
  // ordered by that turn, then by the cells' order: a counting sort by turn,
  // whose block of cells that fit nowhere falls off the end. No branch
  // depends on the fit, which is what the processor cannot predict.
  thread_local std::vector<MarkerPoint> scratch;
  std::vector<MarkerPoint>& fits = scratch;
  const auto& open = board.openList();
  fits.resize(open.size());
  // The four turns side by side, one per byte: the lowest byte that the
  // demand leaves zero is the first turn that fits.
  const std::uint32_t turns = packed[0] | (packed[1] << 8) | (packed[2] << 16) | (static_cast<std::uint32_t>(packed[3]) << 24);
  std::array<std::size_t, 5> perTurn{};
  for (std::size_t i = 0; i < open.size(); ++i) {
    const Board::OpenEntry& e = open[i];
    const std::uint32_t x = ((e.demand.families * 0x01010101u) ^ turns) & (e.demand.mask * 0x01010101u);
    const std::uint32_t zero = (x - 0x01010101u) & ~x & 0x80808080u;
    const auto r = static_cast<unsigned>(std::countr_zero(static_cast<std::uint64_t>(zero) | 0x8000000000ull) / 8);
    fits[i] = MarkerPoint{e.cell.x, e.cell.y, static_cast<int>(r)};
    ++perTurn[r];
  }
  std::array<std::size_t, 5> next{};
  for (std::size_t r = 1; r < 5; ++r) next[r] = next[r - 1] + perTurn[r - 1];
  out.resize(fits.size());
  for (const MarkerPoint& p : fits) out[next[static_cast<std::size_t>(p.rotation)]++] = p;
  out.resize(fits.size() - perTurn[4]);
}

std::vector<MarkerPoint> getPlaceOptions(const Board& board, const Tile& tile) {
  std::vector<MarkerPoint> options;
  getPlaceOptions(board, tile, options);
  return options;
}

bool hasValidPlacement(const Board& board, const Tile& tile) {
  const auto packed = packedTurns(tile);
  for (const Board::OpenEntry& e : board.openList()) {
    bool fits = false;
    for (std::uint8_t p : packed) fits |= ((e.demand.families ^ p) & e.demand.mask) == 0;
    if (fits) return true;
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
