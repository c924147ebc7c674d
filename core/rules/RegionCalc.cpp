/*
 * Walks a board outward from one side of a tile and keeps, per board position, the score, meeple
 * list and finished state of each side it reaches. A trace first gathers visits and meeples by
 * recursion; only when the recursion ends are the total and the finished flag known, and a second
 * pass writes them to every visited side. The queries read those records and trace nothing, so a
 * pair must be traced before it is asked about. Records and lists refer to each other by index,
 * because the vectors holding them may move as they grow.
 */
#include "core/rules/RegionCalc.h"

#include <stdexcept>

#include "core/model/Region.h"

namespace tessaland {

namespace {
const MeepleList EMPTY_LIST;
}

void RegionCalc::Store::reset() {
  recordOf_.clear();
  records_.clear();
  // Lists are emptied rather than dropped, so their room serves the next user of the store.
  for (std::size_t i = 0; i < listCount_; ++i) lists_[i].clear();
  listCount_ = 0;
  visits_.clear();
  tilesResult_.clear();
  completionCells_.clear();
}

std::int32_t RegionCalc::newList() {
  Store& st = *s_;
  // Grows only when every list is in use: with 3 lists and a count of 1, index 1 is handed out.
  // Growth can move the lists, so a reference from meepleList should not be held across a later
  // trace.
  if (st.listCount_ == st.lists_.size()) st.lists_.emplace_back();
  return static_cast<std::int32_t>(st.listCount_++);
}

RegionCalc::CellRecord& RegionCalc::recordAt(std::int32_t tile) {
  const auto t = static_cast<std::size_t>(tile);
  // The board may have gained tiles since the last trace; their positions start at -1, meaning no
  // record. The reference returned below lasts only until another record is added.
  if (t >= s_->recordOf_.size()) s_->recordOf_.resize(board_->size(), -1);
  std::int32_t& r = s_->recordOf_[t];
  if (r < 0) {
    r = static_cast<std::int32_t>(s_->records_.size());
    s_->records_.emplace_back();
    s_->records_.back().cell = board_->tileAt(tile)->indexes;
  }
  return s_->records_[static_cast<std::size_t>(r)];
}

const RegionCalc::CellRecord* RegionCalc::findRecord(Cell c) const {
  if (board_ == nullptr) return nullptr;
  // Callers ask several questions about one cell in a row.
  std::int32_t tile;
  // The size is compared too, because a tile added since may now stand on a cell that was empty
  // when last looked up.
  if (c == lastCell_ && board_->size() == lastBoardSize_) {
    tile = lastTile_;
  } else {
    tile = board_->indexAt(c);
    lastCell_ = c;
    lastTile_ = tile;
    lastBoardSize_ = board_->size();
  }
  if (tile < 0 || static_cast<std::size_t>(tile) >= s_->recordOf_.size()) return nullptr;
  const std::int32_t r = s_->recordOf_[static_cast<std::size_t>(tile)];
  return r < 0 ? nullptr : &s_->records_[static_cast<std::size_t>(r)];
}

void RegionCalc::setComplete(CellRecord& rec, int side, bool finished) {
  rec.complete[static_cast<std::size_t>(side)] = finished ? 1 : 0;
  // A cell is listed once, however many of its sides get an entry.
  if (!rec.hasCompletionEntry) {
    rec.hasCompletionEntry = true;
    s_->completionCells_.push_back(rec.cell);
  }
}

int RegionCalc::getScoreOfRegion(Cell c, int side) const {
  if (side < 0 || side > 4) return -1;
  const CellRecord* rec = findRecord(c);
  return rec ? rec->score[static_cast<std::size_t>(side)] : -1;
}

const MeepleList& RegionCalc::meepleList(Cell c, int side) const {
  if (side < 0 || side > 4) return EMPTY_LIST;
  const CellRecord* rec = findRecord(c);
  if (!rec || rec->meeples[static_cast<std::size_t>(side)] < 0) return EMPTY_LIST;
  return s_->lists_[static_cast<std::size_t>(rec->meeples[static_cast<std::size_t>(side)])];
}

bool RegionCalc::getRegionCompletion(Cell c, int side) const {
  if (side < 0 || side > 4) return false;
  const CellRecord* rec = findRecord(c);
  return rec && rec->complete[static_cast<std::size_t>(side)] == 1;
}

bool RegionCalc::hasMeepleForCompletedPoint(Cell c) const {
  const CellRecord* rec = findRecord(c);
  return rec && hasMeeple(*rec);
}

bool RegionCalc::hasMeeple(const CellRecord& rec) const {
  for (std::int32_t list : rec.meeples) {
    if (list >= 0 && !s_->lists_[static_cast<std::size_t>(list)].empty()) return true;
  }
  return false;
}

void RegionCalc::traverseRegion(const Board& board, Tile* tile, int side) {
  if (tile == nullptr || side < 0 || side > 4) return;
  // A side without a feature traces to nothing and records nothing.
  if (!tile->featureObjs[static_cast<std::size_t>(side)]) return;
  if (board_ == nullptr) {
    board_ = &board;
  } else if (board_ != &board) {
    throw std::logic_error("a region calculator traces one board");
  }
  const std::int32_t start = board.indexAt(tile->indexes);
  if (start < 0 || board.tileAt(start) != tile) throw std::logic_error("the traced tile is not on the board");
  // Checked before a list is taken, so a repeated trace uses none up.
  if (recordAt(start).score[static_cast<std::size_t>(side)] >= 0) return;  // the earlier records stand

  const std::int32_t list = newList();
  s_->visits_.clear();
  // A new number makes the visit indices left in records by earlier traces stale, as visits_ was
  // just emptied.
  ++trace_;
  const bool finished = step(start, side, list, true);

  // Each tile counts once, by the feature of the first side visited there.
  int value = 0;
  // Tiles worth 2, 2 and 3 give 7, or 14 when finished with a multiplier of 2.
  for (const Visit& v : s_->visits_) {
    const auto& f = board.tileAt(v.tile)->featureObjs[static_cast<std::size_t>(v.sides[0])];
    if (f) value += f->pointValue;
  }
  if (finished) {
    if (const auto& f = tile->featureObjs[static_cast<std::size_t>(side)]) {
      value *= completionMultiplier(f->id);
    }
  }
  for (const Visit& v : s_->visits_) {
    CellRecord& rec = s_->records_[static_cast<std::size_t>(v.record)];
    for (std::int8_t k = 0; k < v.count; ++k) {
      const auto s = static_cast<std::size_t>(v.sides[static_cast<std::size_t>(k)]);
      rec.score[s] = value;
      rec.meeples[s] = list;
      setComplete(rec, static_cast<int>(s), finished);
    }
    // The test covers the lists of all sides recorded at this cell so far, not just the one traced
    // now.
    if (finished && hasMeeple(rec)) s_->tilesResult_.push_back(rec.cell);
  }
}

// One pair of the trace, depth first: across the edge before the other sides
// of the same tile. Every step runs even after an open edge was found, so the
// whole region is recorded.
bool RegionCalc::step(std::int32_t at, int side, std::int32_t list, bool ok) {
  if (at < 0) return false;  // the region runs off the board
  Tile* tile = board_->tileAt(at);
  const auto s = static_cast<std::size_t>(side);
  if (!tile->featureObjs[s]) return ok;
  CellRecord& rec = recordAt(at);
  // Already reached, as when a road closes into a loop: that is no open edge, so ok passes through
  // unchanged.
  if (rec.score[s] >= 0) return ok;
  // The centre writes its own record and adds no visit, so both loops in traverseRegion then have
  // nothing to do.
  if (side == Region::CENTER) return traverseCenter(at, list) && ok;

  // Marks the side as reached before recursing, which ends loops; traverseRegion replaces the 0
  // with the real value.
  rec.score[s] = 0;
  if (rec.visitTrace != trace_) {
    rec.visitTrace = trace_;
    rec.visit = static_cast<std::int32_t>(s_->visits_.size());
    s_->visits_.push_back(Visit{at, static_cast<std::int32_t>(&rec - s_->records_.data()), {}, 0});
  }
  Visit& visit = s_->visits_[static_cast<std::size_t>(rec.visit)];
  visit.sides[static_cast<std::size_t>(visit.count++)] = static_cast<std::int8_t>(side);
  if (tile->meeple && tile->meeple->regionOnTile == side) {
    s_->lists_[static_cast<std::size_t>(list)].push_back(tile->meeple);
  }

  // This call may add records and visits and so move them: rec and visit must not be used from
  // here on.
  ok = step(board_->neighbourIndex(at, side), Region::opposite(side), list, true) && ok;

  const TileFeature feature = *tile->featureObjs[s];
  // A feature that ends the traversal keeps its other sides out of this region; they need traces
  // of their own.
  if (!feature.endsTraversal) {
    for (int other = 0; other < 4; ++other) {
      if (featuresBindCodes(tile->features[static_cast<std::size_t>(other)], feature.id)) {
        ok = step(at, other, list, true) && ok;
      }
    }
  }
  return ok;
}

bool RegionCalc::traverseCenter(std::int32_t at, std::int32_t list) {
  Tile* tile = board_->tileAt(at);
  const auto& feature = tile->featureObjs[Region::CENTER];
  if (!feature) return true;
  if (tile->meeple && tile->meeple->regionOnTile == Region::CENTER) {
    s_->lists_[static_cast<std::size_t>(list)].push_back(tile->meeple);
  }
  int occupied = 0;
  for (const Cell& c : ringAround(tile->indexes)) {
    if (board_->at(c) != nullptr) ++occupied;
  }
  // With a point value of 1 and five neighbours this gives 6; a full ring gives 9, before any
  // multiplier.
  int value = feature->pointValue * (1 + occupied);
  const bool finished = occupied == 8 || endingGame_;
  CellRecord& rec = recordAt(at);
  // An unfinished centre gets a score but no completion entry, so its cell is not listed on its
  // account.
  if (finished) {
    value *= completionMultiplier(feature->id);
    setComplete(rec, Region::CENTER, true);
  }
  rec.score[Region::CENTER] = value;
  rec.meeples[Region::CENTER] = list;
  return finished;
}

}  // namespace tessaland
