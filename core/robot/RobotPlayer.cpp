/*
 * Sends one robot decision either to the search or to the strategy ladder, building the chosen
 * player for that call and handing it the same inputs.
 */
#include "core/robot/RobotPlayer.h"

#include "core/robot/ArtificialIntelligenceHard.h"
#include "core/robot/search/SearchPlayer.h"

namespace tessaland {

bool isSearchLevel(const nlohmann::json& robotLevel) {
  // The type test must come first: reading a JSON number as a string throws, so a level of 0 stops
  // here.
  return robotLevel.is_string() && robotLevel.get<std::string>() == ROBOT_LEVEL_HARD;
}

std::optional<MarkerPointAI> chooseRobotPlay(const std::vector<TilePtr>& board, const std::vector<TilePtr>& bag,
                                             int robotID, const ScoreTable& scores, const std::vector<int>& places,
                                             const PlrData& plrData, const Tile& dealt, Random& random) {
  if (isSearchLevel(plrData.robotLevel)) {
    SearchPlayer search(board, bag, robotID, scores, places, plrData, random);
    return search.getPlay(dealt);
  }
  ArtificialIntelligenceHard ladder(board, bag, robotID, scores, places, plrData, random);
  return ladder.getPlay(dealt, false);
}

}  // namespace tessaland
