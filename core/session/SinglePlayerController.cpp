/*
 * Builds the local server from the class-wide choices or from a given set-up, and adds saving,
 * restoring and leaving on top of the session. Saving goes through one path: save() turns the
 * record of saveState() into text, and a missing record into an empty text.
 */
#include "core/session/SinglePlayerController.h"

#include "core/util/UtilsAPI.h"

namespace tessaland {

using nlohmann::json;

SinglePlayerController::SinglePlayerController(Scheduler& scheduler, Random& random, bool passGame,
                                               CommandReceiver* manager, int numPlayers, int farmers,
                                               int tractors, std::string type, std::vector<std::string> colors)
    : SinglePlayerServer(scheduler, random, manager,
                         localSetup(passGame, numPlayers, farmers, tractors, std::move(type), std::move(colors),
                                    playerNames, robotLevels)) {}

SinglePlayerController::SinglePlayerController(Scheduler& scheduler, Random& random, CommandReceiver* manager,
                                               GameSetup setup)
    : SinglePlayerServer(scheduler, random, manager, std::move(setup)) {}

std::string SinglePlayerController::restoreGame(const json& record) {
  // The session asks this function for the kind of each saved seat, since only the local server
  // knows that whoever is no robot sits at this device.
  const std::string problem = GameSession::restoreGame(record, [](const PlayerRecord& p) {
    return p.isRobot() ? SeatKind::ROBOT : SeatKind::DEVICE_PERSON;
  });
  // The table builds a new pass-to-player game from the class-wide levels too.
  if (problem.empty()) robotLevels = chosenRobotLevels;
  return problem;
}

std::optional<GameState> SinglePlayerController::saveState() const {
  // The record is saved for the seat in self. The constructor picks that seat only outside
  // pass-to-player games; otherwise passToPlayer sets it.
  if (!self) {
    UtilsAPI::traceText("[ERROR] Unable to save game. No places");
    return std::nullopt;
  }
  return GameSession::saveState(*self);
}

std::string SinglePlayerController::save() const {
  const auto s = saveState();
  return s ? json(*s).dump() : std::string();
}

void SinglePlayerController::leave() {
  // The pointer is empty until seats are plugged in.
  if (robotSeats) robotSeats->leave();
}

}  // namespace tessaland
