#pragma once
// The robot player's answer for the session's drawn tile, as seen by one
// seat: the board, the bag, every seat's record and that seat's pieces in
// hand. Robot seats play it; the table's hint shows it to a person.

#include <optional>
#include <string>

#include "core/robot/MarkerPointAI.h"
#include "core/session/GameSession.h"
#include "core/util/Random.h"

namespace tessaland {

// Nothing when no turn is open, the seat is unknown or the tile fits nowhere.
// `level` replaces the seat's own robot level when given ("easy", "medium",
// "hard"). `random` serves the robot's random play.
std::optional<MarkerPointAI> robotMoveFor(GameSession& session, int playerID, Random& random,
                                          const std::optional<std::string>& level = std::nullopt);

}  // namespace tessaland
