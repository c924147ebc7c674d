// JSON form of the two player records.

#include "model/PlayerVO.h"
#include "model/PlrData.h"
#include "model/serialization/RecordReader.h"

namespace tessaland {

using nlohmann::json;

namespace {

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

void to_json(json& j, const PlrData& p) {
  j = json{{"score", p.score},           {"color", p.color},
           {"numFarmers", p.numFarmers}, {"numTractors", p.numTractors},
           {"farmersUsed", p.farmersUsed}, {"robotLevel", p.robotLevel},
           {"timedOut", p.timedOut}};
}

void from_json(const json& j, PlrData& p) {
  record::requireObject(j, "plrData");
  PlrData r;
  readInt(j, "score", "plrData", r.score);
  readString(j, "color", "plrData", r.color);
  readInt(j, "numFarmers", "plrData", r.numFarmers);
  readInt(j, "numTractors", "plrData", r.numTractors);
  readInt(j, "farmersUsed", "plrData", r.farmersUsed);
  readBool(j, "timedOut", "plrData", r.timedOut);
  if (auto it = j.find("robotLevel"); it != j.end() && !it->is_null()) {
    if (!it->is_string() && !it->is_number()) {
      throw RecordError("plrData.robotLevel is neither a text nor a number");
    }
    r.robotLevel = *it;
  }
  p = std::move(r);
}

void to_json(json& j, const PlayerVO& p) {
  j = json{{"playerID", p.playerID},
           {"username", p.username},
           {"avatar", p.avatar},
           {"rank", p.rank},
           {"gender", p.gender},
           {"vip", p.vip},
           {"externalID", p.externalID},
           {"language", p.language},
           {"color", p.color},
           {"score", p.score},
           {"numFarmers", p.numFarmers},
           {"numTractors", p.numTractors},
           {"isOnline", p.isOnline},
           {"lanPoints", p.lanPoints},
           {"clientType", p.clientType},
           {"informationCollected", p.informationCollected},
           {"hasTurn", p.hasTurn}};
}

void from_json(const json& j, PlayerVO& p) {
  record::requireObject(j, "player");
  PlayerVO r;
  readInt(j, "playerID", "player", r.playerID);
  readString(j, "username", "player", r.username);
  readString(j, "avatar", "player", r.avatar);
  readInt(j, "rank", "player", r.rank);
  readString(j, "gender", "player", r.gender);
  readBool(j, "vip", "player", r.vip);
  readString(j, "externalID", "player", r.externalID);
  readString(j, "language", "player", r.language);
  readString(j, "color", "player", r.color);
  readInt(j, "score", "player", r.score);
  readInt(j, "numFarmers", "player", r.numFarmers);
  readInt(j, "numTractors", "player", r.numTractors);
  readBool(j, "isOnline", "player", r.isOnline);
  readInt(j, "lanPoints", "player", r.lanPoints);
  readString(j, "clientType", "player", r.clientType);
  readBool(j, "informationCollected", "player", r.informationCollected);
  readBool(j, "hasTurn", "player", r.hasTurn);
  p = std::move(r);
}

}  // namespace tessaland
