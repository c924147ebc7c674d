#include "rules/RegionCalc.h"

#include "model/Region.h"

namespace tessaland {

namespace {
const MeepleList EMPTY_LIST;
}

RegionCalc::CellRecord& RegionCalc::recordAt(Cell c) {
  const std::int32_t i = index_.find(c);
  if (i >= 0) return records_[static_cast<std::size_t>(i)];
  index_.put(c, static_cast<std::int32_t>(records_.size()));
  records_.push_back(CellRecord{});
  records_.back().cell = c;
  return records_.back();
}

const RegionCalc::CellRecord* RegionCalc::findRecord(Cell c) const {
  const std::int32_t i = index_.find(c);
  return i < 0 ? nullptr : &records_[static_cast<std::size_t>(i)];
}

void RegionCalc::setComplete(CellRecord& rec, int side, bool finished) {
  rec.complete[static_cast<std::size_t>(side)] = finished ? 1 : 0;
  if (!rec.hasCompletionEntry) {
    rec.hasCompletionEntry = true;
    completionCells_.push_back(rec.cell);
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
  return lists_[static_cast<std::size_t>(rec->meeples[static_cast<std::size_t>(side)])];
}

bool RegionCalc::getRegionCompletion(Cell c, int side) const {
  if (side < 0 || side > 4) return false;
  const CellRecord* rec = findRecord(c);
  return rec && rec->complete[static_cast<std::size_t>(side)] == 1;
}

bool RegionCalc::hasMeepleForCompletedPoint(Cell c) const {
  const CellRecord* rec = findRecord(c);
  if (!rec) return false;
  for (std::int32_t list : rec->meeples) {
    if (list >= 0 && !lists_[static_cast<std::size_t>(list)].empty()) return true;
  }
  return false;
}

void RegionCalc::traverseRegion(const Board& board, Tile* tile, int side) {
  if (tile == nullptr || side < 0 || side > 4) return;
  const Cell start = tile->indexes;
  if (const CellRecord* rec = findRecord(start); rec && rec->score[static_cast<std::size_t>(side)] >= 0) {
    return;  // traced before: the earlier records stand
  }
  const auto list = static_cast<std::int32_t>(lists_.size());
  lists_.emplace_back();
  std::vector<Visit>& visits = scratch_;
  visits.clear();
  const bool finished = step(board, tile, side, list, visits, true);

  int value = 0;
  for (const Visit& v : visits) {
    const auto& f = v.tile->featureObjs[static_cast<std::size_t>(v.sides[0])];
    if (f) value += f->pointValue;
  }
  if (finished) {
    if (const auto& f = tile->featureObjs[static_cast<std::size_t>(side)]) {
      value *= completionMultiplier(f->id);
    }
  }
  for (const Visit& v : visits) {
    CellRecord& rec = recordAt(v.tile->indexes);
    for (std::int8_t k = 0; k < v.count; ++k) {
      const auto s = static_cast<std::size_t>(v.sides[static_cast<std::size_t>(k)]);
      rec.score[s] = value;
      rec.meeples[s] = list;
      setComplete(rec, static_cast<int>(s), finished);
    }
    if (finished && hasMeepleForCompletedPoint(v.tile->indexes)) {
      tilesResult_.push_back(v.tile->indexes);
    }
  }
}

// One pair of the trace, depth first: across the edge before the other sides
// of the same tile. Every step runs even after an open edge was found, so the
// whole region is recorded.
bool RegionCalc::step(const Board& board, Tile* tile, int side, std::int32_t list,
                      std::vector<Visit>& visits, bool ok) {
  if (tile == nullptr) return false;
  const auto s = static_cast<std::size_t>(side);
  if (!tile->featureObjs[s]) return ok;
  CellRecord& rec = recordAt(tile->indexes);
  if (rec.score[s] >= 0) return ok;
  if (side == Region::CENTER) return traverseCenter(board, tile, list) && ok;

  rec.score[s] = 0;
  Visit* visit = nullptr;
  for (Visit& v : visits) {
    if (v.tile == tile) {
      visit = &v;
      break;
    }
  }
  if (visit == nullptr) {
    visits.push_back(Visit{tile, {}, 0});
    visit = &visits.back();
  }
  visit->sides[static_cast<std::size_t>(visit->count++)] = static_cast<std::int8_t>(side);
  if (tile->meeple && tile->meeple->regionOnTile == side) {
    lists_[static_cast<std::size_t>(list)].push_back(tile->meeple);
  }

  const Cell across = acrossSide(tile->indexes, side);
  ok = step(board, board.at(across), Region::opposite(side), list, visits, true) && ok;

  const TileFeature feature = *tile->featureObjs[s];
  if (!feature.endsTraversal) {
    for (int other = 0; other < 4; ++other) {
      if (featuresBindCodes(tile->features[static_cast<std::size_t>(other)], feature.id)) {
        ok = step(board, tile, other, list, visits, true) && ok;
      }
    }
  }
  return ok;
}

bool RegionCalc::traverseCenter(const Board& board, Tile* tile, std::int32_t list) {
  const auto& feature = tile->featureObjs[Region::CENTER];
  if (!feature) return true;
  if (tile->meeple && tile->meeple->regionOnTile == Region::CENTER) {
    lists_[static_cast<std::size_t>(list)].push_back(tile->meeple);
  }
  int occupied = 0;
  for (const Cell& c : ringAround(tile->indexes)) {
    if (board.at(c) != nullptr) ++occupied;
  }
  int value = feature->pointValue * (1 + occupied);
  const bool finished = occupied == 8 || endingGame_;
  CellRecord& rec = recordAt(tile->indexes);
  if (finished) {
    value *= completionMultiplier(feature->id);
    setComplete(rec, Region::CENTER, true);
  }
  rec.score[Region::CENTER] = value;
  rec.meeples[Region::CENTER] = list;
  return finished;
}

}  // namespace tessaland
