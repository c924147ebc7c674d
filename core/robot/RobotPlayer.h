#pragma once
// The one place where a robot's level picks its player: "hard" is the
// search (SearchPlayer); "easy", "medium" and anything else, such as the 0
// an online robot's record carries, is the strategy ladder
// (ArtificialIntelligenceHard), which tells "easy" from the rest itself.
// Robot seats, the headless driver and any server robot ask here.

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/model/PlrData.h"
#include "core/model/Tile.h"
#include "core/robot/MarkerPointAI.h"
#include "core/robot/ScoreTurnAI.h"
#include "core/util/Random.h"

namespace tessaland {

inline constexpr const char* ROBOT_LEVEL_HARD = "hard";

// Whether a level plays the search.
bool isSearchLevel(const nlohmann::json& robotLevel);

// One robot decision for the dealt tile, by the player of plrData's
// robotLevel. The arguments are those of the ladder's robot; the answer is
// the move (cell, quarter turns from the dealt orientation, region or
// quadrant), nothing only when the tile fits nowhere.
std::optional<MarkerPointAI> chooseRobotPlay(const std::vector<TilePtr>& board, const std::vector<TilePtr>& bag,
                                             int robotID, const ScoreTable& scores, const std::vector<int>& places,
                                             const PlrData& plrData, const Tile& dealt, Random& random);

}  // namespace tessaland
