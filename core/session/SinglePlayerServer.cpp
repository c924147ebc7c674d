/*
 * Turns a player count, names and levels into seats, and builds a server that is both the game
 * session and the delivery the session sends through. In a solo game the constructor chooses the
 * seat at the device; in a pass-to-player game passToPlayer moves it from person to person.
 */
#include "core/session/SinglePlayerServer.h"

#include <stdexcept>

#include "core/model/TileCatalogue.h"
#include "core/text/Texts.h"

namespace tessaland {

std::vector<std::string> SinglePlayerServer::playerNames;
std::vector<std::string> SinglePlayerServer::robotLevels;

namespace {

// Seats count from 0 and the shown number from 1, so seat 2 without a name becomes "Player 3" in
// English.
std::string seatName(const std::vector<std::string>& names, std::size_t seat) {
  if (seat < names.size() && !names[seat].empty()) return names[seat];
  return Texts::inst().get("Player") + " " + std::to_string(seat + 1);
}

}  // namespace

std::string SinglePlayerServer::playerNameForSeat(std::size_t seat) { return seatName(playerNames, seat); }

GameSetup SinglePlayerServer::localSetup(bool isPassToPlayer, int numPlayers, int numFarmers, int numTractors,
                                         std::string gameType, std::vector<std::string> playerColors,
                                         const std::vector<std::string>& names,
                                         const std::vector<std::string>& levels) {
  if (numPlayers < 0 || numPlayers == 1 || numPlayers > MAX_PLAYERS) {
    throw std::invalid_argument("a local game has 2 to 5 players");
  }
  GameSetup setup;
  setup.isPassToPlayer = isPassToPlayer;
  setup.numFarmers = numFarmers;
  setup.numTractors = numTractors;
  setup.gameType = std::move(gameType);
  setup.playerColors = std::move(playerColors);
  setup.robotLevels = levels;
  for (int seat = 0; seat < numPlayers; ++seat) {
    SeatSetup s;
    const bool robot = !isPassToPlayer && seat > 0;
    // Three seats get the ids 9, 10, 11 when the device is passed around, and 9, -1, -2 in a solo
    // game. The sign matters later: a restored game tells robots by it.
    s.id = isPassToPlayer ? PLAYER_ID + seat : (seat == 0 ? PLAYER_ID : -seat);
    s.kind = robot ? SeatKind::ROBOT : SeatKind::DEVICE_PERSON;
    s.name = seatName(names, static_cast<std::size_t>(seat));
    if (robot) {
      // Seat 0 is the person, so robot seat 1 takes levels[0]. A list that is too short leaves the
      // remaining robots without a level from here.
      const auto level = static_cast<std::size_t>(seat - 1);
      if (level < levels.size()) s.robotLevel = levels[level];
    }
    setup.seats.push_back(std::move(s));
  }
  return setup;
}

SinglePlayerServer::SinglePlayerServer(Scheduler& scheduler, Random& random, CommandReceiver* manager,
                                       GameSetup setup)
    : LocalDelivery(manager), GameSession(scheduler, random, *this, std::move(setup)) {
  // LocalDelivery is built first because the session takes it as its delivery; the session can be
  // attached to it only now that both exist.
  attach(*this);
  // With no seats, as for a game about to be restored, the loop finds nobody and self is not set
  // here.
  if (!isPassToPlayer) {
    for (std::size_t seat = 0; seat < players.size(); ++seat) {
      if (seatKinds[seat] == SeatKind::DEVICE_PERSON) {
        self = players[seat].id;
        break;
      }
    }
  }
}

void SinglePlayerServer::passToPlayer(int id) {
  // self changes before the handler runs, so the handler already finds the new player in place.
  self = id;
  if (passClientHandler) passClientHandler(id);
}

}  // namespace tessaland
