#pragma once
// The saved-game record of a local game, field by field. Reading one checks
// everything before anything is used, so a damaged record is refused whole.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/serialization/TileServerSerialize.h"
#include "server/PlayerRecord.h"

namespace tessaland {

struct GameState {
  std::vector<PlayerRecord> players;
  int selfID = 0;
  std::vector<int> randomPlayersOrder;
  int currentPlayerIndex = 0;
  std::vector<int> places;
  int currentPlayerID = 0;
  bool isPassToPlayer = false;
  std::string gameType;
  std::vector<TileServerSerialize> tilesBag;
  std::vector<TileServerSerialize> tilesBoard;
  std::optional<TileServerSerialize> currentTile;
  int startTileIndex = 0;
  std::vector<std::string> playerColors;
  int numFarmers = 0;
  int numTractors = 0;
  int timeToThink = 45;
  std::vector<std::string> robotLevels;
  bool operator==(const GameState&) const = default;
};

void to_json(nlohmann::json& j, const GameState& s);
// Throws RecordError naming what is wrong: a missing or mistyped field, a
// tile that cannot be rebuilt, a bag or drawn tile that is on a cell, turned
// or carries a piece, a board tile off the board, two tiles on one cell, a
// tile id used twice (the drawn tile also on the board), more than 82 tiles,
// a board that does not start on (0, 0) or has a tile touching none laid
// before it, two seats with one id, a turn order naming an unknown seat, a
// score outside 0..1,000,000, or a player with more pieces than the game
// gave out.
void from_json(const nlohmann::json& j, GameState& s);

}  // namespace tessaland
