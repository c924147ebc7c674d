#pragma once
// A piece as it travels: owner, place on its tile, and the tile's cell and
// picture.

#include <nlohmann/json.hpp>

#include "core/model/serialization/PosCmd.h"

namespace tessaland {

struct MeepleRaw {
  int playerID = 0;
  int quadrantOnTile = -1;
  int regionOnTile = -1;
  PosCmd tileIndexes{-999, -999};
  int picID = -1;
  MeepleRaw clone() const { return *this; }
  bool operator==(const MeepleRaw&) const = default;
};

void to_json(nlohmann::json& j, const MeepleRaw& v);
// Checks the side (-1..4), the quadrant (-1..3) and that at most one of them
// is set, and that picID is -1 or a catalogue picture.
void from_json(const nlohmann::json& j, MeepleRaw& v);

}  // namespace tessaland
