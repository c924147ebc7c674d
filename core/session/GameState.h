#pragma once
// The saved-game record of a local game, field by field. Reading one checks
// everything before anything is used, so a damaged record is refused whole.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/model/serialization/RecordError.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/session/commands/PlayerRecord.h"

namespace tessaland {

// The largest saved games, of five seats near the end with many pieces out,
// are about 11 KB of text and 1,100 JSON values; these limits leave room
// twenty times over and keep a hostile record cheap to refuse.
inline constexpr std::size_t MAX_SAVE_TEXT_BYTES = 256 * 1024;
inline constexpr std::size_t MAX_SAVE_VALUES = 20'000;
// No text of a saved game (a key, a colour, a robot level, an avatar, ...)
// comes near this.
inline constexpr std::size_t MAX_SAVE_FIELD_BYTES = 256;
// A seat's `extras` is empty in local games.
inline constexpr std::size_t MAX_SEAT_EXTRAS_VALUES = 64;

// The stored text of a saved game as JSON. RecordError, without parsing, for
// a text longer than MAX_SAVE_TEXT_BYTES; RecordError for text that is not
// JSON or nests too deep.
nlohmann::json parseSavedGameText(const std::string& text);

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
// Throws RecordError naming what is wrong. Before any field is read: more
// than MAX_SAVE_VALUES values, or a text (or key) longer than
// MAX_SAVE_FIELD_BYTES; every list's length is checked before its entries.
// Then: a missing or mistyped field; a seat's extras of more than
// MAX_SEAT_EXTRAS_VALUES values; fewer than 2 or more than 5 seats, two
// seats with one id or one colour, a colour none of SEAT_COLORS, a name that
// is not UTF-8 or longer than MAX_NICKNAME_CHARS; a turn order that is not
// every seat once; a device's player (selfID) without a seat or on a robot
// seat; a current player without a seat; game colours none of the five or
// named twice, more than 5 of them, more than 4 robot levels; a tile that
// cannot be rebuilt, a bag or drawn tile that is on a cell, turned or
// carries a piece, a board tile off the board, two tiles on one cell, a tile
// id used twice (the drawn tile also on the board), more than 82 tiles, a
// board that does not start on (0, 0) or has a tile touching none laid
// before it; a score outside 0..1,000,000, or a player with more pieces than
// the game gave out.
void from_json(const nlohmann::json& j, GameState& s);

}  // namespace tessaland
