#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace tessaland::server {

// A table's game, as "new table" asks for it.
struct TableSettings {
  int numPlayers = 2;
  int numTiles = 80;
  int numFarmers = 4;
  int numTractors = 3;
  std::string gameType = "standard";
  int timeToThink = 45;
};

// The settings of a "new table" message, or nothing when a field is missing,
// of another type or out of range (players 2-5, tiles 40/60/80/100/120,
// farmers 2-7, tractors 1-5, robots 0 to players - 1, "standard").
struct NewTableRequest {
  TableSettings settings;
  int numRobots = 0;
  std::string password;
};
std::optional<NewTableRequest> readNewTable(const nlohmann::json &message);

nlohmann::json settingsJson(const TableSettings &settings);
std::optional<TableSettings> settingsFromJson(const nlohmann::json &record);

// The room's clocks. The defaults are the service's; tests shorten them.
struct RoomTiming {
  // How long the players' apps get to open the table before the game starts.
  int64_t readyWaitMs = 10'000;
  // A person's turn, counted from the moment the table shows it: the turn's
  // time × 1000 + 1000 ms.
  int64_t turnMs = 45'000 + 1'000;
  // A dropped person's turn is played by the robot after this much of it.
  int64_t droppedTurnMs = 10'000;
  // How long an app asked for a robot's move has to answer, each time.
  int64_t robotAnswerMs = 4'000;
  // The server's robot thinks for one to two seconds, as a local robot seat
  // does, so the tables can follow.
  int64_t robotThinkMinMs = 1'000;
  int64_t robotThinkMaxMs = 2'000;
  // Percent of each command's `timeout` (the table's animations) that the
  // room waits before its clocks start; 100 keeps the tables in step.
  int pacePercent = 100;
};

} // namespace tessaland::server
