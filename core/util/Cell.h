#pragma once
// A board cell: x to the right, y downward, the start tile at (0, 0).

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tessaland {

// Both coordinates of a tile that is not on the board (bag, drawn tile).
constexpr int OFF_BOARD = -999;
// No board reaches further than 82 cells from the start; cells from outside
// beyond this bound are refused, so neighbour arithmetic never overflows.
constexpr int MAX_CELL_COORD = 1 << 20;

struct Cell {
  int x = OFF_BOARD;
  int y = OFF_BOARD;
  bool operator==(const Cell&) const = default;
};

}  // namespace tessaland

template <>
struct std::hash<tessaland::Cell> {
  std::size_t operator()(const tessaland::Cell& c) const noexcept {
    // Both coordinates in one word, then mixed so that neighbouring cells
    // spread over the buckets.
    std::uint64_t z = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
                      static_cast<std::uint32_t>(c.y);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(z ^ (z >> 31));
  }
};
