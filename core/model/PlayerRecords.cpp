// JSON form of the two player records.

#include "core/model/PlayerVO.h"
#include "core/model/PlrData.h"
#include "core/model/serialization/RecordReader.h"
#include "core/protocol/CommandNames.h"

namespace tessaland {

using nlohmann::json;

namespace {

// A missing field leaves out as it was, so the default of the record being filled stands. A field
// that is present, even as null, goes to the record reader.
void readInt(const json& j, const char* name, const char* where, int& out) {
  if (j.contains(name)) out = record::intField(j, name, where);
}
void readBool(const json& j, const char* name, const char* where, bool& out) {
  if (j.contains(name)) out = record::boolField(j, name, where);
}
void readString(const json& j, const char* name, const char* where, std::string& out) {
  if (j.contains(name)) out = record::stringField(j, name, where);
}

}  // namespace

PlrData PlrData::clone() const {
  PlrData c(score, color, numFarmers, numTractors);
  c.timedOut = timedOut;
  c.farmersUsed = farmersUsed;
  return c;
}

// Each inner pair starts with a text, so the JSON library builds an object rather than an array.
// The fields written here are those from_json reads, so a new one needs a line in both.
void to_json(json& j, const PlrData& p) {
  j = json{{fld::SCORE, p.score},           {fld::COLOR, p.color},
           {fld::NUM_FARMERS, p.numFarmers}, {fld::NUM_TRACTORS, p.numTractors},
           {fld::FARMERS_USED, p.farmersUsed}, {fld::ROBOT_LEVEL, p.robotLevel},
           {fld::TIMED_OUT, p.timedOut}};
}

// Fills a fresh record and moves it into p only at the end. An exception on the way leaves p
// unchanged, and a field missing from j gets its default, not the value p had before.
void from_json(const json& j, PlrData& p) {
  record::requireObject(j, "plrData");
  PlrData r;
  readInt(j, fld::SCORE, "plrData", r.score);
  readString(j, fld::COLOR, "plrData", r.color);
  readInt(j, fld::NUM_FARMERS, "plrData", r.numFarmers);
  readInt(j, fld::NUM_TRACTORS, "plrData", r.numTractors);
  readInt(j, fld::FARMERS_USED, "plrData", r.farmersUsed);
  readBool(j, fld::TIMED_OUT, "plrData", r.timedOut);
  // Null counts as missing here and keeps the default level. The value may be of two types, so it
  // is checked by hand: 3 and "3" both pass, while true, a list or an object throws.
  if (auto it = j.find(fld::ROBOT_LEVEL); it != j.end() && !it->is_null()) {
    if (!it->is_string() && !it->is_number()) {
      throw RecordError("plrData.robotLevel is neither a text nor a number");
    }
    r.robotLevel = *it;
  }
  p = std::move(r);
}

void to_json(json& j, const PlayerVO& p) {
  j = json{{fld::PLAYER_ID, p.playerID},
           {fld::USERNAME, p.username},
           {fld::AVATAR, p.avatar},
           {fld::RANK, p.rank},
           {fld::GENDER, p.gender},
           {fld::VIP, p.vip},
           {fld::EXTERNAL_ID, p.externalID},
           {fld::LANGUAGE, p.language},
           {fld::COLOR, p.color},
           {fld::SCORE, p.score},
           {fld::NUM_FARMERS, p.numFarmers},
           {fld::NUM_TRACTORS, p.numTractors},
           {fld::IS_ONLINE, p.isOnline},
           {fld::LAN_POINTS, p.lanPoints},
           {fld::CLIENT_TYPE, p.clientType},
           {fld::INFORMATION_COLLECTED, p.informationCollected},
           {fld::HAS_TURN, p.hasTurn}};
}

// Replaces the whole player instead of merging: a record with only a score gives that score and
// defaults elsewhere, even if p had a username. To change single fields of an existing player, a
// caller must not read a partial record into it.
void from_json(const json& j, PlayerVO& p) {
  record::requireObject(j, "player");
  PlayerVO r;
  readInt(j, fld::PLAYER_ID, "player", r.playerID);
  readString(j, fld::USERNAME, "player", r.username);
  readString(j, fld::AVATAR, "player", r.avatar);
  readInt(j, fld::RANK, "player", r.rank);
  readString(j, fld::GENDER, "player", r.gender);
  readBool(j, fld::VIP, "player", r.vip);
  readString(j, fld::EXTERNAL_ID, "player", r.externalID);
  readString(j, fld::LANGUAGE, "player", r.language);
  readString(j, fld::COLOR, "player", r.color);
  readInt(j, fld::SCORE, "player", r.score);
  readInt(j, fld::NUM_FARMERS, "player", r.numFarmers);
  readInt(j, fld::NUM_TRACTORS, "player", r.numTractors);
  readBool(j, fld::IS_ONLINE, "player", r.isOnline);
  readInt(j, fld::LAN_POINTS, "player", r.lanPoints);
  readString(j, fld::CLIENT_TYPE, "player", r.clientType);
  readBool(j, fld::INFORMATION_COLLECTED, "player", r.informationCollected);
  readBool(j, fld::HAS_TURN, "player", r.hasTurn);
  p = std::move(r);
}

}  // namespace tessaland
