#pragma once
// The robot seats of a solo game. Every command the local game server
// delivers to a robot arrives here; the seat named as the current player
// waits for the table to show the turn (the command's timeout plus one to two
// seconds on the server's scheduler), asks a fresh robot player for a move
// and sends it to the server as its own placement request.
//
// Whoever builds the game plugs the seats into its local delivery
// (server.robotSeats = &seats); the seats must not outlive the session, and
// the local server's leave() stops the pending move.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/session/GameSession.h"
#include "core/session/LocalDelivery.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class LocalRobotSeats final : public RobotSeats {
 public:
  explicit LocalRobotSeats(GameSession& server);
  ~LocalRobotSeats() override;
  LocalRobotSeats(const LocalRobotSeats&) = delete;
  LocalRobotSeats& operator=(const LocalRobotSeats&) = delete;

  // Acts only on data whose currentPlayerID is robotId: schedules the move.
  void handleCommandToRobot(int robotId, const std::string& name, const nlohmann::json& data) override;
  // Cancels the pending move held in robotTimeout.
  void leave() override;

  // The move scheduled last. A newer move replaces the reference; an older
  // timer that has not fired still fires.
  std::optional<TimerId> robotTimeout;

  // Called just before and just after each robot decision, so a caller can
  // measure decisions (the core itself reads no clock).
  std::function<void()> beforeDecision;
  std::function<void()> afterDecision;

 private:
  void play(int robotId, const std::string& name, const nlohmann::json& data);

  GameSession& server_;
  // Timers hold a weak reference, so one that fires after the seats are gone
  // does nothing.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace tessaland
