#pragma once
// What a new game is made of: its seats (who sits where, by what name, and
// whether a robot plays it), its supplies and its colours. Built by whoever
// starts a game and handed to the session as a value.

#include <optional>
#include <string>
#include <vector>

namespace tessaland {

enum class SeatKind {
  ROBOT,          // played by a robot player of the server
  DEVICE_PERSON,  // a person at this device
  REMOTE_PERSON,  // a person at a client of their own
};

struct SeatSetup {
  int id = 0;
  std::string name;
  SeatKind kind = SeatKind::DEVICE_PERSON;
  std::optional<std::string> robotLevel;  // robots only
};

struct GameSetup {
  bool isPassToPlayer = false;
  int numFarmers = 0;
  int numTractors = 0;
  std::string gameType;
  // Seat colours in seat order.
  std::vector<std::string> playerColors;
  std::vector<SeatSetup> seats;
  // The robot levels of the set-up, in the order chosen; saved games keep them.
  std::vector<std::string> robotLevels;
  // Copies of each catalogue row in the bag (start tile included); empty
  // for the catalogue's own counts.
  std::vector<int> tileCounts;
};

}  // namespace tessaland
