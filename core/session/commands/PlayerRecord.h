#pragma once
// A seat of a local game: the record that travels in "players_info" and in
// saved games, with the player's game record (`customData`).

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tessaland {

inline constexpr int MAX_SCORE = 1'000'000;
// The seat colours the set-up offers, in its order. A colour names the
// seat's pictures, so no other text may stand for one.
inline constexpr std::array<const char*, 5> SEAT_COLORS{"blue", "red", "green", "purple", "yellow"};
// The most characters (code points) the set-up lets a seat's name have.
inline constexpr std::size_t MAX_NICKNAME_CHARS = 14;

bool isSeatColor(std::string_view color);
// Characters (code points) of UTF-8 text, or none when it is not valid UTF-8.
std::optional<std::size_t> utf8Chars(std::string_view text);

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
// Strict: every field must be present with its type, the colour one of
// SEAT_COLORS and the name valid UTF-8 of at most MAX_NICKNAME_CHARS
// characters (a RecordError otherwise).
void from_json(const nlohmann::json& j, PlayerRecord& r);

}  // namespace tessaland
