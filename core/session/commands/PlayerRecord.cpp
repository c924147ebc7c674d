/*
 * Converts seats and their game records to and from JSON, checking the values on the way in.
 * Reading a PlayerRecord takes its fields one after another and hands the nested customData object
 * to the PlayerGameRecord reader, so a fault in either rejects the whole player. Both readers fill
 * a local copy and move it out last, which leaves the target untouched when a check throws.
 */
#include "core/session/commands/PlayerRecord.h"

#include "core/model/serialization/RecordReader.h"
#include "core/protocol/CommandNames.h"

namespace tessaland {

using nlohmann::json;

// Compares contents, not pointers, and is case-sensitive: "blue" passes, "Blue" and an empty text
// do not.
bool isSeatColor(std::string_view color) {
  for (const char* c : SEAT_COLORS) {
    if (color == c) return true;
  }
  return false;
}

// Decodes one code point per pass and counts it in the loop header. The bytes E2 82 AC give 2,
// then 2*64+2 = 130, then 130*64+44 = 8364, which is U+20AC and counts as one character. Empty
// text gives 0, not none.
std::optional<std::size_t> utf8Chars(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t at = 0; at < text.size(); ++chars) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      len = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      len = 2;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      len = 3;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      len = 4;
      cp = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // Must precede the loop below, which reads len - 1 further bytes without a bounds check of its
    // own.
    if (at + len > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k) {
      const auto next = static_cast<unsigned char>(text[at + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode's range.
    static constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
    // LEAST is indexed by the sequence length. C0 80 decodes to 0, below the 0x80 that two bytes
    // must reach, so it is refused.
    if (cp < LEAST[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
    at += len;
  }
  return chars;
}

void to_json(json& j, const PlayerGameRecord& r) {
  // Assigning a new object drops whatever j held, so no old robotLevel survives when r has none.
  j = json{{fld::COLOR, r.color},
           {fld::SCORE, r.score},
           {fld::NUM_FARMERS, r.numFarmers},
           {fld::NUM_TRACTORS, r.numTractors}};
  if (r.robotLevel) j[fld::ROBOT_LEVEL] = *r.robotLevel;
}

void from_json(const json& j, PlayerGameRecord& r) {
  PlayerGameRecord out;
  out.color = record::stringField(j, fld::COLOR, "customData");
  if (!isSeatColor(out.color)) {
    throw RecordError("customData.color is none of blue, red, green, purple and yellow");
  }
  // No game comes near a million points; the bound keeps sums from wrapping.
  out.score = record::intFieldIn(j, fld::SCORE, "customData", 0, MAX_SCORE);
  out.numFarmers = record::intFieldIn(j, fld::NUM_FARMERS, "customData", 0, 1000);
  out.numTractors = record::intFieldIn(j, fld::NUM_TRACTORS, "customData", 0, 1000);
  // A missing robotLevel and a null one both read as none; another type is an error.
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
  const auto chars = utf8Chars(out.nickname);
  // Tests whether there is a count, not whether it is zero. The limit below then applies to code
  // points: 14 Cyrillic letters pass although they take 28 bytes.
  if (!chars) throw RecordError("player.nickname is not UTF-8 text");
  if (*chars > MAX_NICKNAME_CHARS) {
    throw RecordError("player.nickname has " + std::to_string(*chars) + " characters, more than " +
                      std::to_string(MAX_NICKNAME_CHARS));
  }
  out.avatar = record::stringField(j, fld::AVATAR, "player");
  out.gender = record::stringField(j, fld::GENDER, "player");
  out.vip = record::boolField(j, fld::VIP, "player");
  const json& ext = record::field(j, fld::EXTERNAL_ID, "player");
  // Kept as JSON instead of being converted, so a number stays a number and a text stays a text
  // when written back.
  if (!ext.is_number() && !ext.is_string()) throw RecordError("player.externalID is neither a number nor a text");
  out.externalID = ext;
  out.client = record::stringField(j, fld::CLIENT, "player");
  out.extras = record::objectField(j, fld::EXTRAS, "player");
  out.rank = record::intField(j, fld::RANK, "player");
  out.customData = record::objectField(j, fld::CUSTOM_DATA, "player").get<PlayerGameRecord>();
  r = std::move(out);
}

}  // namespace tessaland
