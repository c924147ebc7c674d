#pragma once
// A cell with two data lists; the game always leaves the lists empty.

#include <nlohmann/json.hpp>

namespace tessaland {

struct PosCmd {
  int x = 0;
  int y = 0;
  // Null stands for an empty list, so the common record allocates nothing;
  // both travel as lists either way.
  nlohmann::json featureData = nullptr;
  nlohmann::json quadData = nullptr;
  PosCmd clone() const { return *this; }
  bool operator==(const PosCmd&) const = default;
};

void to_json(nlohmann::json& j, const PosCmd& v);
// The lists are optional (empty when absent) but must be arrays when given.
void from_json(const nlohmann::json& j, PosCmd& v);

}  // namespace tessaland
