#pragma once
// A table as the game server lists it in "tables", read leniently, and the
// order the table list shows them in: VIP tables first, then the oldest;
// and the request that joins or leaves one.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tessaland {

struct TableRecord {
  int id = 0;
  std::string creatorUsername;
  std::vector<std::string> participantUsernames;
  int maxPlayers = 0;
  int numPlayers = 0;
  bool hasPassword = false;
  int numTiles = 0;
  int numFarmers = 0;
  int numTractors = 0;
  int timeToThink = 0;
  // The VIP mark as text: the list compares it so.
  std::string vip;
  double dateCreated = 0;

  static TableRecord read(const nlohmann::json& record);
  // Every object entry of the list, in the list's order.
  static std::vector<TableRecord> readList(const nlohmann::json& list);
  // On `vip` descending as text, then `dateCreated` ascending; ties keep their order.
  static void sort(std::vector<TableRecord>& tables);

  // The body of "join table": action lobbyfld::ACTION_JOIN or ACTION_UNJOIN.
  static nlohmann::json joinRequest(std::int64_t room, const char* action, const std::string& password = "");

  bool seats(const std::string& nickname) const;
  int freeSeats() const { return maxPlayers - numPlayers; }
};

}  // namespace tessaland
