/*
 * Answers a single robot question from one line, without a running game: it rebuilds the tiles,
 * the dealt tile and the players' records, asks the robot for a play and returns it as a placement
 * request. Everything is read and checked before the robot is asked, and bad input throws
 * RecordError for the driver to print.
 */
#include "tools/headless/RobotQuery.h"

#include "core/model/Tile.h"
#include "core/model/serialization/RecordReader.h"
#include "core/robot/RobotPlayer.h"
#include "core/protocol/CommandNames.h"
#include "core/session/commands/GameCommands.h"
#include "core/util/Random.h"

namespace tessaland {

using nlohmann::json;

namespace {

std::vector<TilePtr> tileList(const json& line, const char* name) {
  const json& list = record::field(line, name, "robot");
  if (!list.is_array()) throw RecordError(std::string("robot.") + name + " is not a list");
  std::vector<TileServerSerialize> records;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Caught per entry, so that the error can name the list and the index, counted from 0.
    try {
      records.push_back(list[i].get<TileServerSerialize>());
    } catch (const RecordError& e) {
      throw RecordError(std::string(name) + " " + std::to_string(i) + ": " + e.what());
    }
  }
  return Tile::toTilesServer(records);
}

// Absent means 0, and a negative seed wraps around to a large unsigned one.
std::uint64_t seedOf(const json& line) {
  auto it = line.find("seed");
  if (it == line.end()) return 0;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer()) return static_cast<std::uint64_t>(it->get<std::int64_t>());
  throw RecordError("seed is not a whole number");
}

}  // namespace

json answerRobotQuery(const json& line) {
  const std::vector<TilePtr> board = tileList(line, fld::TILES_BOARD);
  for (const auto& t : board) {
    // Only board tiles need a cell; the bag's tiles are not checked for one.
    if (!t->positioned()) throw RecordError("robot.tilesBoard holds a tile that is not on a cell");
  }
  const std::vector<TilePtr> bag = tileList(line, fld::TILES_BAG);
  TilePtr dealt;
  try {
    dealt = Tile::toTileServer(record::objectField(line, fld::CURRENT_TILE, "robot").get<TileServerSerialize>());
  } catch (const RecordError& e) {
    throw RecordError(std::string("currentTile: ") + e.what());
  }
  // The record may carry a cell and a piece from an earlier state. Both are cleared, so the robot
  // starts from a tile that is not yet laid.
  dealt->position(OFF_BOARD, OFF_BOARD);
  dealt->removeModelMeeple();
  const int robotID = record::intField(line, fld::ROBOT_ID, "robot");

  PlrData own = record::objectField(line, fld::PLR_DATA, "robot").get<PlrData>();
  // A level on the line overrides the one in the robot's own record; absent or null keeps that
  // one.
  auto level = line.find("level");
  if (level != line.end() && !level->is_null()) {
    if (!level->is_string() && !level->is_number()) throw RecordError("robot.level is neither a text nor 0");
    own.robotLevel = *level;
  }

  ScoreTable table;
  const json& plrs = record::field(line, fld::PLRS_DATA, "robot");
  if (!plrs.is_array()) throw RecordError("robot.plrsData is not a list");
  // Turn order defaults to the order of the players' records.
  std::vector<int> places;
  for (const auto& p : plrs) {
    ScoreTableEntry e;
    e.playerID = record::intField(p, fld::PLR_ID, "plrsData");
    e.record = p.get<PlrData>();
    places.push_back(e.playerID);
    table.push_back(std::move(e));
  }
  if (auto it = line.find(fld::PLACES); it != line.end()) {
    if (!it->is_array()) throw RecordError("robot.places is not a list");
    // A given list replaces the default as a whole: records for 1, 2, 3 with places 3, 1, 2 play
    // in the order 3, 1, 2.
    places.clear();
    for (const auto& id : *it) places.push_back(record::asInt(id, "places entry"));
  }

  // A new generator for each query, so the answer does not depend on the queries before it.
  SeededRandom random(seedOf(line));
  const auto move = chooseRobotPlay(board, bag, robotID, table, places, own, *dealt, random);
  // Having no play is a valid answer, given as null and not as an error.
  if (!move) return json{{"play", nullptr}};
  return json{{"play", protocol::PlaceTileRequest{move->x, move->y, move->rotation, move->region, move->quadrant}}};
}

}  // namespace tessaland
