// JSON form of the four wire records. Reading is strict: a record that could
// not have come from the game is refused with a RecordError naming the field.

#include "model/TileCatalogue.h"
#include "util/Cell.h"
#include "model/serialization/MeepleRaw.h"
#include "model/serialization/PosCmd.h"
#include "model/serialization/RecordReader.h"
#include "model/serialization/TileServerSerialize.h"
#include "model/serialization/Vector2Cmd.h"

namespace tessaland {

using nlohmann::json;

void to_json(json& j, const Vector2Cmd& v) { j = json{{"x", v.x}, {"y", v.y}}; }

void from_json(const json& j, Vector2Cmd& v) {
  Vector2Cmd r;
  r.x = record::intFieldIn(j, "x", "cell", -MAX_CELL_COORD, MAX_CELL_COORD);
  r.y = record::intFieldIn(j, "y", "cell", -MAX_CELL_COORD, MAX_CELL_COORD);
  v = r;
}

void to_json(json& j, const PosCmd& v) {
  auto list = [](const json& l) { return l.is_null() ? json::array() : l; };
  j = json{{"x", v.x}, {"y", v.y}, {"featureData", list(v.featureData)}, {"quadData", list(v.quadData)}};
}

void from_json(const json& j, PosCmd& v) {
  PosCmd r;
  r.x = record::intFieldIn(j, "x", "tileIndexes", -MAX_CELL_COORD, MAX_CELL_COORD);
  r.y = record::intFieldIn(j, "y", "tileIndexes", -MAX_CELL_COORD, MAX_CELL_COORD);
  for (const char* list : {"featureData", "quadData"}) {
    auto it = j.find(list);
    if (it == j.end() || it->is_null() || (it->is_array() && it->empty())) continue;
    if (!it->is_array()) throw RecordError(std::string("tileIndexes.") + list + " is not a list");
    (std::string(list) == "featureData" ? r.featureData : r.quadData) = *it;
  }
  v = std::move(r);
}

void to_json(json& j, const MeepleRaw& v) {
  j = json{{"playerID", v.playerID},
           {"quadrantOnTile", v.quadrantOnTile},
           {"regionOnTile", v.regionOnTile},
           {"tileIndexes", v.tileIndexes},
           {"picID", v.picID}};
}

void from_json(const json& j, MeepleRaw& v) {
  MeepleRaw r;
  r.playerID = record::intField(j, "playerID", "meeple");
  r.quadrantOnTile = record::intFieldIn(j, "quadrantOnTile", "meeple", -1, 3);
  r.regionOnTile = record::intFieldIn(j, "regionOnTile", "meeple", -1, 4);
  if ((r.quadrantOnTile >= 0) == (r.regionOnTile >= 0)) {
    throw RecordError("meeple must stand on exactly one of a side or a quadrant");
  }
  r.tileIndexes = record::objectField(j, "tileIndexes", "meeple").get<PosCmd>();
  r.picID = record::intField(j, "picID", "meeple");
  if (r.picID != -1 && tileRowForPic(r.picID) == nullptr) {
    throw RecordError("meeple.picID " + std::to_string(r.picID) + " is not a tile picture");
  }
  v = std::move(r);
}

void to_json(json& j, const TileServerSerialize& v) {
  j = json{{"pic", v.pic},
           {"id", v.id},
           {"rotation", v.rotation},
           {"meeple", v.meeple ? json(*v.meeple) : json(nullptr)},
           {"indexes", v.indexes}};
}

void from_json(const json& j, TileServerSerialize& v) {
  TileServerSerialize r;
  r.pic = record::intFieldIn(j, "pic", "tile", 1, TILE_KINDS);
  r.id = record::intField(j, "id", "tile");
  r.rotation = record::intFieldIn(j, "rotation", "tile", 0, 3);
  auto m = j.find("meeple");
  if (m != j.end() && !m->is_null()) {
    if (!m->is_object()) throw RecordError("tile.meeple is neither a record nor null");
    r.meeple = m->get<MeepleRaw>();
  }
  r.indexes = record::objectField(j, "indexes", "tile").get<Vector2Cmd>();
  v = std::move(r);
}

}  // namespace tessaland
