#pragma once
// One game and its turn flow: set-up, bag and draw, the check of a placement
// request and its application, scoring calls, end of turn and of the game,
// save and resume. It runs the solo and pass-to-player games of the local
// game server and speaks the commands of the online room.
//
// Requests enter only through handleCommand. Answers go out as named commands
// (the records of protocol/GameCommands.h) through the Delivery. Nothing here waits: delays
// travel as the commands' `timeout`, for the client to honour, and robot
// seats run on the injected Scheduler.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Board.h"
#include "core/protocol/ErrorCodes.h"
#include "core/rules/ScoreAnimation.h"
#include "core/session/Delivery.h"
#include "core/session/GameSetup.h"
#include "core/session/GameState.h"
#include "core/session/commands/PlayerRecord.h"
#include "core/session/TurnPosition.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland {

// The fields of a placement request.
struct PlaceRequest {
  int x = 0;
  int y = 0;
  int rotation = 0;
  int region = -1;
  int quadrant = -1;
  bool operator==(const PlaceRequest&) const = default;
};

// What the session would answer a placement request, and the request as it
// would be applied (a robot's piece that cannot stand is left off; "no piece"
// is always -1, -1).
struct PlaceCheck {
  int code = 0;
  PlaceRequest request;
  // A turn was open: the game had started, was not over, and a tile was drawn.
  bool turnOpen = false;
};

class GameSession {
 public:
  static constexpr int ERRCODE_OK = PlaceErrorCodes::ERRCODE_OK;
  static constexpr int ERRCODE_NOT_YOUR_TURN = PlaceErrorCodes::ERRCODE_NOT_YOUR_TURN;
  static constexpr int ERRCODE_INVALID_PLACE = PlaceErrorCodes::ERRCODE_INVALID_PLACE;
  static constexpr int ERRCODE_INVALID_MEEPLE_PLACE = PlaceErrorCodes::ERRCODE_INVALID_MEEPLE_PLACE;
  static constexpr int TIME_TO_THINK = 45;
  static inline const std::string GAME_TYPE_STANDARD = "standard";
  // Milliseconds the table spends on one score animation during a game, and
  // at the end of a game.
  static constexpr int ANIMATION_MS = 3200;
  static constexpr int END_ANIMATION_MS = 3000;
  static constexpr int NEXT_TURN_PAUSE_MS = 1000;
  static constexpr int RESUME_TURN_DELAY_MS = 1000;
  // The first person's id in local games; a resumed pass-to-player game whose
  // turn is a robot id's hands the device to this player.
  static constexpr int FIRST_PERSON_ID = 9;

  // `delivery` must outlive the session. An empty seat list builds a session
  // that only a saved game can fill.
  GameSession(Scheduler& scheduler, Random& random, Delivery& delivery, GameSetup setup);
  virtual ~GameSession() = default;
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  void startGame();
  // Resumes a saved game on a session built with no seats; `kindOf` tells
  // what kind each saved seat is. Returns an empty text on success;
  // otherwise the reason, and nothing was changed or sent.
  std::string restoreGame(const nlohmann::json& record, const std::function<SeatKind(const PlayerRecord&)>& kindOf);
  // The saved-game record for the device of player `selfID`, or nothing when
  // the game cannot be saved.
  std::optional<GameState> saveState(int selfID) const;
  // The game as JSON text, or an empty text when it cannot be saved.
  std::string save(int selfID) const;

  // The resumed-game commands to one seat, as a table opened on a running
  // game needs them: "players_info", "start", "restore_game",
  // "update_scores", "update_meeples" and the current turn.
  void sendResumeTo(int id);

  // The only entry for requests: "place_tile_request" and "get_bag_tiles";
  // other names are ignored.
  void handleCommand(int senderId, const std::string& name, const nlohmann::json& data);

  // What a placement request from `senderId` would be answered, changing nothing.
  PlaceCheck checkPlace(int senderId, const nlohmann::json& request) const;
  // The same check on any board and drawn tile (null when no turn is open),
  // from a sender whose turn it is or not, a robot or not.
  static PlaceCheck checkPlaceOn(const Board& tilesBoard, const TilePtr& currentTile, bool sendersTurn, bool robot,
                                 const nlohmann::json& request);
  // Lays the drawn tile as a request that checkPlace accepted, and ends the turn.
  void applyPlace(int senderId, const PlaceRequest& request);
  // What the turn would award if `senderId` laid the drawn tile so (see the
  // static previewPlace); nothing when it is not that player's turn.
  std::optional<std::vector<ScoreAnimation>> previewPlace(int senderId, const PlaceRequest& request) const;
  // What the turn of that position would award for the move: the check of
  // checkPlace, then, on copies of the board and the seats, the end of the
  // turn's scoring; or, when the move ends the game, the end of the game's
  // awards for the features the tile is part of. Nothing when the check
  // refuses the move.
  static std::optional<std::vector<ScoreAnimation>> previewPlace(const TurnPosition& position,
                                                                 const PlaceRequest& request);
  // The turn in play, the bag included.
  TurnPosition turnPosition() const;

  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }

  // The kind of the seat of that id, or nothing for an id with no seat.
  std::optional<SeatKind> seatKind(int id) const;
  PlayerRecord* playerById(int id);
  const PlayerRecord* playerById(int id) const;
  // The player's game record, or null.
  PlayerGameRecord* getPlrData(int id);

  // Seats in seat order, and their kinds in the same order.
  std::vector<PlayerRecord> players;
  std::vector<SeatKind> seatKinds;
  bool isPassToPlayer = false;
  std::string gameType;
  std::vector<std::string> playerColors;
  int numFarmers = 0;
  int numTractors = 0;
  std::vector<std::string> chosenRobotLevels;
  // Copies of each catalogue row in this game; empty for the catalogue's.
  std::vector<int> tileCounts;

  // Game state, read by robot seats, tests and the headless driver.
  std::vector<int> places;
  std::vector<int> randomPlayersOrder;
  int currentPlayerID = 0;
  int currentPlayerIndex = 0;
  TilePtr currentTile;
  int startTileIndex = 0;
  std::vector<TilePtr> tilesBag;
  Board tilesBoard;
  std::vector<ScoreAnimation> animationData;
  bool gameOver() const { return gameOver_; }
  bool started() const { return started_; }

 private:
  void buildTiles();
  int copiesOf(int row) const;
  TilePtr getNextTile();
  void sendCurrentPlayer(int delay, int pic);
  void handlePlaceTileRequest(int senderId, const nlohmann::json& data);
  void handleGetBagTiles(int senderId);
  void next(const TilePtr& played);
  void finishGame();
  nlohmann::json playersInfo() const;
  nlohmann::json startData(int timeToThink) const;
  nlohmann::json meepleCounts(int timeout) const;
  nlohmann::json scoreTable(int timeout) const;

  Scheduler& scheduler_;
  Random& random_;
  Delivery& delivery_;
  bool started_ = false;
  bool gameOver_ = false;
};

}  // namespace tessaland
