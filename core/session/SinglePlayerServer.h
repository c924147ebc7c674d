#pragma once
// The local game server's seats and delivery: a game session whose commands
// go to the device's client and to robot seats (LocalDelivery). Solo games
// seat the device's person as 9 and robots as -1, -2, …; pass-to-player games
// seat everyone on the device as 9, 10, 11, ….

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/session/GameSession.h"
#include "core/session/LocalDelivery.h"
#include "core/session/commands/PlayerRecord.h"

namespace tessaland {

class SinglePlayerServer : public LocalDelivery, public GameSession {
 public:
  static constexpr int PLAYER_ID = FIRST_PERSON_ID;

  // Seat names and robot levels chosen by the set-up screen, class-wide as
  // the screen and the table set them before building a game; only the
  // constructor that takes no GameSetup reads them. They stay until the app
  // hands its choices over as a GameSetup. An empty name list means
  // "Player 1" .. "Player 5" in the current language.
  static std::vector<std::string> playerNames;
  static std::vector<std::string> robotLevels;
  static std::string playerNameForSeat(std::size_t seat);

  // The set-up of a local game of `numPlayers` seats (0 for one that a saved
  // game fills) with these names (see playerNameForSeat) and robot levels
  // (one per robot seat, in seat order). Throws std::invalid_argument for a
  // player count other than 0 or 2..5.
  static GameSetup localSetup(bool isPassToPlayer, int numPlayers, int numFarmers, int numTractors,
                              std::string gameType, std::vector<std::string> playerColors,
                              const std::vector<std::string>& names, const std::vector<std::string>& levels);

  SinglePlayerServer(Scheduler& scheduler, Random& random, CommandReceiver* sendManager, GameSetup setup);

  // Hands the device to that player (pass-to-player games).
  void passToPlayer(int id);
  void sendTo(int id, const std::string& name, const nlohmann::json& data) { toSeat(id, name, data); }
  void sendToParticipants(const std::string& name, const nlohmann::json& data) { toParticipants(name, data); }
  void sendToOtherParticipants(const std::string& name, int senderId, const nlohmann::json& data) {
    toOtherParticipants(senderId, name, data);
  }
};

}  // namespace tessaland
