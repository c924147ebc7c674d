#pragma once
// What the table knows of its game, as the game's commands told it: where
// the game runs, the room, the players met and their seats, whose turn it is,
// the points by kind and how the game ended. The command handler writes it,
// the turn counts the own player's pieces off and on, and the awards are
// tallied as they come; the picture only reads it.

#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/PlayerVO.h"
#include "core/session/ScoreKinds.h"

namespace tessaland {

struct TableState {
  static constexpr const char* MULTIPLAYER = "multiplayer";
  static constexpr const char* SINGLEPLAYER = "singleplayer";
  static constexpr const char* PASS_TO_PLAYER = "passtoplayer";

  std::string mode = MULTIPLAYER;
  int roomID = 0;
  // One record per player id met, in the order met; a deque keeps the
  // references that the panels hold valid.
  std::deque<PlayerVO> players;
  bool playersCollected = false;
  bool gameStarted = false;
  int timeToThink = 0;
  // The player ids in seat order.
  std::vector<int> places;
  int currentPlayerID = 0;
  // Tiles left in the bag after the turn's draw.
  int tilesLeft = 0;
  bool gameOver = false;
  // Every award since the start, by kind; whole while the table has seen
  // every award of the game (a table opened on a running game has not,
  // unless its tally was kept beside the save it resumes).
  ScoreKindTally scoreKinds;
  bool scoreKindsWhole = false;
  nlohmann::json gameOverData = nlohmann::json::array();

  bool isLocalGame() const { return mode == SINGLEPLAYER || mode == PASS_TO_PLAYER; }
  PlayerVO* findPlayer(int id);
  const PlayerVO* findPlayer(int id) const;
  // Never empty: an id not met before gets a new record.
  PlayerVO& getPlayerByID(int id);
  // For reading: the record met, or a blank one of that id.
  PlayerVO player(int id) const;
};

}  // namespace tessaland
