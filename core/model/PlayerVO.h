#pragma once
// A player as the table knows it.

#include <nlohmann/json.hpp>
#include <string>

namespace tessaland {

struct PlayerVO {
  int playerID = 0;
  std::string username;
  std::string avatar;
  int rank = 0;
  std::string gender;
  bool vip = false;
  std::string externalID;
  std::string language;
  std::string color = "blue";
  int score = 0;
  int numFarmers = 0;
  int numTractors = 0;
  bool isOnline = false;
  int lanPoints = 0;
  std::string clientType;
  bool informationCollected = false;
  bool hasTurn = false;
  bool operator==(const PlayerVO&) const = default;
};

void to_json(nlohmann::json& j, const PlayerVO& p);
// Missing fields keep their defaults; a field of the wrong type is a RecordError.
void from_json(const nlohmann::json& j, PlayerVO& p);

}  // namespace tessaland
