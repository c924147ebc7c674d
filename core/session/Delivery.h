#pragma once
// Where a game session's commands go. The session says to whom a command is
// (one seat, every participant, every participant but the sender, every
// person) and when the turn passes to a player; the delivery knows where
// each seat sits: on this device, in a robot, or behind a socket.
//
// Each receiver gets its own copy of the data.

#include <nlohmann/json.hpp>
#include <string>

namespace tessaland {

class Delivery {
 public:
  virtual ~Delivery() = default;
  // To the player of that id (a request's answer, a resumed game's table).
  virtual void toSeat(int id, const std::string& name, const nlohmann::json& data) = 0;
  // To every participant: the people's clients and the robot seats.
  virtual void toParticipants(const std::string& name, const nlohmann::json& data) = 0;
  // To every participant but the sender of the request it follows.
  virtual void toOtherParticipants(int senderId, const std::string& name, const nlohmann::json& data) = 0;
  // To the people's clients only; robot seats need no table.
  virtual void toPeople(const std::string& name, const nlohmann::json& data) = 0;
  // The turn goes to that player: a shared device is handed over to them.
  virtual void handOver(int id) = 0;
  // A saved game resumes for the player who saved it.
  virtual void resumedFor(int id) = 0;
};

}  // namespace tessaland
