#pragma once
// Points by the kind of feature that scored them: roads, fields, cloisters
// and windmills, farms. The kind is read from an award's own record (its
// pieces and the tiles they stand on), so the tally agrees with the awards
// the table animates; a game's tally adds up to its scores.

#include <array>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/Board.h"
#include "core/rules/ScoreAnimation.h"

namespace tessaland {

enum class ScoreKind { ROAD = 0, FIELD = 1, CLOISTER = 2, FARM = 3 };
inline constexpr std::size_t SCORE_KIND_COUNT = 4;

// The kind of one award: a farm when its pieces stand on quadrants,
// otherwise the feature under its first piece (a cloister or a windmill
// counts as a cloister). Nothing for an award without pieces or whose piece
// stands on no tile of the board.
std::optional<ScoreKind> scoreKindOf(const ScoreAnimation& award, const Board& board);

using KindPoints = std::array<int, SCORE_KIND_COUNT>;

class ScoreKindTally {
 public:
  // Adds every award of a list, scored on that board.
  void add(const std::vector<ScoreAnimation>& awards, const Board& board);
  // The player's points by kind (all 0 for a player never awarded).
  KindPoints of(int playerID) const;
  // The sum of the player's kinds.
  int total(int playerID) const;
  void clear() { points_.clear(); }
  // Nobody was awarded anything yet.
  bool empty() const { return points_.empty(); }
  bool operator==(const ScoreKindTally&) const = default;

  // As a record: {"<player id>": [roads, fields, cloisters, farms], …}.
  friend void to_json(nlohmann::json& j, const ScoreKindTally& t);
  // Strict: ids that are whole numbers, four whole points of at least 0 each
  // (a RecordError otherwise).
  friend void from_json(const nlohmann::json& j, ScoreKindTally& t);

 private:
  std::map<int, KindPoints> points_;
};

}  // namespace tessaland
