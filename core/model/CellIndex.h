#pragma once
// A small open-addressing map from board cell to a non-negative number (a
// position in some list). The board and the traversals use it so that cell
// lookups do not scan lists; it copies cheaply and never allocates per lookup.

#include <cstdint>
#include <vector>

#include "core/util/Cell.h"

namespace tessaland {

class CellIndex {
 public:
  // The number stored for the cell, or -1.
  std::int32_t find(Cell c) const {
    if (slots_.empty()) return -1;
    const std::uint64_t key = keyOf(c);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.used) return -1;
      if (s.key == key) return s.value;
    }
  }
  // Sets the number for the cell (value >= 0), adding the cell if new.
  void put(Cell c, std::int32_t value);
  void erase(Cell c);
  void clear();
  // Room for n cells without growing.
  void reserve(std::size_t n);
  std::size_t size() const { return used_; }

 private:
  // Every 64-bit key is some cell ((-1, -1) is all ones), so emptiness needs
  // its own flag; it fits in the slot's padding.
  struct Slot {
    std::uint64_t key;
    std::int32_t value;
    bool used;
  };
  static std::uint64_t keyOf(Cell c) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
           static_cast<std::uint32_t>(c.y);
  }
  // A full mix of both coordinates: board cells crowd round the start, and
  // a weaker mix leaves long probe runs in the low bits the table uses.
  static std::size_t hashOf(std::uint64_t key) {
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(key ^ (key >> 31));
  }
  void grow();
  void rehash(std::size_t size);

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace tessaland
