#include "core/rules/Placement.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

constexpr std::uint64_t ONES = 0x0101010101010101ull;

std::uint64_t countBits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return (x * ONES) >> 56;
}

#if !defined(__SSE2__)
constexpr std::uint64_t LOW_BITS = 0x7f7f7f7f7f7f7f7full;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;

// Eight bytes of a slot array from slot i on, byte j of memory in bits
// 8j..8j+7. The arrays run on to whole blocks of 64 slots.
std::uint64_t eightAt(const std::uint8_t* bytes, std::size_t i) {
  std::uint64_t w;
  std::memcpy(&w, bytes + i, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// One bit per byte that is zero, bit j for byte j.
unsigned zeroBytes(std::uint64_t x) {
  const std::uint64_t high = ~(((x & LOW_BITS) + LOW_BITS) | x) & HIGH_BITS;
  // Each flag moves to bit 56 + j, and no two products overlap.
  return static_cast<unsigned>(((high >> 7) * 0x0102040810204080ull) >> 56);
}

#endif

#if defined(__SSE2__)
// Sixteen bytes, compared byte by byte; the processor turns the comparison
// into one bit per byte.
using Bytes16 = char __attribute__((vector_size(16)));
#endif

// The tile's families in each of its four turns, once in every byte.
struct Turned {
#if defined(__SSE2__)
  Bytes16 vectors[4];
#else
  std::array<std::uint64_t, 4> words{};
#endif
  explicit Turned(std::uint32_t turns) {
    for (unsigned r = 0; r < 4; ++r) {
      const auto family = static_cast<std::uint8_t>(turns >> (8 * r));
#if defined(__SSE2__)
      vectors[r] = Bytes16{} + static_cast<char>(family);
#else
      words[r] = family * ONES;
#endif
    }
  }
};

// Bit j set when slot i + j fits the tile in turn r: its families in that
// turn meet what the cell demands on every side that has a neighbour.
// Sixteen slots are compared at once, one byte each, with no branch on the
// fit.
unsigned fitsOfSixteen(const Board::OpenSlots& open, std::size_t i, const Turned& turned, unsigned r) {
#if defined(__SSE2__)
  Bytes16 families;
  Bytes16 masks;
  std::memcpy(&families, open.families + i, sizeof families);
  std::memcpy(&masks, open.masks + i, sizeof masks);
  const Bytes16 x = (families ^ turned.vectors[r]) & masks;
  return static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<Bytes16>(x == Bytes16{})));
#else
  const auto eight = [&](std::size_t at) {
    return zeroBytes((eightAt(open.families, at) ^ turned.words[r]) & eightAt(open.masks, at));
  };
  return eight(i) | eight(i + 8) << 8;
#endif
}

// For the 64 slots from `base` on, the live ones whose first fitting turn is
// r, in fits[r]. Sixteen slots none of which is live are passed over.
void fitsFrom(const Board::OpenSlots& open, std::size_t base, const Turned& turned,
              std::array<std::uint64_t, 4>& fits) {
  std::uint64_t left = open.live[base / 64];
  std::array<std::uint64_t, 4> any{};
  for (unsigned shift = 0; shift < 64; shift += 16) {
    if (((left >> shift) & 0xffffu) == 0) continue;
    for (unsigned r = 0; r < 4; ++r) {
      any[r] |= static_cast<std::uint64_t>(fitsOfSixteen(open, base + shift, turned, r)) << shift;
    }
  }
  for (std::size_t r = 0; r < 4; ++r) {
    fits[r] = any[r] & left;
    left &= ~any[r];
  }
}

}  // namespace

// Walking every board tile's four neighbours in board order finds the empty
// cells in exactly the order the board keeps them, so the walk runs over that
// list instead; the board also keeps what each open cell's neighbours demand,
// which is what checkCompatibility would look up. Each cell goes with the
// first turn that fits; the list is ordered by that turn, then by the cells'
// order: a counting sort by turn.
void getPlaceOptions(const Board& board, const Tile& tile, std::vector<MarkerPoint>& out) {
  const std::uint32_t turns = turnWord(tile);
  const Turned turned(turns);
  const Board::OpenSlots open = board.openSlots();
  const std::size_t blocks = (open.count + 63) / 64;
  thread_local std::vector<std::array<std::uint64_t, 4>> scratch;
  std::vector<std::array<std::uint64_t, 4>>& fits = scratch;
  fits.resize(blocks);
  // Each turn's options start after those of the turns before it: the next
  // place of each turn is a 16-bit lane of one word.
  std::array<std::uint64_t, 4> counts{};
  for (std::size_t b = 0; b < blocks; ++b) {
    fitsFrom(open, b * 64, turned, fits[b]);
    for (std::size_t r = 0; r < 4; ++r) counts[r] += countBits(fits[b][r]);
  }
  const std::uint64_t total = counts[0] + counts[1] + counts[2] + counts[3];
  out.resize(total);
  if (total > 0xffff) {
    // Lanes too narrow: each turn's fits read bit by bit.
    std::size_t k = 0;
    for (std::size_t r = 0; r < 4; ++r) {
      for (std::size_t b = 0; b < blocks; ++b) {
        for (std::uint64_t f = fits[b][r]; f != 0; f &= f - 1) {
          const Cell c = open.cells[b * 64 + static_cast<std::size_t>(std::countr_zero(f))];
          out[k++] = MarkerPoint{c.x, c.y, static_cast<int>(r)};
        }
      }
    }
    return;
  }
  std::uint64_t next = (counts[0] << 16) | ((counts[0] + counts[1]) << 32) |
                       ((counts[0] + counts[1] + counts[2]) << 48);
  // One pass over the fitting slots in their order, each sent to its turn's
  // next place: the only branch is the loop's.
  for (std::size_t b = 0; b < blocks; ++b) {
    const auto& f = fits[b];
    // The two bits of each slot's turn.
    const std::uint64_t low = f[1] | f[3];
    const std::uint64_t high = f[2] | f[3];
    for (std::uint64_t any = f[0] | f[1] | f[2] | f[3]; any != 0; any &= any - 1) {
      const auto i = static_cast<unsigned>(std::countr_zero(any));
      const auto r = static_cast<unsigned>(((low >> i) & 1u) | ((high >> i) & 1u) << 1);
      const Cell c = open.cells[b * 64 + i];
      out[(next >> (16 * r)) & 0xffffu] = MarkerPoint{c.x, c.y, static_cast<int>(r)};
      next += std::uint64_t{1} << (16 * r);
    }
  }
}

std::vector<MarkerPoint> getPlaceOptions(const Board& board, const Tile& tile) {
  std::vector<MarkerPoint> options;
  getPlaceOptions(board, tile, options);
  return options;
}

// Sixteen slots at a time, as most tiles fit one of the first open cells.
bool hasValidPlacement(const Board& board, const Tile& tile) {
  const std::uint32_t turns = turnWord(tile);
  const Turned turned(turns);
  const Board::OpenSlots open = board.openSlots();
  for (std::size_t i = 0; i < open.count; i += 16) {
    const unsigned live = static_cast<unsigned>(open.live[i / 64] >> (i % 64)) & 0xffffu;
    unsigned fit = 0;
    for (unsigned r = 0; r < 4; ++r) fit |= fitsOfSixteen(open, i, turned, r);
    if ((fit & live) != 0) return true;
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
