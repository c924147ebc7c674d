/*
 * Flood-fills farms over the board's quadrants and records for each one reached the farm's value,
 * its meeples and its cells. traverseQuadrant is the entry: step walks the farm and gathers one
 * visit per tile, then the value is counted from those visits and written back to every quadrant
 * visited. The getters only look up what earlier traces left in the shared store, so a farm must
 * be traced before it is asked about. One calculator serves a single board.
 */
#include "core/rules/QuadCalc.h"

#include <algorithm>
#include <stdexcept>

#include "core/model/Region.h"
#include "core/model/FarmEdges.h"

namespace tessaland {

namespace {

const MeepleList EMPTY_LIST;

}  // namespace

// Lists are emptied but kept, so later traces reuse their storage. newList hands them out without
// clearing, so the loop must run before listCount_ drops to 0.
void QuadCalc::Store::reset() {
  recordOf_.clear();
  records_.clear();
  for (std::size_t i = 0; i < listCount_; ++i) {
    lists_[i].clear();
    listCells_[i].clear();
  }
  listCount_ = 0;
  visits_.clear();
  cells_.clear();
}

std::int32_t QuadCalc::newList() {
  Store& st = *s_;
  if (st.listCount_ == st.lists_.size()) {
    st.lists_.emplace_back();
    st.listCells_.emplace_back();
  }
  return static_cast<std::int32_t>(st.listCount_++);
}

// Null for a cell no trace has reached, including a tile whose index lies past the end of
// recordOf_, which grows only in recordAt.
const QuadCalc::CellRecord* QuadCalc::findRecord(Cell c) const {
  if (board_ == nullptr) return nullptr;
  const std::int32_t tile = board_->indexAt(c);
  if (tile < 0 || static_cast<std::size_t>(tile) >= s_->recordOf_.size()) return nullptr;
  const std::int32_t r = s_->recordOf_[static_cast<std::size_t>(tile)];
  return r < 0 ? nullptr : &s_->records_[static_cast<std::size_t>(r)];
}

// Creating a record can move the others, so a reference returned here holds only until the next
// new record.
QuadCalc::CellRecord& QuadCalc::recordAt(std::int32_t tile) {
  const auto t = static_cast<std::size_t>(tile);
  if (t >= s_->recordOf_.size()) s_->recordOf_.resize(board_->size(), -1);
  std::int32_t& r = s_->recordOf_[t];
  if (r < 0) {
    r = static_cast<std::int32_t>(s_->records_.size());
    s_->records_.emplace_back();
    s_->cells_.push_back(board_->tileAt(tile)->indexes);
  }
  return s_->records_[static_cast<std::size_t>(r)];
}

// -1 means not traced or no such quadrant, while 0 is a traced farm that borders no finished field
// of value.
int QuadCalc::getNumCastles(Cell c, int quadrant) const {
  if (quadrant < 0 || quadrant > 3) return -1;
  const CellRecord* rec = findRecord(c);
  return rec ? rec->value[static_cast<std::size_t>(quadrant)] : -1;
}

const MeepleList& QuadCalc::getMeepleList(Cell c, int quadrant) const {
  if (quadrant < 0 || quadrant > 3) return EMPTY_LIST;
  const CellRecord* rec = findRecord(c);
  if (!rec || rec->meeples[static_cast<std::size_t>(quadrant)] < 0) return EMPTY_LIST;
  return s_->lists_[static_cast<std::size_t>(rec->meeples[static_cast<std::size_t>(quadrant)])];
}

const std::vector<Cell>& QuadCalc::farmCells(Cell c, int quadrant) const {
  static const std::vector<Cell> NONE;
  if (quadrant < 0 || quadrant > 3) return NONE;
  const CellRecord* rec = findRecord(c);
  if (!rec || rec->meeples[static_cast<std::size_t>(quadrant)] < 0) return NONE;
  return s_->listCells_[static_cast<std::size_t>(rec->meeples[static_cast<std::size_t>(quadrant)])];
}

// Each bordering field is traced once, the first time the farm meets it,
// and counts when finished.
int QuadCalc::farmValue() const {
  int value = 0;
  RegionCalc fields;
  for (const Visit& v : s_->visits_) {
    Tile* tile = board_->tileAt(v.tile);
    for (std::int8_t k = 0; k < v.count; ++k) {
      const int q = v.quadrants[static_cast<std::size_t>(k)];
      for (int s = 0; s < 5; ++s) {
        const auto& f = tile->featureObjs[static_cast<std::size_t>(s)];
        if (!f || f->farmPointValue == 0) continue;
        // A score of 0 or more shows that this field was already traced from another tile or side
        // of the farm; without the skip it would count again.
        if (fields.getScoreOfRegion(tile->indexes, s) >= 0) continue;
        if (!Region::isAdjacentTo(s, q)) continue;
        fields.traverseRegion(*board_, tile, s);
        if (fields.getRegionCompletion(tile->indexes, s)) value += f->farmPointValue;
      }
    }
  }
  return value;
}

// The same count from the board's fields: each finished one bordering the
// farm counts once, by its region number.
int QuadCalc::keptFarmValue() const {
  // Per region number, the farm that last counted it.
  thread_local std::vector<std::uint32_t> seenBy;
  // Each call takes a new stamp, so marks left by earlier farms lapse without clearing the table.
  // When the counter wraps to 0, which also means never seen, the table is wiped and stamps
  // restart at 1.
  thread_local std::uint32_t farm = 0;
  std::vector<std::uint32_t>& seen = seenBy;
  if (seen.size() < board_->size() * 4) seen.resize(board_->size() * 4, 0);
  if (++farm == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    farm = 1;
  }
  const std::uint32_t stamp = farm;
  int value = 0;
  for (const Visit& v : s_->visits_) {
    const Tile* tile = board_->tileAt(v.tile);
    for (std::int8_t k = 0; k < v.count; ++k) {
      const int q = v.quadrants[static_cast<std::size_t>(k)];
      for (int s = 0; s < 4; ++s) {
        const auto& f = tile->featureObjs[static_cast<std::size_t>(s)];
        if (!f || f->farmPointValue == 0 || !Region::isAdjacentTo(s, q)) continue;
        const auto r = static_cast<std::size_t>(board_->regionOf(v.tile, s));
        if (seen[r] == stamp) continue;
        // Stamped before the finished test, so an unfinished field is also looked at just once.
        // With two bordering fields worth 1 each, one of them still with open edges, the farm's
        // value is 1.
        seen[r] = stamp;
        if (board_->openEdges(static_cast<std::int32_t>(r)) == 0) value += f->farmPointValue;
      }
    }
  }
  return value;
}

// Tracing a quadrant whose farm is already known changes no record: step returns at once, visits_
// stays empty and only an unused empty list is taken.
void QuadCalc::traverseQuadrant(const Board& board, Tile* tile, int quadrant) {
  if (tile == nullptr || quadrant < 0 || quadrant > 3) return;
  if (board_ == nullptr) {
    board_ = &board;
  } else if (board_ != &board) {
    throw std::logic_error("a farm calculator traces one board");
  }
  const std::int32_t start = board.indexAt(tile->indexes);
  if (start < 0 || board.tileAt(start) != tile) throw std::logic_error("the traced tile is not on the board");
  const std::int32_t list = newList();
  s_->visits_.clear();
  // Makes the visit numbers held in records from earlier traces stale, as visits_ has just been
  // emptied.
  ++trace_;
  step(start, quadrant, list);

  const int value = values_ == Values::TRACED ? farmValue() : keptFarmValue();
  auto& cells = s_->listCells_[static_cast<std::size_t>(list)];
  for (const Visit& v : s_->visits_) {
    cells.push_back(board.tileAt(v.tile)->indexes);
    CellRecord& rec = s_->records_[static_cast<std::size_t>(v.record)];
    for (std::int8_t k = 0; k < v.count; ++k) {
      const auto q = static_cast<std::size_t>(v.quadrants[static_cast<std::size_t>(k)]);
      rec.value[q] = value;
      rec.meeples[q] = list;
    }
  }
}

void QuadCalc::step(std::int32_t at, int quadrant, std::int32_t list) {
  if (at < 0) return;  // the board's edge
  Tile* tile = board_->tileAt(at);
  const auto q = static_cast<std::size_t>(quadrant);
  CellRecord& rec = recordAt(at);
  if (rec.value[q] >= 0) return;
  // Marks the quadrant as visited before going on, which ends the recursion on farms that loop
  // back; the real value replaces the 0 after the walk.
  rec.value[q] = 0;
  // A tile gets one visit per trace however many of its quadrants belong to the farm, so its cell
  // is listed once.
  if (rec.visitTrace != trace_) {
    rec.visitTrace = trace_;
    rec.visit = static_cast<std::int32_t>(s_->visits_.size());
    s_->visits_.push_back(Visit{at, static_cast<std::int32_t>(&rec - s_->records_.data()), {}, 0});
  }
  Visit& visit = s_->visits_[static_cast<std::size_t>(rec.visit)];
  visit.quadrants[static_cast<std::size_t>(visit.count++)] = static_cast<std::int8_t>(quadrant);
  if (tile->meeple && tile->meeple->quadrantOnTile == quadrant) {
    s_->lists_[static_cast<std::size_t>(list)].push_back(tile->meeple);
  }

  // The recursion may add records and visits, so neither rec nor visit may be used from here on.
  for (const FarmCrossing& c : FARM_CROSSINGS[q]) {
    if (tile->farmWalls[static_cast<std::size_t>(c.side)]) continue;
    step(board_->neighbourIndex(at, c.side), c.into, list);
  }
  const int farm = tile->farms[q];
  // Quadrants of this tile with the same farm number are joined even when no crossing links them;
  // p equal to q returns at once.
  for (int p = 0; p < 4; ++p) {
    if (tile->farms[static_cast<std::size_t>(p)] == farm) step(at, p, list);
  }
}

}  // namespace tessaland
