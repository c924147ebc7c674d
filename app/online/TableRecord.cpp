/*
 * Turns the server's loosely typed table list into records and orders them for display. readList()
 * filters the entries and passes each object to read(), which keeps a usable record even when
 * fields are missing; sort() then works on the finished records.
 */
#include "app/online/TableRecord.h"

#include <algorithm>

#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"
#include "core/session/commands/FieldReader.h"

namespace tessaland {

namespace {

// Asking the JSON library for a string from another type would throw, so other values are written
// as JSON text: true becomes "true" and 5 becomes "5".
std::string asText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

}  // namespace

TableRecord TableRecord::read(const nlohmann::json& record) {
  static const nlohmann::json none = nlohmann::json::object();
  // The empty object is static, so the reference stays valid, and a record that is no object reads
  // as one without fields.
  const nlohmann::json& r = record.is_object() ? record : none;
  const protocol::FieldReader f(r, protocol::ReadMode::LENIENT, "table");
  TableRecord t;
  t.id = f.integer(fld::ID);
  t.creatorUsername = f.text(lobbyfld::CREATOR);
  for (const auto& name : f.list(lobbyfld::PARTICIPANTS)) t.participantUsernames.push_back(asText(name));
  t.maxPlayers = f.integer(lobbyfld::MAX_PLAYERS);
  t.numPlayers = f.integer(lobbyfld::NUM_PLAYERS);
  t.hasPassword = f.boolean(lobbyfld::HAS_PASSWORD);
  t.numTiles = f.integer(fld::NUM_TILES);
  t.numFarmers = f.integer(fld::NUM_FARMERS);
  t.numTractors = f.integer(fld::NUM_TRACTORS);
  t.timeToThink = f.integer(fld::TIME_TO_THINK);
  const auto vip = r.find(fld::VIP);
  t.vip = vip == r.end() ? "" : asText(*vip);
  const auto date = r.find(lobbyfld::DATE_CREATED);
  // A date that is missing or not a number leaves 0, which sorts ahead of positive dates within
  // the same VIP text.
  if (date != r.end() && date->is_number()) t.dateCreated = date->get<double>();
  return t;
}

std::vector<TableRecord> TableRecord::readList(const nlohmann::json& list) {
  std::vector<TableRecord> out;
  if (!list.is_array()) return out;
  for (const auto& entry : list) {
    // Skipping other entries avoids rows made up of nothing but defaults.
    if (entry.is_object()) out.push_back(read(entry));
  }
  return out;
}

void TableRecord::sort(std::vector<TableRecord>& tables) {
  std::stable_sort(tables.begin(), tables.end(), [](const TableRecord& a, const TableRecord& b) {
    // Text order puts "1" before "0" and "0" before an empty mark, but also "9" before "10".
    if (a.vip != b.vip) return a.vip > b.vip;
    return a.dateCreated < b.dateCreated;
  });
}

bool TableRecord::seats(const std::string& nickname) const {
  // The match is exact, including upper and lower case.
  return std::find(participantUsernames.begin(), participantUsernames.end(), nickname) != participantUsernames.end();
}

nlohmann::json TableRecord::joinRequest(std::int64_t room, const char* action, const std::string& password) {
  // Pairs that begin with a string make the library build an object here. The password field is
  // present even when empty.
  return {{lobbyfld::ROOM_ID, room}, {lobbyfld::ACTION, action}, {lobbyfld::PASSWORD, password}};
}

}  // namespace tessaland
