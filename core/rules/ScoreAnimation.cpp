/*
 * Converts one award to JSON and back, with cells as x and y objects, and rejects a record whose
 * tiles or meeps is not a list.
 */
#include "core/rules/ScoreAnimation.h"

#include "core/model/serialization/RecordReader.h"
#include "core/model/serialization/Vector2Cmd.h"

namespace tessaland {

using nlohmann::json;

namespace {
json cellJson(const Cell& c) { return json{{"x", c.x}, {"y", c.y}}; }
Cell readCell(const json& j) {
  const auto v = j.get<Vector2Cmd>();
  return Cell{v.x, v.y};
}
}  // namespace

void to_json(json& j, const ScoreAnimation& a) {
  json tiles = json::array();
  for (const Cell& c : a.tiles) tiles.push_back(cellJson(c));
  // These keys are the ones from_json looks up, so a renamed key must change in both.
  j = json{{"tiles", std::move(tiles)},
           {"score", a.score},
           {"center", cellJson(a.center)},
           {"playerID", a.playerID},
           {"meeps", a.meeps}};
}

void from_json(const json& j, ScoreAnimation& a) {
  // Everything is read into a local value and moved out last, so a throw halfway leaves the
  // caller's animation as it was.
  ScoreAnimation r;
  const auto& tiles = record::field(j, "tiles", "animation");
  if (!tiles.is_array()) throw RecordError("animation.tiles is not a list");
  for (const auto& t : tiles) r.tiles.push_back(readCell(t));
  r.score = record::intField(j, "score", "animation");
  r.center = readCell(record::objectField(j, "center", "animation"));
  r.playerID = record::intField(j, "playerID", "animation");
  const auto& meeps = record::field(j, "meeps", "animation");
  if (!meeps.is_array()) throw RecordError("animation.meeps is not a list");
  for (const auto& m : meeps) r.meeps.push_back(m.get<MeepleRaw>());
  a = std::move(r);
}

}  // namespace tessaland
