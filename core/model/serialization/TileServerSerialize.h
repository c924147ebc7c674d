#pragma once
// A tile as it travels: picture, id, rotation, cell and piece. Everything else
// is rebuilt from the catalogue.

#include <nlohmann/json.hpp>
#include <optional>

#include "core/model/serialization/MeepleRaw.h"
#include "core/model/serialization/Vector2Cmd.h"

namespace tessaland {

struct TileServerSerialize {
  int pic = 0;
  int id = 0;
  int rotation = 0;
  std::optional<MeepleRaw> meeple;
  Vector2Cmd indexes;
  TileServerSerialize clone() const { return *this; }
  bool operator==(const TileServerSerialize&) const = default;
};

void to_json(nlohmann::json& j, const TileServerSerialize& v);
// Checks pic 1..35 and rotation 0..3; a null or absent meeple is none.
void from_json(const nlohmann::json& j, TileServerSerialize& v);

}  // namespace tessaland
