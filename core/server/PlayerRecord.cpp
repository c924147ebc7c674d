/*
 * Turns a seat and its nested game record into JSON and back. Both readers fill a local `out` and
 * move it into the target only after the last field has passed, so a RecordError leaves the
 * caller's record as it was. The seat reader hands `customData` to the game-record reader, so one
 * bad field inside refuses the whole seat.
 */
#include "server/PlayerRecord.h"

#include "model/serialization/RecordReader.h"
#include "server/CommandNames.h"

namespace tessaland {

using nlohmann::json;

void to_json(json& j, const PlayerGameRecord& r) {
  j = json{{fld::COLOR, r.color},
           {fld::SCORE, r.score},
           {fld::NUM_FARMERS, r.numFarmers},
           {fld::NUM_TRACTORS, r.numTractors}};
  // The key is left out when no level is set; the reader takes an absent or null key as "no
  // level", so such a record survives the round trip.
  if (r.robotLevel) j[fld::ROBOT_LEVEL] = *r.robotLevel;
}

void from_json(const json& j, PlayerGameRecord& r) {
  PlayerGameRecord out;
  out.color = record::stringField(j, fld::COLOR, "customData");
  // No game comes near a million points; the bound keeps sums from wrapping.
  out.score = record::intFieldIn(j, fld::SCORE, "customData", 0, MAX_SCORE);
  out.numFarmers = record::intFieldIn(j, fld::NUM_FARMERS, "customData", 0, 1000);
  out.numTractors = record::intFieldIn(j, fld::NUM_TRACTORS, "customData", 0, 1000);
  if (auto it = j.find(fld::ROBOT_LEVEL); it != j.end() && !it->is_null()) {
    if (!it->is_string()) throw RecordError("customData.robotLevel is not a text");
    out.robotLevel = it->get<std::string>();
  }
  r = std::move(out);
}

void to_json(json& j, const PlayerRecord& r) {
  j = json{{fld::ID, r.id},
           {fld::NICKNAME, r.nickname},
           {fld::AVATAR, r.avatar},
           {fld::GENDER, r.gender},
           {fld::VIP, r.vip},
           {fld::EXTERNAL_ID, r.externalID},
           {fld::CLIENT, r.client},
           {fld::EXTRAS, r.extras},
           {fld::RANK, r.rank},
           {fld::CUSTOM_DATA, r.customData}};
}

void from_json(const json& j, PlayerRecord& r) {
  PlayerRecord out;
  out.id = record::intField(j, fld::ID, "player");
  out.nickname = record::stringField(j, fld::NICKNAME, "player");
  out.avatar = record::stringField(j, fld::AVATAR, "player");
  out.gender = record::stringField(j, fld::GENDER, "player");
  out.vip = record::boolField(j, fld::VIP, "player");
  const json& ext = record::field(j, fld::EXTERNAL_ID, "player");
  // Kept as raw JSON because both kinds are valid; a number is written back as a number and a text
  // as a text.
  if (!ext.is_number() && !ext.is_string()) throw RecordError("player.externalID is neither a number nor a text");
  out.externalID = ext;
  out.client = record::stringField(j, fld::CLIENT, "player");
  out.extras = record::objectField(j, fld::EXTRAS, "player");
  out.rank = record::intField(j, fld::RANK, "player");
  // objectField only settles that this is an object; get() then runs the PlayerGameRecord reader
  // above, whose errors name "customData" instead of "player".
  out.customData = record::objectField(j, fld::CUSTOM_DATA, "player").get<PlayerGameRecord>();
  r = std::move(out);
}

}  // namespace tessaland
