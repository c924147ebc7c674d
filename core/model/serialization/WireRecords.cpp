// JSON form of the four wire records. Reading is strict: a record that could
// not have come from the game is refused with a RecordError naming the field.

#include "core/model/TileCatalogue.h"
#include "core/util/Cell.h"
#include "core/model/serialization/MeepleRaw.h"
#include "core/model/serialization/PosCmd.h"
#include "core/model/serialization/RecordReader.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/model/serialization/Vector2Cmd.h"
#include "core/protocol/CommandNames.h"

namespace tessaland {

using nlohmann::json;

void to_json(json& j, const Vector2Cmd& v) { j = json{{fld::X, v.x}, {fld::Y, v.y}}; }

// Reads into a local and assigns only at the end, so a throw halfway leaves v untouched; the other
// readers below do the same.
void from_json(const json& j, Vector2Cmd& v) {
  Vector2Cmd r;
  r.x = record::intFieldIn(j, fld::X, "cell", -MAX_CELL_COORD, MAX_CELL_COORD);
  r.y = record::intFieldIn(j, fld::Y, "cell", -MAX_CELL_COORD, MAX_CELL_COORD);
  v = r;
}

void to_json(json& j, const PosCmd& v) {
  // A null list goes out as [], so whoever receives the record finds an array under both keys
  // unless the member holds some other value.
  auto list = [](const json& l) { return l.is_null() ? json::array() : l; };
  j = json{{fld::X, v.x}, {fld::Y, v.y}, {fld::FEATURE_DATA, list(v.featureData)}, {fld::QUAD_DATA, list(v.quadData)}};
}

void from_json(const json& j, PosCmd& v) {
  PosCmd r;
  r.x = record::intFieldIn(j, fld::X, "tileIndexes", -MAX_CELL_COORD, MAX_CELL_COORD);
  r.y = record::intFieldIn(j, fld::Y, "tileIndexes", -MAX_CELL_COORD, MAX_CELL_COORD);
  for (const char* list : {fld::FEATURE_DATA, fld::QUAD_DATA}) {
    auto it = j.find(list);
    // Absent, null and [] all leave the member at its default, so a written [] reads back as if
    // nothing had been set.
    if (it == j.end() || it->is_null() || (it->is_array() && it->empty())) continue;
    if (!it->is_array()) throw RecordError(std::string("tileIndexes.") + list + " is not a list");
    (std::string(list) == fld::FEATURE_DATA ? r.featureData : r.quadData) = *it;
  }
  v = std::move(r);
}

void to_json(json& j, const MeepleRaw& v) {
  j = json{{fld::PLAYER_ID, v.playerID},
           {fld::QUADRANT_ON_TILE, v.quadrantOnTile},
           {fld::REGION_ON_TILE, v.regionOnTile},
           {fld::TILE_INDEXES, v.tileIndexes},
           {fld::PIC_ID, v.picID}};
}

void from_json(const json& j, MeepleRaw& v) {
  MeepleRaw r;
  r.playerID = record::intField(j, fld::PLAYER_ID, "meeple");
  r.quadrantOnTile = record::intFieldIn(j, fld::QUADRANT_ON_TILE, "meeple", -1, 3);
  r.regionOnTile = record::intFieldIn(j, fld::REGION_ON_TILE, "meeple", -1, 4);
  // Each test is true when that slot is set, so equal results mean both or neither. Quadrant 2
  // with region -1 gives true and false and passes; -1 with -1, or 0 with 4, is refused.
  if ((r.quadrantOnTile >= 0) == (r.regionOnTile >= 0)) {
    throw RecordError("meeple must stand on exactly one of a side or a quadrant");
  }
  r.tileIndexes = record::objectField(j, fld::TILE_INDEXES, "meeple").get<PosCmd>();
  r.picID = record::intField(j, fld::PIC_ID, "meeple");
  // The value -1 skips the catalogue lookup and is accepted; any other number must have a row
  // there.
  if (r.picID != -1 && tileRowForPic(r.picID) == nullptr) {
    throw RecordError("meeple.picID " + std::to_string(r.picID) + " is not a tile picture");
  }
  v = std::move(r);
}

void to_json(json& j, const TileServerSerialize& v) {
  j = json{{fld::PIC, v.pic},
           {fld::ID, v.id},
           {fld::ROTATION, v.rotation},
           {fld::MEEPLE, v.meeple ? json(*v.meeple) : json(nullptr)},
           {fld::INDEXES, v.indexes}};
}

void from_json(const json& j, TileServerSerialize& v) {
  TileServerSerialize r;
  // The upper bound is the catalogue's own constant, so the accepted pictures follow it when kinds
  // are added.
  r.pic = record::intFieldIn(j, fld::PIC, "tile", 1, TILE_KINDS);
  r.id = record::intField(j, fld::ID, "tile");
  r.rotation = record::intFieldIn(j, fld::ROTATION, "tile", 0, 3);
  auto m = j.find(fld::MEEPLE);
  if (m != j.end() && !m->is_null()) {
    // Checked here so that a list or a number is reported as the tile's fault, before the piece's
    // reader looks for its fields.
    if (!m->is_object()) throw RecordError("tile.meeple is neither a record nor null");
    r.meeple = m->get<MeepleRaw>();
  }
  r.indexes = record::objectField(j, fld::INDEXES, "tile").get<Vector2Cmd>();
  v = std::move(r);
}

}  // namespace tessaland
