#pragma once
// The local game server: game set-up, bag and draw, turn flow, request checks,
// scoring calls, save and resume. Solo and pass-to-player games run here; the
// online room speaks the same commands.
//
// Requests enter only through handleCommand. Answers go out as named commands
// (see CommandNames.h) through the delivery of SinglePlayerServer. Nothing
// here waits: delays travel as the commands' `timeout`, for the client to
// honour, and robot seats run on the injected Scheduler.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/Board.h"
#include "rules/ScoreAnimation.h"
#include "server/GameState.h"
#include "server/SinglePlayerServer.h"
#include "util/Random.h"
#include "util/Scheduler.h"

namespace tessaland {

class SinglePlayerController : public SinglePlayerServer {
 public:
  static constexpr int ERRCODE_OK = 0;
  static constexpr int ERRCODE_NOT_YOUR_TURN = 40;
  static constexpr int ERRCODE_INVALID_PLACE = 41;
  static constexpr int ERRCODE_INVALID_MEEPLE_PLACE = 42;
  // Milliseconds the table spends on one score animation during a game, and
  // at the end of a game.
  static constexpr int ANIMATION_MS = 3200;
  static constexpr int END_ANIMATION_MS = 3000;
  static constexpr int NEXT_TURN_PAUSE_MS = 1000;
  static constexpr int RESUME_TURN_DELAY_MS = 1000;

  SinglePlayerController(Scheduler& scheduler, Random& random, bool isPassToPlayer,
                         CommandReceiver* sendManager, int numPlayers, int numFarmers, int numTractors,
                         std::string gameType, std::vector<std::string> playerColors);

  void startGame();
  // Resumes a saved game on a server built with no seats. Returns an empty
  // text on success; otherwise the reason, and nothing was changed or sent.
  std::string restoreGame(const nlohmann::json& record);
  // The game as JSON text, or an empty text when it cannot be saved.
  std::string save() const;
  // The saved-game record itself, or nothing when it cannot be saved.
  std::optional<GameState> saveState() const;

  // The only entry for requests: "place_tile_request" and "get_bag_tiles";
  // other names are ignored.
  void handleCommand(int senderId, const std::string& name, const nlohmann::json& data);

  // Stops the robot seats; the table calls it when the user leaves.
  void leave();

  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }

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

 private:
  void buildTiles();
  TilePtr getNextTile();
  void sendCurrentPlayer(int delay, int pic);
  void handlePlaceTileRequest(int senderId, const nlohmann::json& data);
  void handleGetBagTiles(int senderId);
  void next(const TilePtr& played);
  void finishGame();
  nlohmann::json meepleCounts() const;
  nlohmann::json scoreTable() const;

  Scheduler& scheduler_;
  Random& random_;
  bool started_ = false;
  bool gameOver_ = false;
};

}  // namespace tessaland
