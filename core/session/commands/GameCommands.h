/*
 * Defines the payloads of the game commands as plain comparable structs and gives each command one
 * reading routine. JSON enters through from_json or readCommand; both wrap it in a FieldReader
 * that carries a mode and the record's NAME, then call the same read overload, so strict and
 * lenient reading share their code. The records hold data and no behaviour beyond equality.
 * Structs without a NAME are parts of a command, held in its lists or maps.
 */
#pragma once
// One record per in-room game command, with its JSON form. to_json writes
// the command's data as it travels; from_json reads it strictly (the
// server's way); readCommand<R>(data, ReadMode::LENIENT) reads it as a
// client does, with fallbacks for what is missing or mistyped.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/model/PlrData.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/model/serialization/Vector2Cmd.h"
#include "core/protocol/CommandNames.h"
#include "core/rules/ScoreAnimation.h"
#include "core/session/commands/FieldReader.h"
#include "core/session/commands/PlayerRecord.h"
#include "core/util/Cell.h"

namespace tessaland::protocol {

// Server to client.

struct PlayersInfo {
  static constexpr const char* NAME = cmd::PLAYERS_INFO;
  std::vector<PlayerRecord> playersInfo;
  // Compares member by member, and vectors element by element, so the same players in another
  // order are unequal. A defaulted comparison is deleted when a member's type has no == of its
  // own, which matters when adding a field.
  bool operator==(const PlayersInfo&) const = default;
};

struct PlayerColor {
  int playerID = 0;
  std::string color;
  bool operator==(const PlayerColor&) const = default;
};

struct Start {
  static constexpr const char* NAME = cmd::START;
  int timeToThink = 0;
  std::vector<int> places;
  std::vector<PlayerColor> playerColors;
  int numFarmers = 0;
  int numTractors = 0;
  int startTileIndex = 0;
  bool operator==(const Start&) const = default;
};

struct CurrentPlayerTurn {
  static constexpr const char* NAME = cmd::CURRENT_PLAYER_TURN;
  int currentPlayerID = 0;
  int numTiles = 0;
  int timeout = 0;
  int time = 0;
  int picID = 0;
  bool operator==(const CurrentPlayerTurn&) const = default;
};

struct PlaceTileResponse {
  static constexpr const char* NAME = cmd::PLACE_TILE_RESPONSE;
  int errorCode = 0;
  bool operator==(const PlaceTileResponse&) const = default;
};

struct PlaceUpdate {
  static constexpr const char* NAME = cmd::PLACE_UPDATE;
  int playerID = 0;
  int picID = 0;
  int id = 0;
  // One Vector2Cmd here, while PlaceTileRequest has two separate ints, xPos and yPos; code that
  // turns a request into an update has to map between the two shapes.
  Vector2Cmd indexes;
  int rotation = 0;
  // Starts at -1, as quadrantOnTile does, so a default-built record stays distinct from one that
  // names index 0.
  int regionOnTile = -1;
  int quadrantOnTile = -1;
  bool operator==(const PlaceUpdate&) const = default;
};

struct PlayScoreAnimations {
  static constexpr const char* NAME = cmd::PLAY_SCORE_ANIMATIONS;
  std::vector<ScoreAnimation> animations;
  bool operator==(const PlayScoreAnimations&) const = default;
};

struct MeepleCount {
  int playerID = 0;
  int numFarmers = 0;
  int numTractors = 0;
  bool operator==(const MeepleCount&) const = default;
};

struct UpdateMeeples {
  static constexpr const char* NAME = cmd::UPDATE_MEEPLES;
  std::vector<MeepleCount> meeples;
  int timeout = 0;
  bool operator==(const UpdateMeeples&) const = default;
};

struct ScoreEntry {
  int playerID = 0;
  int score = 0;
  int numFarmers = 0;
  int numTractors = 0;
  bool operator==(const ScoreEntry&) const = default;
};

struct UpdateScores {
  static constexpr const char* NAME = cmd::UPDATE_SCORES;
  std::vector<ScoreEntry> scores;
  int timeout = 0;
  bool operator==(const UpdateScores&) const = default;
};

struct Outcome {
  int playerID = 0;
  std::string playerUsername;
  int score = 0;
  bool operator==(const Outcome&) const = default;
};

struct GameOver {
  static constexpr const char* NAME = cmd::GAME_OVER;
  // Highest score first.
  std::vector<Outcome> outcomesList;
  bool operator==(const GameOver&) const = default;
};

struct RestoreGame {
  static constexpr const char* NAME = cmd::RESTORE_GAME;
  std::vector<TileServerSerialize> board;
  bool operator==(const RestoreGame&) const = default;
};

struct BagCount {
  int now = 0;
  int total = 0;
  bool operator==(const BagCount&) const = default;
};

// The map is ordered by key. Handed over directly, nlohmann/json writes a map with int keys as an
// array of pairs, not as an object, so to_json and read must agree on the form used.
struct BagTilesResponse {
  static constexpr const char* NAME = cmd::BAG_TILES_RESPONSE;
  // By picture number.
  std::map<int, BagCount> bagTiles;
  bool operator==(const BagTilesResponse&) const = default;
};

struct PlayerState {
  int plrID = 0;
  PlrData record;
  bool operator==(const PlayerState&) const = default;
};

struct GetPlayAi {
  static constexpr const char* NAME = cmd::GET_PLAY_AI;
  int robotID = 0;
  std::vector<TileServerSerialize> tilesBoard;
  std::vector<TileServerSerialize> tilesBag;
  TileServerSerialize currentTile;
  PlrData plrData;
  // Each entry pairs a PlrData with its plrID, whereas plrData above stands alone without an id.
  std::vector<PlayerState> plrsData;
  // Optional, so an absent text stays distinct from an empty one.
  std::optional<std::string> secondTry;
  bool operator==(const GetPlayAi&) const = default;
};

// Client to server.

struct PlaceTileRequest {
  static constexpr const char* NAME = cmd::PLACE_TILE_REQUEST;
  int xPos = 0;
  int yPos = 0;
  int rotation = 0;
  int regionOnTile = -1;
  int quadrantOnTile = -1;
  bool operator==(const PlaceTileRequest&) const = default;
};

// Carries no fields, so any two are equal. It still needs NAME, because the reading code passes
// R::NAME to FieldReader.
struct GetBagTiles {
  static constexpr const char* NAME = cmd::GET_BAG_TILES;
  bool operator==(const GetBagTiles&) const = default;
};

struct PlaceTileRequestAi {
  static constexpr const char* NAME = cmd::PLACE_TILE_REQUEST_AI;
  int senderID = 0;
  PlaceTileRequest move;
  bool operator==(const PlaceTileRequestAi&) const = default;
};

// Needs a complete R with a NAME. The reading goes into a fresh local, so an exception thrown by
// read leaves r as it was. to_json and read are only declared here; a new command needs
// definitions for both, in this namespace so that argument-dependent lookup finds them.
#define TESSALAND_COMMAND_RECORD(R)                        \
  void to_json(nlohmann::json& j, const R& r);             \
  void read(const FieldReader& f, R& r);                   \
  inline void from_json(const nlohmann::json& j, R& r) {   \
    R out;                                                 \
    read(FieldReader(j, ReadMode::STRICT, R::NAME), out);  \
    r = std::move(out);                                    \
  }

TESSALAND_COMMAND_RECORD(PlayersInfo)
TESSALAND_COMMAND_RECORD(Start)
TESSALAND_COMMAND_RECORD(CurrentPlayerTurn)
TESSALAND_COMMAND_RECORD(PlaceTileResponse)
TESSALAND_COMMAND_RECORD(PlaceUpdate)
TESSALAND_COMMAND_RECORD(PlayScoreAnimations)
TESSALAND_COMMAND_RECORD(UpdateMeeples)
TESSALAND_COMMAND_RECORD(UpdateScores)
TESSALAND_COMMAND_RECORD(GameOver)
TESSALAND_COMMAND_RECORD(RestoreGame)
TESSALAND_COMMAND_RECORD(BagTilesResponse)
TESSALAND_COMMAND_RECORD(GetPlayAi)
TESSALAND_COMMAND_RECORD(PlaceTileRequest)
TESSALAND_COMMAND_RECORD(GetBagTiles)
TESSALAND_COMMAND_RECORD(PlaceTileRequestAi)

#undef TESSALAND_COMMAND_RECORD

// The command's data read in either mode.
template <class R>
R readCommand(const nlohmann::json& data, ReadMode mode) {
  // R appears in no parameter, so callers must name it, as in readCommand<Start>(data, mode). The
  // record passed to read already holds its member defaults, such as -1 for regionOnTile.
  R out;
  read(FieldReader(data, mode, R::NAME), out);
  return out;
}

}  // namespace tessaland::protocol
