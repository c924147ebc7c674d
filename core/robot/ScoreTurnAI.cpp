#include "core/robot/ScoreTurnAI.h"

#include <algorithm>

#include "core/model/Region.h"
#include "core/rules/QuadCalc.h"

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

ScoreTable& ScoreTurnAI::endTurn(const Board& board, Tile* tile) {
  const Cell cell = tile->indexes;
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

  // Only the first finished cloister or windmill around the tile counts.
  for (const Cell& n : ringAround(cell)) {
    Tile* t = board.at(n);
    if (t == nullptr) continue;
    calc.traverseRegion(board, t, Region::CENTER);
    if (calc.getRegionCompletion(n, Region::CENTER)) {
      score(calc.getScoreOfRegion(n, Region::CENTER), calc.meepleList(n, Region::CENTER), true);
      break;
    }
  }
  return scores;
}

ScoreTable& ScoreTurnAI::endGame(const Board& board) {
  Scored scored;
  for (const TilePtr& t : board.tiles()) {
    if (!t->meeple) continue;
    const Meeple& m = *t->meeple;
    const Cell cell = t->indexes;
    if (m.regionOnTile > -1) {
      RegionCalc calc;
      calc.traverseRegion(board, t.get(), m.regionOnTile);
      const MeepleList& list = calc.meepleList(cell, m.regionOnTile);
      if (allScored(scored, list)) continue;
      score(calc.getScoreOfRegion(cell, m.regionOnTile), list, false);
      remember(scored, list);
    } else if (m.quadrantOnTile > -1) {
      QuadCalc farms;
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
