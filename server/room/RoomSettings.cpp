/*
 * Reads table settings from JSON and writes them back, refusing input that breaks the game's
 * limits. readNewTable takes an app's request, and settingsFromJson takes a record in the flat
 * form settingsJson produces. Both fetch numbers through whole and end in valid, so the same
 * ranges hold for either source.
 */
#include "server/room/RoomSettings.h"

#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"

#include <array>

namespace tessaland::server {

namespace {

// Gives nothing for a missing key or a value that is not a JSON integer, so 4.0 and "4" are both
// refused.
std::optional<int> whole(const nlohmann::json &record, const char *key) {
  auto found = record.find(key);
  if (found == record.end() || !found->is_number_integer()) {
    return std::nullopt;
  }
  int64_t value = found->get<int64_t>();
  // Checked on 64 bits before the cast to int: 4294967298 is refused here, while narrowing it
  // first could turn it into 2.
  if (value < -1000 || value > 1000) {
    return std::nullopt;
  }
  return int(value);
}

bool validTiles(int tiles) {
  constexpr std::array<int, 5> OFFERED{40, 60, 80, 100, 120};
  for (int offered : OFFERED) {
    if (tiles == offered) {
      return true;
    }
  }
  return false;
}

bool valid(const TableSettings &s) {
  return s.numPlayers >= 2 && s.numPlayers <= 5 && validTiles(s.numTiles) && s.numFarmers >= 2 && s.numFarmers <= 7 &&
         s.numTractors >= 1 && s.numTractors <= 5 && s.gameType == "standard";
}

} // namespace

std::optional<NewTableRequest> readNewTable(const nlohmann::json &message) {
  if (!message.is_object()) {
    return std::nullopt;
  }
  auto players = whole(message, lobbyfld::NUM_PLAYERS);
  // A missing robot count means 0, but one that is present and malformed refuses the whole
  // message.
  auto robots = message.contains(lobbyfld::NUM_ROBOTS) ? whole(message, lobbyfld::NUM_ROBOTS) : std::optional<int>(0);
  auto type = message.find(fld::GAME_TYPE);
  auto custom = message.find(fld::CUSTOM_DATA);
  if (!players || !robots || type == message.end() || !type->is_string() || custom == message.end() ||
      !custom->is_object()) {
    return std::nullopt;
  }
  auto tiles = whole(*custom, fld::NUM_TILES);
  auto farmers = whole(*custom, fld::NUM_FARMERS);
  auto tractors = whole(*custom, fld::NUM_TRACTORS);
  if (!tiles || !farmers || !tractors) {
    return std::nullopt;
  }
  // The time to think is not taken from the message, so it keeps its default of 45.
  NewTableRequest request;
  request.settings.numPlayers = *players;
  request.settings.numTiles = *tiles;
  request.settings.numFarmers = *farmers;
  request.settings.numTractors = *tractors;
  request.settings.gameType = type->get<std::string>();
  request.numRobots = *robots;
  auto password = message.find(lobbyfld::PASSWORD);
  // A null password is treated like a missing one. The limit of 256 counts bytes, not characters.
  if (password != message.end() && !password->is_null()) {
    if (!password->is_string() || password->get_ref<const std::string &>().size() > 256) {
      return std::nullopt;
    }
    request.password = password->get<std::string>();
  }
  // At least one seat must be left for a person: with 4 players, 3 robots pass and 4 are refused.
  if (!valid(request.settings) || request.numRobots < 0 || request.numRobots >= request.settings.numPlayers) {
    return std::nullopt;
  }
  return request;
}

nlohmann::json settingsJson(const TableSettings &s) {
  return {{lobbyfld::NUM_PLAYERS, s.numPlayers}, {fld::NUM_TILES, s.numTiles},   {fld::NUM_FARMERS, s.numFarmers},
          {fld::NUM_TRACTORS, s.numTractors}, {fld::GAME_TYPE, s.gameType}, {fld::TIME_TO_THINK, s.timeToThink}};
}

std::optional<TableSettings> settingsFromJson(const nlohmann::json &record) {
  if (!record.is_object()) {
    return std::nullopt;
  }
  TableSettings s;
  auto players = whole(record, lobbyfld::NUM_PLAYERS);
  auto tiles = whole(record, fld::NUM_TILES);
  auto farmers = whole(record, fld::NUM_FARMERS);
  auto tractors = whole(record, fld::NUM_TRACTORS);
  auto think = whole(record, fld::TIME_TO_THINK);
  if (!players || !tiles || !farmers || !tractors || !think) {
    return std::nullopt;
  }
  // The game type is not read back from the record; s keeps its default "standard", which valid
  // requires.
  s.numPlayers = *players;
  s.numTiles = *tiles;
  s.numFarmers = *farmers;
  s.numTractors = *tractors;
  s.timeToThink = *think;
  if (!valid(s)) {
    return std::nullopt;
  }
  return s;
}

} // namespace tessaland::server
