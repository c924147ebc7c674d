#pragma once
// The base of the game table: it knows where the table's game runs (solo
// against robots and pass-to-player on the local game server, online on the
// game server), starts it, sends every request of the table by name, keeps
// the players as the table sees them, and leaves the table. What comes back
// is applied by the command handler.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/PlayerVO.h"
#include "app/platform/HookList.h"
#include "core/session/SinglePlayerServer.h"
#include "app/shell/BaseView.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class LocalGameSave;
class LocalRobotSeats;
class SinglePlayerController;

class MultiplayerGame : public BaseView, public CommandReceiver {
 public:
  static constexpr const char* MULTIPLAYER = "multiplayer";
  static constexpr const char* SINGLEPLAYER = "singleplayer";
  static constexpr const char* PASS_TO_PLAYER = "passtoplayer";
  // Store keys of the saved local games: the prefix and its two endings.
  static constexpr const char* SAVE_KEY_PREFIX = "gameSave_";
  static constexpr const char* SAVE_SOLO = "solo";
  static constexpr const char* SAVE_PASS = "pass";
  static constexpr const char* LEAVE_TITLE = "Warning";
  static constexpr const char* LEAVE_TEXT = "Are you sure you want to leave the table ?";
  static constexpr const char* LEAVE_LOSES_TEXT = "You will lose the game!";
  static constexpr const char* ERROR_TITLE = "Error";
  static constexpr const char* CANNOT_CONTINUE_TEXT = "This saved game cannot be continued";
  static constexpr int START_FARMERS = 4;
  static constexpr int START_TRACTORS = 3;

  MultiplayerGame();
  ~MultiplayerGame() override;

  std::string mode = MULTIPLAYER;
  int roomID = 0;
  // One record per player id met, in the order met; a deque keeps the
  // references that currentPlayer and the panels hold valid.
  std::deque<PlayerVO> players;
  bool playersCollected = false;
  bool gameStarted = false;
  int timeToThink = 0;
  std::vector<int> places;
  int currentPlayerID = 0;
  PlayerVO* currentPlayer = nullptr;
  bool gameOver = false;
  bool destroyed = false;
  std::optional<TimerId> robotTimeout;
  std::optional<TimerId> timeoutInterval;

  bool isLocalGame() const { return mode == SINGLEPLAYER || mode == PASS_TO_PLAYER; }
  // The local game server of a solo or pass-to-player table; null online
  // and before the game starts.
  SinglePlayerController* localServer() const { return server_.get(); }

  // Sends a request of the table: straight to the local server as its own
  // player's, or online to the table's room (dropped without a connection).
  void sendGame(const std::string& name, const nlohmann::json& data = nlohmann::json::object());
  // Never empty: an id not met before gets a new record.
  PlayerVO& getPlayerByID(int id);
  PlayerVO* findPlayer(int id);
  // Pass-to-player: the person holding the device becomes that player.
  void passTo(int id);
  // The player asks to leave (exit button, back key, game-over exit).
  void onClose();
  // Leaves at once: saves nothing, stops the game, opens the way back.
  void leaveTable();
  // Leaves at once for that screen.
  void leaveTable(const ViewClass& view, nlohmann::json params);
  // Stops the music and marks the table destroyed; the table adds its own clean-up.
  virtual void destroy();

  // The three starts, called once when the table is shown.
  void robotGameReady(bool restore);
  void passToPlayerReady(bool restore);
  void onlineGameReady();

  // Commands of the local game server, handed to the command handler.
  void handleCommand(const std::string& name, const nlohmann::json& data) override;

  // Copies the record of the model's own player into the model, so the
  // model sees its colour, score and counts.
  void syncOwnPlayer();
  // The key the unfinished local game is saved under.
  std::string saveKey() const;

 protected:
  // Sets the mode from the screen's data and starts the game in it.
  void startGameFromData();

 private:
  // Builds the local server; why not, when the data cannot start a game.
  std::string makeLocalServer(bool passToPlayer, int numPlayers, int numFarmers, int numTractors,
                              std::string gameType, std::vector<std::string> colours);
  void startNewLocalGame(bool passToPlayer);
  void restoreLocal(bool passToPlayer);
  // Tells the player briefly, keeps the details in the trace log, sets the
  // save aside and goes back to the set-up screen of the mode.
  void refuseSavedGame(const std::string& text, const std::string& problem);
  // Watches for the window closing and the app going to the background.
  void keepOnExit();
  // Saves an unfinished local game (leaving, each finished turn, exits);
  // nothing for a finished one or online.
  void saveLocalGame();
  void clearSavedGame();
  LocalGameSave savedGame() const;

  Subscription closing_;
  Subscription background_;

  // Declared after the server, so the seats go first.
  std::unique_ptr<SinglePlayerController> server_;
  std::unique_ptr<LocalRobotSeats> seats_;
};

}  // namespace tessaland
