#include "core/session/GameState.h"

#include <set>
#include <vector>

#include "core/model/TileCatalogue.h"
#include "core/model/serialization/RecordReader.h"
#include "core/protocol/CommandNames.h"

namespace tessaland {

using nlohmann::json;

namespace {

const char* const WHERE = "saved game";

// A list of at most `most` entries; the length is checked before any entry
// is read.
const json& listField(const json& j, const char* name, std::size_t most) {
  const json& v = record::field(j, name, WHERE);
  if (!v.is_array()) throw RecordError(std::string(WHERE) + "." + name + " is not a list");
  if (v.size() > most) {
    throw RecordError(std::string(WHERE) + "." + name + " has " + std::to_string(v.size()) +
                      " entries, more than " + std::to_string(most));
  }
  return v;
}

std::vector<int> intList(const json& j, const char* name, std::size_t most) {
  std::vector<int> out;
  for (const auto& v : listField(j, name, most)) out.push_back(record::asInt(v, std::string(name) + " entry"));
  return out;
}

std::vector<std::string> textList(const json& j, const char* name, std::size_t most) {
  std::vector<std::string> out;
  for (const auto& v : listField(j, name, most)) {
    if (!v.is_string()) throw RecordError(std::string(name) + " holds an entry that is not a text");
    out.push_back(v.get<std::string>());
  }
  return out;
}

// Texts go on to the table, which writes them out as JSON again: only valid
// UTF-8 can be.
void checkText(const std::string& text) {
  if (text.size() > MAX_SAVE_FIELD_BYTES) {
    throw RecordError("the saved game holds a text of " + std::to_string(text.size()) + " bytes, more than " +
                      std::to_string(MAX_SAVE_FIELD_BYTES));
  }
  if (!utf8Chars(text)) throw RecordError("the saved game holds a text that is not UTF-8");
}

// One pass over a value, before any of it is read: it counts every value as
// its list or object is reached and stops at the first limit, so a huge
// record costs no more than the limits to refuse. No recursion: the nesting
// of a record built in memory is not bounded by the parser.
void checkSize(const json& record, std::size_t maxValues, const std::string& what) {
  std::size_t values = 1;
  std::vector<const json*> todo{&record};
  while (!todo.empty()) {
    const json& v = *todo.back();
    todo.pop_back();
    if (v.is_string()) {
      checkText(v.get_ref<const std::string&>());
    } else if (v.is_structured()) {
      values += v.size();
      if (values > maxValues) throw RecordError(what + " holds more than " + std::to_string(maxValues) + " values");
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (v.is_object()) checkText(it.key());
        todo.push_back(&*it);
      }
    }
  }
}

std::string seatText(int id) { return "seat " + std::to_string(id); }

// The turn order holds every seat once; the device's player is a person
// and the current player a seat, so every turn has someone to play it.
void checkSeats(const GameState& r) {
  std::set<int> ids;
  std::set<std::string> colors;
  for (const auto& p : r.players) {
    ids.insert(p.id);
    if (!colors.insert(p.customData.color).second) {
      throw RecordError("two seats have the colour " + p.customData.color);
    }
  }
  std::set<int> placed;
  for (int id : r.places) {
    if (!ids.count(id)) throw RecordError("the turn order names the unknown " + seatText(id));
    if (!placed.insert(id).second) throw RecordError("the turn order names " + seatText(id) + " twice");
  }
  if (placed.size() != ids.size()) throw RecordError("the turn order leaves out a seat");
  if (!ids.count(r.selfID)) throw RecordError("the device's player " + std::to_string(r.selfID) + " has no seat");
  if (r.selfID < 0) throw RecordError("the device's player " + std::to_string(r.selfID) + " is a robot");
  if (!ids.count(r.currentPlayerID)) {
    throw RecordError("the current player " + std::to_string(r.currentPlayerID) + " has no seat");
  }
  std::set<std::string> gameColors;
  for (const auto& c : r.playerColors) {
    if (!isSeatColor(c)) throw RecordError("playerColors holds a colour that is none of the five");
    if (!gameColors.insert(c).second) throw RecordError("playerColors names " + c + " twice");
  }
}

TileServerSerialize readTile(const json& v, const std::string& what) {
  try {
    return v.get<TileServerSerialize>();
  } catch (const RecordError& e) {
    throw RecordError(what + ": " + e.what());
  }
}

void requireLoose(const TileServerSerialize& t, const std::string& what) {
  if (t.indexes.x != -999 || t.indexes.y != -999) throw RecordError(what + " stands on a cell");
  if (t.rotation != 0) throw RecordError(what + " is turned");
  if (t.meeple) throw RecordError(what + " carries a piece");
}

// A game holds the 82 tiles at most, its board starts at (0, 0) and every
// later tile was laid next to an earlier one. Such a board stays within 82
// cells of the start however the game goes on, so every place it offers is
// one the rules accept.
void checkBoardShape(const GameState& r) {
  const std::size_t tiles = r.tilesBag.size() + r.tilesBoard.size() + (r.currentTile ? 1 : 0);
  if (tiles > static_cast<std::size_t>(TOTAL_TILES)) {
    throw RecordError("the game holds " + std::to_string(tiles) + " tiles, more than " +
                      std::to_string(TOTAL_TILES));
  }
  if (r.tilesBoard.empty()) throw RecordError("the board has no start tile");
  if (r.tilesBoard.front().indexes.x != 0 || r.tilesBoard.front().indexes.y != 0) {
    throw RecordError("the start tile is not on (0, 0)");
  }
  std::set<std::pair<int, int>> laid;
  for (std::size_t i = 0; i < r.tilesBoard.size(); ++i) {
    const auto& c = r.tilesBoard[i].indexes;
    const bool touches = laid.count({c.x - 1, c.y}) || laid.count({c.x + 1, c.y}) ||
                         laid.count({c.x, c.y - 1}) || laid.count({c.x, c.y + 1});
    if (i > 0 && !touches) {
      throw RecordError("board tile " + std::to_string(i) + " touches no tile laid before it");
    }
    laid.insert({c.x, c.y});
  }
}

// Farmers come back and tractors stay on the board, so what a player holds
// and has on the board never exceeds what the game gave it.
void checkSupplies(const GameState& r) {
  for (const auto& p : r.players) {
    int farmers = p.customData.numFarmers;
    int tractors = p.customData.numTractors;
    for (const auto& t : r.tilesBoard) {
      if (!t.meeple || t.meeple->playerID != p.id) continue;
      (t.meeple->regionOnTile > -1 ? farmers : tractors) += 1;
    }
    if (farmers > r.numFarmers || tractors > r.numTractors) {
      throw RecordError("player " + std::to_string(p.id) + " has more pieces than the game gave out");
    }
  }
}

}  // namespace

json parseSavedGameText(const std::string& text) {
  if (text.size() > MAX_SAVE_TEXT_BYTES) {
    throw RecordError("the saved game is " + std::to_string(text.size()) + " bytes long, more than " +
                      std::to_string(MAX_SAVE_TEXT_BYTES));
  }
  return record::parseRecordText(text);
}

void to_json(json& j, const GameState& s) {
  j = json{{fld::PLAYERS, s.players},
           {fld::SELF_ID, s.selfID},
           {fld::RANDOM_PLAYERS_ORDER, s.randomPlayersOrder},
           {fld::CURRENT_PLAYER_INDEX, s.currentPlayerIndex},
           {fld::PLACES, s.places},
           {fld::CURRENT_PLAYER_ID, s.currentPlayerID},
           {fld::IS_PASS_TO_PLAYER, s.isPassToPlayer},
           {fld::GAME_TYPE, s.gameType},
           {fld::TILES_BAG, s.tilesBag},
           {fld::TILES_BOARD, s.tilesBoard},
           {fld::CURRENT_TILE, s.currentTile ? json(*s.currentTile) : json(nullptr)},
           {fld::START_TILE_INDEX, s.startTileIndex},
           {fld::PLAYER_COLORS, s.playerColors},
           {fld::NUM_FARMERS, s.numFarmers},
           {fld::NUM_TRACTORS, s.numTractors},
           {fld::TIME_TO_THINK, s.timeToThink},
           {fld::ROBOT_LEVELS, s.robotLevels}};
}

void from_json(const json& j, GameState& s) {
  record::requireObject(j, WHERE);
  checkSize(j, MAX_SAVE_VALUES, std::string("the ") + WHERE);
  GameState r;

  constexpr auto SEATS = static_cast<std::size_t>(MAX_PLAYERS);
  constexpr auto TILES = static_cast<std::size_t>(TOTAL_TILES);
  const json& players = listField(j, fld::PLAYERS, SEATS);
  if (players.size() < 2) {
    throw RecordError("the saved game has " + std::to_string(players.size()) + " seats, not 2 to 5");
  }
  std::set<int> ids;
  for (std::size_t i = 0; i < players.size(); ++i) {
    try {
      // A seat's extras go back into every later save of the game, which
      // must stay within the limits however the game goes on.
      if (players[i].is_object() && players[i].contains(fld::EXTRAS)) {
        checkSize(players[i][fld::EXTRAS], MAX_SEAT_EXTRAS_VALUES, "extras");
      }
      r.players.push_back(players[i].get<PlayerRecord>());
    } catch (const RecordError& e) {
      throw RecordError("player " + std::to_string(i) + ": " + e.what());
    }
    if (!ids.insert(r.players.back().id).second) {
      throw RecordError("two seats have the id " + std::to_string(r.players.back().id));
    }
  }

  r.selfID = record::intField(j, fld::SELF_ID, WHERE);
  r.randomPlayersOrder = intList(j, fld::RANDOM_PLAYERS_ORDER, SEATS);
  r.places = intList(j, fld::PLACES, SEATS);
  r.currentPlayerIndex = record::intField(j, fld::CURRENT_PLAYER_INDEX, WHERE);
  r.currentPlayerID = record::intField(j, fld::CURRENT_PLAYER_ID, WHERE);
  r.isPassToPlayer = record::boolField(j, fld::IS_PASS_TO_PLAYER, WHERE);
  r.gameType = record::stringField(j, fld::GAME_TYPE, WHERE);

  std::set<int> tileIds;
  auto claimId = [&](const TileServerSerialize& t, const std::string& what) {
    if (!tileIds.insert(t.id).second) throw RecordError(what + " reuses tile id " + std::to_string(t.id));
  };
  const json& bag = listField(j, fld::TILES_BAG, TILES);
  for (std::size_t i = 0; i < bag.size(); ++i) {
    const std::string what = "bag tile " + std::to_string(i);
    r.tilesBag.push_back(readTile(bag[i], what));
    requireLoose(r.tilesBag.back(), what);
    claimId(r.tilesBag.back(), what);
  }
  const json& board = listField(j, fld::TILES_BOARD, TILES);
  std::set<std::pair<int, int>> cells;
  for (std::size_t i = 0; i < board.size(); ++i) {
    const std::string what = "board tile " + std::to_string(i);
    r.tilesBoard.push_back(readTile(board[i], what));
    const auto& t = r.tilesBoard.back();
    if (t.indexes.x <= -999 || t.indexes.y <= -999) throw RecordError(what + " is not on a cell");
    if (!cells.insert({t.indexes.x, t.indexes.y}).second) {
      throw RecordError(what + " shares its cell with another tile");
    }
    claimId(t, what);
  }
  if (auto it = j.find(fld::CURRENT_TILE); it != j.end() && !it->is_null()) {
    r.currentTile = readTile(*it, "the drawn tile");
    requireLoose(*r.currentTile, "the drawn tile");
    claimId(*r.currentTile, "the drawn tile");
  }
  checkBoardShape(r);
  r.startTileIndex = record::intFieldIn(j, fld::START_TILE_INDEX, WHERE, 0, TILE_KINDS - 1);
  r.playerColors = textList(j, fld::PLAYER_COLORS, SEATS);
  r.numFarmers = record::intFieldIn(j, fld::NUM_FARMERS, WHERE, 0, 1000);
  r.numTractors = record::intFieldIn(j, fld::NUM_TRACTORS, WHERE, 0, 1000);
  r.timeToThink = record::intField(j, fld::TIME_TO_THINK, WHERE);
  // One level for each seat after the first.
  r.robotLevels = textList(j, fld::ROBOT_LEVELS, SEATS - 1);
  checkSeats(r);
  checkSupplies(r);
  s = std::move(r);
}

}  // namespace tessaland
