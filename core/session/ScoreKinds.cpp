#include "core/session/ScoreKinds.h"

#include <numeric>

namespace tessaland {

std::optional<ScoreKind> scoreKindOf(const ScoreAnimation& award, const Board& board) {
  if (award.meeps.empty()) return std::nullopt;
  const MeepleRaw& piece = award.meeps.front();
  if (piece.quadrantOnTile >= 0) return ScoreKind::FARM;
  const Tile* tile = board.at(piece.tileIndexes.x, piece.tileIndexes.y);
  if (!tile || piece.regionOnTile < 0 || piece.regionOnTile > 4) return std::nullopt;
  switch (tile->featureIdentifierInRegion(piece.regionOnTile)) {
    case Feature::R:
    case Feature::RE:
      return ScoreKind::ROAD;
    case Feature::F:
    case Feature::FC:
    case Feature::FM:
      return ScoreKind::FIELD;
    case Feature::C:
    case Feature::C2:
      return ScoreKind::CLOISTER;
    case Feature::N:
      break;
  }
  return std::nullopt;
}

void ScoreKindTally::add(const std::vector<ScoreAnimation>& awards, const Board& board) {
  for (const ScoreAnimation& a : awards) {
    if (const auto kind = scoreKindOf(a, board)) points_[a.playerID][static_cast<std::size_t>(*kind)] += a.score;
  }
}

KindPoints ScoreKindTally::of(int playerID) const {
  const auto it = points_.find(playerID);
  return it == points_.end() ? KindPoints{} : it->second;
}

int ScoreKindTally::total(int playerID) const {
  const KindPoints p = of(playerID);
  return std::accumulate(p.begin(), p.end(), 0);
}

}  // namespace tessaland
