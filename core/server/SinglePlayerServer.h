#pragma once
// The seats of a local game (solo or pass-to-player) and the delivery of
// commands to them: the device's client gets its commands through the
// CommandReceiver, robot seats through RobotSeats. Pass-to-player games hand
// the one device from player to player.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/PlayerRecord.h"

namespace tessaland {

// The client of a local game: the table's command handler, or the headless
// driver. A command with a `timeout` above 0 is for the receiver to delay.
class CommandReceiver {
 public:
  virtual ~CommandReceiver() = default;
  virtual void handleCommand(const std::string& name, const nlohmann::json& data) = 0;
};

// Where commands for robot seats go; the robot players plug in here.
class RobotSeats {
 public:
  virtual ~RobotSeats() = default;
  virtual void handleCommandToRobot(int robotId, const std::string& name, const nlohmann::json& data) = 0;
  // Stops any pending robot move.
  virtual void leave() = 0;
};

class SinglePlayerServer {
 public:
  static constexpr int PLAYER_ID = 9;
  static constexpr int TIME_TO_THINK = 45;
  static inline const std::string GAME_TYPE_STANDARD = "standard";

  // Seat names and robot levels chosen by the set-up screen, class-wide as
  // the screen sets them before building a game. An empty name list means
  // "Player 1" .. "Player 5" in the current language.
  static std::vector<std::string> playerNames;
  static std::vector<std::string> robotLevels;
  static std::string playerNameForSeat(std::size_t seat);

  // numPlayers 0 builds a server with no seats of its own (a resumed game
  // takes them from the saved record). Throws std::invalid_argument for a
  // player count other than 0 or 2..5.
  SinglePlayerServer(bool isPassToPlayer, CommandReceiver* sendManager, int numPlayers, int numFarmers,
                     int numTractors, std::string gameType, std::vector<std::string> playerColors);
  virtual ~SinglePlayerServer() = default;

  std::vector<PlayerRecord> players;
  std::optional<int> self;
  bool isPassToPlayer = false;
  std::function<void(int)> passClientHandler;
  CommandReceiver* sendManager = nullptr;
  RobotSeats* robotSeats = nullptr;
  std::string gameType;
  std::vector<std::string> playerColors;
  int numFarmers = 0;
  int numTractors = 0;

  PlayerRecord* playerById(int id);
  const PlayerRecord* playerById(int id) const;
  // The player's game record, or null.
  PlayerGameRecord* getPlrData(int id);

  void passToPlayer(int id);

  // Each receiver gets its own copy of the data.
  void sendTo(int id, const std::string& name, const nlohmann::json& data);
  void sendToParticipants(const std::string& name, const nlohmann::json& data);
  void sendToOtherParticipants(const std::string& name, int senderId, const nlohmann::json& data);

 protected:
  void toClient(const std::string& name, const nlohmann::json& data);
  void toRobot(int id, const std::string& name, const nlohmann::json& data);
};

}  // namespace tessaland
