#pragma once
// One award for one player, as the table animates it.

#include <nlohmann/json.hpp>
#include <vector>

#include "core/model/serialization/MeepleRaw.h"
#include "core/util/Cell.h"

namespace tessaland {

struct ScoreAnimation {
  std::vector<Cell> tiles;  // cells to show lit
  int score = 0;
  Cell center;              // cell to centre the view on
  int playerID = 0;         // the winner
  std::vector<MeepleRaw> meeps;  // every meeple of the feature
  bool operator==(const ScoreAnimation&) const = default;
};

void to_json(nlohmann::json& j, const ScoreAnimation& a);
void from_json(const nlohmann::json& j, ScoreAnimation& a);

}  // namespace tessaland
