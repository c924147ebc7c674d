#include "app/online/TableRecord.h"

#include <algorithm>

#include "core/session/commands/FieldReader.h"

namespace tessaland {

namespace {

std::string asText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

}  // namespace

TableRecord TableRecord::read(const nlohmann::json& record) {
  static const nlohmann::json none = nlohmann::json::object();
  const nlohmann::json& r = record.is_object() ? record : none;
  const protocol::FieldReader f(r, protocol::ReadMode::LENIENT, "table");
  TableRecord t;
  t.id = f.integer("id");
  t.creatorUsername = f.text("creatorUsername");
  for (const auto& name : f.list("participantUsernames")) t.participantUsernames.push_back(asText(name));
  t.maxPlayers = f.integer("maxPlayers");
  t.numPlayers = f.integer("numPlayers");
  t.hasPassword = f.boolean("hasPassword");
  t.numTiles = f.integer("numTiles");
  t.numFarmers = f.integer("numFarmers");
  t.numTractors = f.integer("numTractors");
  t.timeToThink = f.integer("timeToThink");
  const auto vip = r.find("vip");
  t.vip = vip == r.end() ? "" : asText(*vip);
  const auto date = r.find("dateCreated");
  if (date != r.end() && date->is_number()) t.dateCreated = date->get<double>();
  return t;
}

std::vector<TableRecord> TableRecord::readList(const nlohmann::json& list) {
  std::vector<TableRecord> out;
  if (!list.is_array()) return out;
  for (const auto& entry : list) {
    if (entry.is_object()) out.push_back(read(entry));
  }
  return out;
}

void TableRecord::sort(std::vector<TableRecord>& tables) {
  std::stable_sort(tables.begin(), tables.end(), [](const TableRecord& a, const TableRecord& b) {
    if (a.vip != b.vip) return a.vip > b.vip;
    return a.dateCreated < b.dateCreated;
  });
}

bool TableRecord::seats(const std::string& nickname) const {
  return std::find(participantUsernames.begin(), participantUsernames.end(), nickname) != participantUsernames.end();
}

}  // namespace tessaland
