#pragma once
// The driver's "robot" line: asks the robot player once, with the fields of
// the online server's "get_play_ai" command, as the online client does.

#include <nlohmann/json.hpp>

namespace tessaland {

// Returns {"play":{xPos, yPos, rotation, regionOnTile, quadrantOnTile}} or
// {"play":null}. Throws RecordError for a line that cannot be read.
nlohmann::json answerRobotQuery(const nlohmann::json& line);

}  // namespace tessaland
