/*
 * Seats the players of a game on one device and routes named commands to them. The constructor
 * fills players from the class-wide name and level lists, so those must be set before a game is
 * built. The send methods then choose between the device's client and the robot seats: by the sign
 * of the id, by isRobot, or straight to the client when the device is shared. A receiver that is
 * not plugged in is skipped in silence.
 */
#include "server/SinglePlayerServer.h"

#include <stdexcept>

#include "model/TileCatalogue.h"
#include "text/Texts.h"

namespace tessaland {

std::vector<std::string> SinglePlayerServer::playerNames;
std::vector<std::string> SinglePlayerServer::robotLevels;

std::string SinglePlayerServer::playerNameForSeat(std::size_t seat) {
  // An empty entry falls back as well, so a list with a gap at seat 1 still gives that seat the
  // default word and a 2.
  if (seat < playerNames.size() && !playerNames[seat].empty()) return playerNames[seat];
  return Texts::inst().get("Player") + " " + std::to_string(seat + 1);
}

SinglePlayerServer::SinglePlayerServer(bool passToPlayerGame, CommandReceiver* manager, int numPlayers,
                                       int farmers, int tractors, std::string type,
                                       std::vector<std::string> colors)
    : isPassToPlayer(passToPlayerGame),
      sendManager(manager),
      gameType(std::move(type)),
      playerColors(std::move(colors)),
      numFarmers(farmers),
      numTractors(tractors) {
  if (numPlayers < 0 || numPlayers == 1 || numPlayers > MAX_PLAYERS) {
    throw std::invalid_argument("a local game has 2 to 5 players");
  }
  for (int seat = 0; seat < numPlayers; ++seat) {
    PlayerRecord p;
    if (isPassToPlayer) {
      p.id = PLAYER_ID + seat;
    } else {
      // Seat 0 is the person; seats 1 and 2 get ids -1 and -2, and sendTo reads a negative id as a
      // robot.
      p.id = seat == 0 ? PLAYER_ID : -seat;
    }
    p.nickname = playerNameForSeat(static_cast<std::size_t>(seat));
    p.customData.numFarmers = numFarmers;
    p.customData.numTractors = numTractors;
    if (p.isRobot()) {
      // robotLevels has no entry for the person, so seat 1 reads index 0; a shorter list leaves
      // the record's own level.
      const auto level = static_cast<std::size_t>(seat - 1);
      if (level < robotLevels.size()) p.customData.robotLevel = robotLevels[level];
    }
    players.push_back(std::move(p));
  }
  if (!isPassToPlayer && numPlayers > 0) self = PLAYER_ID;
}

PlayerRecord* SinglePlayerServer::playerById(int id) {
  for (auto& p : players) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const PlayerRecord* SinglePlayerServer::playerById(int id) const {
  for (const auto& p : players) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

PlayerGameRecord* SinglePlayerServer::getPlrData(int id) {
  PlayerRecord* p = playerById(id);
  return p ? &p->customData : nullptr;
}

void SinglePlayerServer::passToPlayer(int id) {
  self = id;
  if (passClientHandler) passClientHandler(id);
}

void SinglePlayerServer::toClient(const std::string& name, const nlohmann::json& data) {
  if (sendManager) sendManager->handleCommand(name, data);
}

void SinglePlayerServer::toRobot(int id, const std::string& name, const nlohmann::json& data) {
  if (robotSeats) robotSeats->handleCommandToRobot(id, name, data);
}

void SinglePlayerServer::sendTo(int id, const std::string& name, const nlohmann::json& data) {
  if (isPassToPlayer || id >= 0) {
    toClient(name, data);
  } else {
    toRobot(id, name, data);
  }
}

void SinglePlayerServer::sendToParticipants(const std::string& name, const nlohmann::json& data) {
  // The copy keeps the data steady if a receiver changes the object the caller passed.
  const nlohmann::json copy = data;
  toClient(name, copy);
  if (isPassToPlayer) return;
  for (const auto& p : players) {
    if (p.isRobot()) toRobot(p.id, name, copy);
  }
}

void SinglePlayerServer::sendToOtherParticipants(const std::string& name, int senderId,
                                                 const nlohmann::json& data) {
  if (isPassToPlayer) return;
  // With self unset the client counts as another participant and gets the command.
  if (!self || senderId != *self) toClient(name, data);
  for (const auto& p : players) {
    if (p.isRobot() && p.id != senderId) toRobot(p.id, name, data);
  }
}

}  // namespace tessaland
