#include "core/rules/Placement.h"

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

// The packed side families of the tile in its four turns, one per byte: a
// quarter turn moves side i to side i + 1, which is two bits up in the packed
// families, round the byte.
std::uint32_t turnWord(const Tile& tile) {
  const unsigned p = Board::packFamilies(tile.features);
  std::uint32_t word = 0;
  for (unsigned r = 0; r < 4; ++r) word |= (((p << (2 * r)) | (p >> (8 - 2 * r))) & 0xffu) << (8 * r);
  return word;
}

// The first turn (0..3) whose families meet what the cell demands, or 4: the
// lowest byte that the demand leaves zero, found for all four turns at once.
unsigned firstFit(std::uint32_t turns, Board::EdgeDemand d) {
  const std::uint32_t x = ((d.families * 0x01010101u) ^ turns) & (d.mask * 0x01010101u);
  const std::uint32_t zero = (x - 0x01010101u) & ~x & 0x80808080u;
  return static_cast<unsigned>(std::countr_zero(static_cast<std::uint64_t>(zero) | 0x8000000000ull) / 8);
}

}  // namespace

// Walking every board tile's four neighbours in board order finds the empty
// cells in exactly the order the board keeps them, so the walk runs over that
// list instead; the board also keeps what each open cell's neighbours demand,
// which is what checkCompatibility would look up.
void getPlaceOptions(const Board& board, const Tile& tile, std::vector<MarkerPoint>& out) {
  const std::uint32_t turns = turnWord(tile);
  // Each cell goes with the first turn that fits (4 for none); the list is
  // ordered by that turn, then by the cells' order: a counting sort by turn.
  // No branch depends on the fit, which the processor cannot predict: the
  // counts and the next slot per turn are 12-bit lanes of one word, so that
  // counting is no chain through memory, and cells that fit nowhere have a
  // fifth lane, after the fitting ones, that is cut off at the end.
  thread_local std::vector<MarkerPoint> scratch;
  std::vector<MarkerPoint>& fits = scratch;
  const auto& open = board.openList();
  const std::size_t n = open.size();
  if (n >= 0xfff) {
    // Lanes too narrow: the same order by a plain stable sort.
    out.clear();
    for (const Board::OpenEntry& e : open) {
      const unsigned r = firstFit(turns, e.demand);
      if (r < 4) out.push_back(MarkerPoint{e.cell.x, e.cell.y, static_cast<int>(r)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const MarkerPoint& a, const MarkerPoint& b) { return a.rotation < b.rotation; });
    return;
  }
  fits.resize(n);
  std::uint64_t counts = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned r = firstFit(turns, open[i].demand);
    fits[i] = MarkerPoint{open[i].cell.x, open[i].cell.y, static_cast<int>(r)};
    counts += std::uint64_t{1} << (12 * r);
  }
  // Each turn's block starts after those of the turns before it.
  std::uint64_t next = (counts << 12) + (counts << 24) + (counts << 36) + (counts << 48);
  const auto fitting = static_cast<std::size_t>((next >> 48) & 0xfff);
  out.resize(n);
  for (const MarkerPoint& p : fits) {
    const auto shift = 12 * static_cast<unsigned>(p.rotation);
    out[static_cast<std::size_t>((next >> shift) & 0xfff)] = p;
    next += std::uint64_t{1} << shift;
  }
  out.resize(fitting);
}

std::vector<MarkerPoint> getPlaceOptions(const Board& board, const Tile& tile) {
  std::vector<MarkerPoint> options;
  getPlaceOptions(board, tile, options);
  return options;
}

bool hasValidPlacement(const Board& board, const Tile& tile) {
  const std::uint32_t turns = turnWord(tile);
  for (const Board::OpenEntry& e : board.openList()) {
    if (firstFit(turns, e.demand) < 4) return true;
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
