/*
 * Sorts awards into kinds by each award's first piece and the board, and sums the points per
 * player and kind. The enum values index the four numbers of a row, so their order is also the
 * order in the saved record. Reading a record fills a separate map that replaces the tally only at
 * the end, so a refused record leaves the tally as it was.
 */
#include "core/session/ScoreKinds.h"

#include <numeric>
#include <string>

#include "core/model/serialization/RecordReader.h"

namespace tessaland {

std::optional<ScoreKind> scoreKindOf(const ScoreAnimation& award, const Board& board) {
  if (award.meeps.empty()) return std::nullopt;
  const MeepleRaw& piece = award.meeps.front();
  // A quadrant settles the kind before the board is consulted, so a farm award counts even if its
  // tile is not found.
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
    // The first award creates a row of zeros. Roads of 6 and then 4 points for player 9 give [10,
    // 0, 0, 0]; an award without a kind creates no row.
    if (const auto kind = scoreKindOf(a, board)) points_[a.playerID][static_cast<std::size_t>(*kind)] += a.score;
  }
}

KindPoints ScoreKindTally::of(int playerID) const {
  const auto it = points_.find(playerID);
  // Looking up with find adds no row, so asking about a player changes neither empty() nor a
  // comparison.
  return it == points_.end() ? KindPoints{} : it->second;
}

int ScoreKindTally::total(int playerID) const {
  const KindPoints p = of(playerID);
  return std::accumulate(p.begin(), p.end(), 0);
}

void to_json(nlohmann::json& j, const ScoreKindTally& t) {
  j = nlohmann::json::object();
  for (const auto& [id, points] : t.points_) j[std::to_string(id)] = points;
}

void from_json(const nlohmann::json& j, ScoreKindTally& t) {
  if (!j.is_object()) throw RecordError("the points by kind are not a record");
  std::map<int, KindPoints> read;
  for (const auto& [key, value] : j.items()) {
    std::size_t used = 0;
    int id = 0;
    try {
      id = std::stoi(key, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stoi stops at the first character that is no digit: "9x" gives 9 with one of two characters
    // used, and is refused.
    if (used == 0 || used != key.size()) throw RecordError("no player id: " + key);
    if (!value.is_array() || value.size() != SCORE_KIND_COUNT) throw RecordError("not four kinds for " + key);
    KindPoints points{};
    for (std::size_t k = 0; k < SCORE_KIND_COUNT; ++k) {
      const auto n = record::wholeInt(value[k]);
      if (!n || *n < 0) throw RecordError("not points for " + key);
      points[k] = *n;
    }
    read[id] = points;
  }
  t.points_ = std::move(read);
}

}  // namespace tessaland
