#include "core/robot/ScoreTurnAI.h"

#include <algorithm>
#include <array>

#include "core/model/Region.h"
#include "core/rules/QuadCalc.h"
#include "core/rules/RegionPieces.h"

namespace tessaland {

PlrData* findRecord(ScoreTable& table, int playerID) {
  for (auto& e : table) {
    if (e.playerID == playerID) return &e.record;
  }
  return nullptr;
}

const PlrData* findRecord(const ScoreTable& table, int playerID) {
  for (const auto& e : table) {
    if (e.playerID == playerID) return &e.record;
  }
  return nullptr;
}

namespace {

using Scored = std::vector<const Meeple*>;

// An empty list never counts as scored.
bool allScored(const Scored& scored, const MeepleList& list) {
  if (list.empty()) return false;
  return std::all_of(list.begin(), list.end(), [&scored](const MeeplePtr& m) {
    return std::find(scored.begin(), scored.end(), m.get()) != scored.end();
  });
}

void remember(Scored& scored, const MeepleList& list) {
  for (const auto& m : list) scored.push_back(m.get());
}


}  // namespace

void ScoreTurnAI::score(int value, const MeepleList& pieces, bool returnPieces) {
  struct Count {
    int playerID;
    int n;
  };
  std::vector<Count> counts;
  int greatest = 0;
  for (const MeeplePtr& m : pieces) {
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&m](const Count& c) { return c.playerID == m->playerID; });
    if (it == counts.end()) it = counts.insert(counts.end(), Count{m->playerID, 0});
    greatest = std::max(greatest, ++it->n);
    if (returnPieces) {
      if (PlrData* owner = findRecord(scores, m->playerID)) owner->numFarmers += 1;
    }
  }
  if (greatest == 0) return;
  for (auto& e : scores) {
    const auto it = std::find_if(counts.begin(), counts.end(),
                                 [&e](const Count& c) { return c.playerID == e.playerID; });
    if (it != counts.end() && it->n == greatest) e.record.score += value;
  }
}

// The regions of the tile are traced only when a finished one holds a piece;
// the first finished cloister or windmill around it is read off the board.
ScoreTable& ScoreTurnAI::endTurn(const Board& board, Tile* tile) {
  const Cell cell = tile->indexes;
  const std::int32_t at = board.indexAt(cell);
  if (finishedRegionHoldsPiece(board, at)) {
    RegionCalc calc;
    for (int r = 0; r < 5; ++r) calc.traverseRegion(board, tile, r);

    Scored scored;
    for (int r = 0; r < 5; ++r) {
      if (!calc.getRegionCompletion(cell, r)) continue;
      const MeepleList& list = calc.meepleList(cell, r);
      if (allScored(scored, list)) continue;
      score(calc.getScoreOfRegion(cell, r), list, true);
      remember(scored, list);
    }
  }

  // Only the first finished cloister or windmill around the tile counts.
  for (const std::int32_t i : board.ringOf(at)) {
    if (i < 0) continue;
    const Tile* t = board.tileAt(i);
    const auto& centre = t->featureObjs[Region::CENTER];
    if (!centre || board.ringCount(i) != 8) continue;
    if (t->meeple && t->meeple->regionOnTile == Region::CENTER) {
      score(centre->pointValue * 9 * completionMultiplier(centre->id), MeepleList{t->meeple}, true);
    }
    break;
  }
  return scores;
}

// A road or field scored once holds no piece that is not scored, so it is
// skipped by its region number before it is traced again.
ScoreTable& ScoreTurnAI::endGame(const Board& board) {
  Scored scored;
  thread_local std::vector<std::int32_t> scoredRegionsBuffer;
  std::vector<std::int32_t>& scoredRegions = scoredRegionsBuffer;
  scoredRegions.clear();
  QuadCalc farms(QuadCalc::Values::KEPT);
  const auto& tiles = board.tiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const TilePtr& t = tiles[i];
    if (!t->meeple) continue;
    const Meeple& m = *t->meeple;
    const Cell cell = t->indexes;
    if (m.regionOnTile > -1) {
      const std::int32_t region =
          m.regionOnTile < Region::CENTER ? board.regionOf(static_cast<std::int32_t>(i), m.regionOnTile) : -1;
      if (region >= 0 && std::find(scoredRegions.begin(), scoredRegions.end(), region) != scoredRegions.end()) {
        continue;
      }
      RegionCalc calc;
      calc.traverseRegion(board, t.get(), m.regionOnTile);
      const MeepleList& list = calc.meepleList(cell, m.regionOnTile);
      if (allScored(scored, list)) continue;
      score(calc.getScoreOfRegion(cell, m.regionOnTile), list, false);
      remember(scored, list);
      if (region >= 0) scoredRegions.push_back(region);
    } else if (m.quadrantOnTile > -1) {
      // A farm traced again answers with its first trace, as a fresh
      // calculator would.
      farms.traverseQuadrant(board, t.get(), m.quadrantOnTile);
      const MeepleList& list = farms.getMeepleList(cell, m.quadrantOnTile);
      if (allScored(scored, list)) continue;
      score(farms.getNumCastles(cell, m.quadrantOnTile), list, false);
      remember(scored, list);
    }
  }
  return scores;
}

}  // namespace tessaland
