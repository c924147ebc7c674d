#pragma once
// A seat of a local game: the record that travels in "players_info" and in
// saved games, with the player's game record (`customData`).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tessaland {

inline constexpr int MAX_SCORE = 1'000'000;

struct PlayerGameRecord {
  std::string color;
  int score = 0;
  int numFarmers = 0;
  int numTractors = 0;
  std::optional<std::string> robotLevel;  // robots only
  bool operator==(const PlayerGameRecord&) const = default;
};

struct PlayerRecord {
  int id = 0;
  std::string nickname;
  std::string avatar;
  std::string gender = "male";
  bool vip = false;
  nlohmann::json externalID = 0;
  std::string client = "android";
  nlohmann::json extras = nlohmann::json::object();
  int rank = 1;
  PlayerGameRecord customData;

  // Ids are negative exactly for robots.
  bool isRobot() const { return id < 0; }
  bool operator==(const PlayerRecord&) const = default;
};

void to_json(nlohmann::json& j, const PlayerGameRecord& r);
void from_json(const nlohmann::json& j, PlayerGameRecord& r);
void to_json(nlohmann::json& j, const PlayerRecord& r);
// Strict: every field must be present with its type (a RecordError otherwise).
void from_json(const nlohmann::json& j, PlayerRecord& r);

}  // namespace tessaland
