/*
 * Turns a mid-game board into one expected final total per seat, and such totals into a single
 * number for one seat. Each seat starts from its score; the pieces on the board then lead to their
 * features, which are traced, valued and credited to their majority, and the pieces in hand come
 * last. The fewer tiles are left, the less future growth and pieces in hand count.
 */
#include "core/robot/search/BoardEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/rules/QuadCalc.h"
#include "core/rules/RegionCalc.h"

namespace tessaland {

namespace {

// The points of a feature go to every seat holding the most pieces in it.
void award(const MeepleList& pieces, double points, const std::vector<SearchSeat>& seats,
           std::vector<double>& values) {
  if (pieces.empty() || points <= 0) return;
  std::vector<int> counts(seats.size(), 0);
  for (const MeeplePtr& m : pieces) {
    for (std::size_t s = 0; s < seats.size(); ++s) {
      if (seats[s].playerID == m->playerID) ++counts[s];
    }
  }
  const int most = *std::max_element(counts.begin(), counts.end());
  // Pieces of players without a seat leave all counts at zero; without this return every seat
  // would tie and be paid.
  if (most == 0) return;
  for (std::size_t s = 0; s < seats.size(); ++s) {
    if (counts[s] == most) values[s] += points;
  }
}

// With full time and the default weights, an open road of value 3 is expected to reach 6 (3 + 2 *
// 1.5), and an open field of value 6 to reach 11.3 (6 * 1.55 + 2).
double expectedRegion(Feature code, int value, bool finished, double time, const EvaluationWeights& w) {
  if (finished) return value;
  switch (featureFamily(code)) {
    case 1:  // road: two points a tile, finished or not
      return value + 2.0 * w.roadGrowth * time;
    case 2:  // field: doubled once closed
      return value * (1.0 + w.fieldClosing * time) + 2.0 * time;
    case 3: {
      const double fill = w.ringFill * time;
      if (code == Feature::C) {
        // Works back from the score to the neighbours: value 10 means 4 around, so at full time
        // the result is 2 * (1 + 4 + 4 * 0.85) = 16.8.
        const double around = value / 2.0 - 1.0;
        return 2.0 * (1.0 + around + (8.0 - around) * fill);
      }
      // A windmill scores only when its ring is full.
      const double around = value / 4.0 - 1.0;
      // Every empty cell must be filled, so the chance is multiplied once per cell: with 4 missing
      // at full time, 36 * 0.85^4 is about 18.8.
      return 36.0 * std::pow(fill, 8.0 - around);
    }
    default: return 0.0;
  }
}

}  // namespace

std::vector<double> evaluateBoard(const Board& board, const std::vector<SearchSeat>& seats, std::size_t tilesLeft,
                                  const EvaluationWeights& w) {
  std::vector<double> values(seats.size(), 0.0);
  for (std::size_t s = 0; s < seats.size(); ++s) values[s] = seats[s].score;
  const double time = std::min(1.0, static_cast<double>(tilesLeft) / w.horizonTiles);

  RegionCalc regions;
  QuadCalc farms;
  // Each piece is in one feature: a feature is valued once, at its first piece.
  std::vector<const Meeple*> seen;
  const auto firstSight = [&seen](const MeepleList& pieces) {
    for (const MeeplePtr& p : pieces) seen.push_back(p.get());
  };
  for (const TilePtr& t : board.tiles()) {
    const Meeple* m = t->meeple.get();
    if (m == nullptr || std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
    if (m->isFarmer()) {
      regions.traverseRegion(board, t.get(), m->regionOnTile);
      const MeepleList& pieces = regions.meepleList(t->indexes, m->regionOnTile);
      firstSight(pieces);
      const int value = regions.getScoreOfRegion(t->indexes, m->regionOnTile);
      const bool finished = regions.getRegionCompletion(t->indexes, m->regionOnTile);
      award(pieces, expectedRegion(t->featureIdentifierInRegion(m->regionOnTile), value, finished, time, w), seats,
            values);
    } else if (m->isTractor()) {
      farms.traverseQuadrant(board, t.get(), m->quadrantOnTile);
      const MeepleList& pieces = farms.getMeepleList(t->indexes, m->quadrantOnTile);
      firstSight(pieces);
      const int value = farms.getNumCastles(t->indexes, m->quadrantOnTile);
      award(pieces, value + 5.0 * w.farmGrowth * time, seats, values);
    }
  }

  const double turns = seats.empty() ? 0.0 : static_cast<double>(tilesLeft) / static_cast<double>(seats.size());
  // 12 tiles for 4 seats are 3 turns each, half of the default pieceTurns, so a farmer in hand
  // counts 1.5 instead of 3.
  const double use = std::min(1.0, turns / w.pieceTurns);
  for (std::size_t s = 0; s < seats.size(); ++s) {
    values[s] += use * (seats[s].numFarmers * w.farmerInHand + seats[s].numTractors * w.tractorInHand);
  }
  return values;
}

double seatAdvantage(const std::vector<double>& values, std::size_t seat) {
  double best = -std::numeric_limits<double>::infinity();
  for (std::size_t s = 0; s < values.size(); ++s) {
    if (s != seat) best = std::max(best, values[s]);
  }
  // A lone seat has no rival, so best is still minus infinity here and would make the advantage
  // infinite.
  if (values.size() < 2) best = 0;
  return values[seat] - best;
}

}  // namespace tessaland
