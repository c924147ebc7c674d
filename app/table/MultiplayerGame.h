#pragma once
// The base of the game table: it knows where the table's game runs (solo
// against robots and pass-to-player on the local game server, online on the
// game server), starts it, sends every request of the table by name, keeps
// what the table knows of the game (its TableState), and leaves the table.
// What comes back is applied by the command handler, which alone writes the
// state; the picture reads it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"
#include "app/table/TableState.h"
#include "core/model/PlayerVO.h"
#include "core/session/SinglePlayerServer.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class LocalGameSave;
class LocalRobotSeats;
class SinglePlayerController;

class MultiplayerGame : public BaseView, public CommandReceiver {
 public:
  static constexpr const char* MULTIPLAYER = TableState::MULTIPLAYER;
  static constexpr const char* SINGLEPLAYER = TableState::SINGLEPLAYER;
  static constexpr const char* PASS_TO_PLAYER = TableState::PASS_TO_PLAYER;
  // Store keys of the saved local games: the prefix and its two endings.
  static constexpr const char* SAVE_KEY_PREFIX = "gameSave_";
  static constexpr const char* SAVE_SOLO = "solo";
  static constexpr const char* SAVE_PASS = "pass";
  // Store key prefix of the points by kind kept beside each save.
  static constexpr const char* KINDS_KEY_PREFIX = "scoreKinds_";
  static constexpr const char* LEAVE_TITLE = "Warning";
  static constexpr const char* LEAVE_TEXT = "Are you sure you want to leave the table ?";
  static constexpr const char* LEAVE_LOSES_TEXT = "You will lose the game!";
  static constexpr const char* ERROR_TITLE = "Error";
  static constexpr const char* CANNOT_CONTINUE_TEXT = "This saved game cannot be continued";
  static constexpr int START_FARMERS = 4;
  static constexpr int START_TRACTORS = 3;

  MultiplayerGame();
  ~MultiplayerGame() override;

  // What the table knows of its game, for reading.
  const TableState& state() const { return state_; }
  // The same for the command handler, and for the turn's counting of the
  // own player's pieces.
  TableState& editState() { return state_; }
  bool destroyed = false;
  std::optional<TimerId> robotTimeout;

  bool isLocalGame() const { return state_.isLocalGame(); }
  // The local game server of a solo or pass-to-player table; null online
  // and before the game starts.
  SinglePlayerController* localServer() const { return server_.get(); }

  // Sends a request of the table: straight to the local server as its own
  // player's, or online to the table's room (dropped without a connection).
  void sendGame(const std::string& name, const nlohmann::json& data = nlohmann::json::object());
  // Never empty: an id not met before gets a new record.
  PlayerVO& getPlayerByID(int id) { return state_.getPlayerByID(id); }
  PlayerVO* findPlayer(int id) { return state_.findPlayer(id); }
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
  // The board of a game resumed: the points by kind so far are known only
  // where they were kept beside the save being resumed, or where the save's
  // players have no points yet.
  void resumeScoreKinds();

 protected:
  // Sets the mode from the screen's data and starts the game in it.
  void startGameFromData();

 private:
  // Builds the local server of the game these values set up; why not, when
  // they cannot start a game.
  std::string makeLocalServer(bool passToPlayer, int numPlayers, int numFarmers, int numTractors,
                              std::string gameType, std::vector<std::string> colours,
                              const std::vector<std::string>& names, const std::vector<std::string>& robotLevels);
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

  TableState state_;
  // The save text while the local server resumes it.
  std::optional<std::string> resuming_;
  Subscription closing_;
  Subscription background_;

  // Declared after the server, so the seats go first.
  std::unique_ptr<SinglePlayerController> server_;
  std::unique_ptr<LocalRobotSeats> seats_;
};

}  // namespace tessaland
