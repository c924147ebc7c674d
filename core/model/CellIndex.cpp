/*
 * Maintains the table behind the cell lookups. Its size starts at 64 and only doubles, so a power
 * of two is kept and a mask can wrap the probes. At most half the slots are used, so a search for
 * an absent cell ends at an unused one.
 */
#include "core/model/CellIndex.h"

namespace tessaland {

void CellIndex::reserve(std::size_t n) {
  if (n * 2 <= slots_.size()) return;
  std::size_t size = slots_.empty() ? 64 : slots_.size();
  while (size < n * 2) size *= 2;
  rehash(size);
}

void CellIndex::grow() { rehash(slots_.empty() ? 64 : slots_.size() * 2); }

void CellIndex::rehash(std::size_t size) {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(size, Slot{0, -1, false});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (!s.used) continue;
    std::size_t i = hashOf(s.key) & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void CellIndex::put(Cell c, std::int32_t value) {
  // Checked before the key is searched, so overwriting a cell can grow the table too: with 64
  // slots and 32 used, 33 * 2 = 66 doubles it.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const std::uint64_t key = keyOf(c);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hashOf(key) & mask;
  while (slots_[i].used) {
    if (slots_[i].key == key) {
      slots_[i].value = value;
      return;
    }
    i = (i + 1) & mask;
  }
  slots_[i] = Slot{key, value, true};
  ++used_;
}

// Linear probing without tombstones: later entries of the probe run move back
// into the freed slot when their home allows it.
void CellIndex::erase(Cell c) {
  if (slots_.empty()) return;
  const std::uint64_t key = keyOf(c);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hashOf(key) & mask;
  while (!slots_[i].used || slots_[i].key != key) {
    if (!slots_[i].used) return;
    i = (i + 1) & mask;
  }
  slots_[i].used = false;
  --used_;
  for (std::size_t j = (i + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
    const std::size_t home = hashOf(slots_[j].key) & mask;
    // The run may wrap past the table's end, hence two cases. With i = 5 and j = 7, home 6 stays,
    // but home 4 moves back, or its search would stop at the gap.
    const bool reachable = (i <= j) ? (home > i && home <= j) : (home > i || home <= j);
    if (!reachable) {
      slots_[i] = slots_[j];
      slots_[j].used = false;
      i = j;
    }
  }
}

void CellIndex::clear() {
  slots_.clear();
  used_ = 0;
}

}  // namespace tessaland
