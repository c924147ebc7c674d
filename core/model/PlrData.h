#pragma once
// Per-player game state as the robot sees it.

#include <nlohmann/json.hpp>
#include <string>

namespace tessaland {

struct PlrData {
  int score = 0;
  std::string color;
  int numFarmers = 0;
  int numTractors = 0;
  int farmersUsed = 0;
  // A level text ("easy", "medium", "hard") or 0, as online robot records
  // carry it; 0 is not "easy".
  nlohmann::json robotLevel = 0;
  bool timedOut = false;

  PlrData() = default;
  PlrData(int s, std::string c, int farmers, int tractors)
      : score(s), color(std::move(c)), numFarmers(farmers), numTractors(tractors) {}

  bool isEasy() const { return robotLevel.is_string() && robotLevel.get<std::string>() == "easy"; }
  // Copies score, colour, supplies, timedOut and farmersUsed (not the level).
  PlrData clone() const;
  bool operator==(const PlrData&) const = default;
};

void to_json(nlohmann::json& j, const PlrData& p);
// Missing fields keep their defaults; a field of the wrong type is a RecordError.
void from_json(const nlohmann::json& j, PlrData& p);

}  // namespace tessaland
