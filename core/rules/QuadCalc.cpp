#include "rules/QuadCalc.h"

#include "model/Region.h"

namespace tessaland {

namespace {

const MeepleList EMPTY_LIST;

// For each quadrant, the two sides it may leave the tile by, in the order the
// farm walks them, and the neighbour's quadrant it arrives in.
struct Crossing {
  int side;
  int into;
};
constexpr std::array<std::array<Crossing, 2>, 4> CROSSINGS = {{
    {{{Region::LEFT, Quadrant::TOP_RIGHT}, {Region::TOP, Quadrant::BOTTOM_LEFT}}},       // TOP_LEFT
    {{{Region::RIGHT, Quadrant::TOP_LEFT}, {Region::TOP, Quadrant::BOTTOM_RIGHT}}},      // TOP_RIGHT
    {{{Region::RIGHT, Quadrant::BOTTOM_LEFT}, {Region::BOTTOM, Quadrant::TOP_RIGHT}}},   // BOTTOM_RIGHT
    {{{Region::LEFT, Quadrant::BOTTOM_RIGHT}, {Region::BOTTOM, Quadrant::TOP_LEFT}}},    // BOTTOM_LEFT
}};

}  // namespace

const QuadCalc::CellRecord* QuadCalc::findRecord(Cell c) const {
  const std::int32_t i = index_.find(c);
  return i < 0 ? nullptr : &records_[static_cast<std::size_t>(i)];
}

QuadCalc::CellRecord& QuadCalc::recordAt(Cell c) {
  const std::int32_t i = index_.find(c);
  if (i >= 0) return records_[static_cast<std::size_t>(i)];
  index_.put(c, static_cast<std::int32_t>(records_.size()));
  records_.emplace_back();
  cells_.push_back(c);
  return records_.back();
}

int QuadCalc::getNumCastles(Cell c, int quadrant) const {
  if (quadrant < 0 || quadrant > 3) return -1;
  const CellRecord* rec = findRecord(c);
  return rec ? rec->value[static_cast<std::size_t>(quadrant)] : -1;
}

const MeepleList& QuadCalc::getMeepleList(Cell c, int quadrant) const {
  if (quadrant < 0 || quadrant > 3) return EMPTY_LIST;
  const CellRecord* rec = findRecord(c);
  if (!rec || rec->meeples[static_cast<std::size_t>(quadrant)] < 0) return EMPTY_LIST;
  return lists_[static_cast<std::size_t>(rec->meeples[static_cast<std::size_t>(quadrant)])];
}

void QuadCalc::traverseQuadrant(const Board& board, Tile* tile, int quadrant) {
  if (tile == nullptr || quadrant < 0 || quadrant > 3) return;
  const auto list = static_cast<std::int32_t>(lists_.size());
  lists_.emplace_back();
  std::vector<Visit> visits;
  step(board, tile, quadrant, list, visits);

  // Each bordering field is traced once, the first time the farm meets it.
  int value = 0;
  RegionCalc fields;
  for (const Visit& v : visits) {
    for (std::int8_t k = 0; k < v.count; ++k) {
      const int q = v.quadrants[static_cast<std::size_t>(k)];
      for (int s = 0; s < 5; ++s) {
        const auto& f = v.tile->featureObjs[static_cast<std::size_t>(s)];
        if (!f || f->farmPointValue == 0) continue;
        if (fields.getScoreOfRegion(v.tile->indexes, s) >= 0) continue;
        if (!Region::isAdjacentTo(s, q)) continue;
        fields.traverseRegion(board, v.tile, s);
        if (fields.getRegionCompletion(v.tile->indexes, s)) value += f->farmPointValue;
      }
    }
  }
  for (const Visit& v : visits) {
    CellRecord& rec = recordAt(v.tile->indexes);
    for (std::int8_t k = 0; k < v.count; ++k) {
      const auto q = static_cast<std::size_t>(v.quadrants[static_cast<std::size_t>(k)]);
      rec.value[q] = value;
      rec.meeples[q] = list;
    }
  }
}

void QuadCalc::step(const Board& board, Tile* tile, int quadrant, std::int32_t list,
                    std::vector<Visit>& visits) {
  if (tile == nullptr) return;
  const auto q = static_cast<std::size_t>(quadrant);
  CellRecord& rec = recordAt(tile->indexes);
  if (rec.value[q] >= 0) return;
  rec.value[q] = 0;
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
  visit->quadrants[static_cast<std::size_t>(visit->count++)] = static_cast<std::int8_t>(quadrant);
  if (tile->meeple && tile->meeple->quadrantOnTile == quadrant) {
    lists_[static_cast<std::size_t>(list)].push_back(tile->meeple);
  }

  for (const Crossing& c : CROSSINGS[q]) {
    if (tile->farmWalls[static_cast<std::size_t>(c.side)]) continue;
    step(board, board.at(acrossSide(tile->indexes, c.side)), c.into, list, visits);
  }
  const int farm = tile->farms[q];
  for (int p = 0; p < 4; ++p) {
    if (tile->farms[static_cast<std::size_t>(p)] == farm) step(board, tile, p, list, visits);
  }
}

}  // namespace tessaland
