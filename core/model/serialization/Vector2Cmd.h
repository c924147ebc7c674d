#pragma once
// A board cell as it travels: {x, y}; (-999, -999) is off the board.

#include <nlohmann/json.hpp>

namespace tessaland {

struct Vector2Cmd {
  int x = -999;
  int y = -999;
  Vector2Cmd clone() const { return *this; }
  bool operator==(const Vector2Cmd&) const = default;
};

void to_json(nlohmann::json& j, const Vector2Cmd& v);
// Throws RecordError on a missing or mistyped field.
void from_json(const nlohmann::json& j, Vector2Cmd& v);

}  // namespace tessaland
