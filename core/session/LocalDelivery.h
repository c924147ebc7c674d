#pragma once
// The delivery of a local game (solo or pass-to-player): the device's client
// gets its commands through the CommandReceiver, robot seats through
// RobotSeats. In a pass-to-player game every seat is on the one device,
// which is handed from player to player.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/session/Delivery.h"

namespace tessaland {

class GameSession;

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

class LocalDelivery : public Delivery {
 public:
  explicit LocalDelivery(CommandReceiver* client) : sendManager(client) {}

  // The session whose seats this delivers to; set before its first command.
  void attach(const GameSession& session) { session_ = &session; }

  CommandReceiver* sendManager = nullptr;
  RobotSeats* robotSeats = nullptr;
  // Told of every hand-over of a pass-to-player game.
  std::function<void(int)> passClientHandler;
  // The player holding the device: the person of a solo game, the player
  // handed the device last in a pass-to-player game.
  std::optional<int> self;

  void toSeat(int id, const std::string& name, const nlohmann::json& data) override;
  void toParticipants(const std::string& name, const nlohmann::json& data) override;
  void toOtherParticipants(int senderId, const std::string& name, const nlohmann::json& data) override;
  void toPeople(const std::string& name, const nlohmann::json& data) override;
  void handOver(int id) override;
  void resumedFor(int id) override { self = id; }

 protected:
  void toClient(const std::string& name, const nlohmann::json& data);
  void toRobot(int id, const std::string& name, const nlohmann::json& data);

 private:
  bool shared() const;
  bool robot(int id) const;

  const GameSession* session_ = nullptr;
};

}  // namespace tessaland
