#pragma once
// The local game server: a game session delivered to the device and its
// robot seats (see SinglePlayerServer). Solo and pass-to-player games run
// here; the rules, the turn flow and the saved games are the session's.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/session/SinglePlayerServer.h"

namespace tessaland {

class SinglePlayerController : public SinglePlayerServer {
 public:
  // A game of the set-up screen's seat names and robot levels (the class-wide
  // lists of SinglePlayerServer). numPlayers 0 builds a server with no seats
  // of its own (a resumed game takes them from the saved record). Throws
  // std::invalid_argument for a player count other than 0 or 2..5.
  SinglePlayerController(Scheduler& scheduler, Random& random, bool isPassToPlayer, CommandReceiver* sendManager,
                         int numPlayers, int numFarmers, int numTractors, std::string gameType,
                         std::vector<std::string> playerColors);
  SinglePlayerController(Scheduler& scheduler, Random& random, CommandReceiver* sendManager, GameSetup setup);

  // Resumes a saved game on a server built with no seats: robots are the
  // seats of ids below 0, everyone else is at the device. Returns an empty
  // text on success; otherwise the reason, and nothing was changed or sent.
  std::string restoreGame(const nlohmann::json& record);
  // The game as JSON text, or an empty text when it cannot be saved.
  std::string save() const;
  // The saved-game record itself, or nothing when it cannot be saved.
  std::optional<GameState> saveState() const;

  // Stops the robot seats; the table calls it when the user leaves.
  void leave();
};

}  // namespace tessaland
