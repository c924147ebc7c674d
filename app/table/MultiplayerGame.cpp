/*
 * Starts the table's game from the screen's data and routes its traffic. Solo and pass-to-player
 * build a server inside the app, while online play announces itself to a room over the connection.
 * Requests go out through sendGame(); commands of the local server come back through
 * handleCommand(), which saves or clears the game before passing them on, and online ones reach
 * the same CommandHandler from a socket listener. destroy() sets a flag that sending, saving and
 * leaving test first, so late callbacks find a table that no longer acts.
 */
#include "app/table/MultiplayerGame.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/platform/App.h"
#include "core/protocol/LobbyMessages.h"
#include "app/platform/SettingsStore.h"
#include "app/screens/IntroView.h"
#include "app/screens/SoloView.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Game.h"
#include "app/table/CommandHandler.h"
#include "app/table/LocalGameSave.h"
#include "core/protocol/CommandNames.h"
#include "core/session/GameSetup.h"
#include "core/session/GameState.h"
#include "core/session/LocalRobotSeats.h"
#include "core/session/SinglePlayerController.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

namespace {

// A missing key or a value that is not an array gives an empty list, and entries that are not
// strings are dropped: ["A", 3, "B"] gives two names.
std::vector<std::string> textList(const nlohmann::json& data, const char* key) {
  std::vector<std::string> out;
  const auto it = data.find(key);
  if (it == data.end() || !it->is_array()) return out;
  for (const auto& v : *it) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

}  // namespace

MultiplayerGame::MultiplayerGame() = default;

MultiplayerGame::~MultiplayerGame() {
  // The server leaves while the seats it points to still exist; the seats, built on a reference to
  // the server, go before it.
  if (server_) server_->leave();
  seats_.reset();
}

void MultiplayerGame::startGameFromData() {
  // Data that is not an object is replaced by an empty one, so the value() lookups below fall back
  // to their defaults and the mode stays online.
  const nlohmann::json params = data.is_object() ? data : nlohmann::json::object();
  std::string& mode = state_.mode;
  mode = MULTIPLAYER;
  if (params.value(ScreenParams::IS_PASS_TO_PLAYER, false)) mode = PASS_TO_PLAYER;
  // Tested last, so solo wins when both flags are set.
  if (params.value(ScreenParams::IS_SINGLE_PLAYER, false)) mode = SINGLEPLAYER;
  const auto saved = params.find(ScreenParams::RESTORE_GAME);
  // An online table ignores a save in its data, and an empty or non-string save starts a new game.
  const bool restore = isLocalGame() && saved != params.end() && saved->is_string() && !saved->get<std::string>().empty();
  if (isLocalGame()) keepOnExit();
  if (mode == MULTIPLAYER) {
    onlineGameReady();
  } else if (mode == PASS_TO_PLAYER) {
    passToPlayerReady(restore);
  } else {
    robotGameReady(restore);
  }
}

// Returns an empty string on success, otherwise the text of the exception, so that values which
// cannot start a game become a message for the caller. server_ is assigned after the setup and the
// controller have both been built; a failure leaves it as it was.
std::string MultiplayerGame::makeLocalServer(bool passToPlayer, int numPlayers, int numFarmers, int numTractors,
                                             std::string gameType, std::vector<std::string> colours,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::string>& robotLevels) {
  try {
    GameSetup setup = SinglePlayerServer::localSetup(passToPlayer, numPlayers, numFarmers, numTractors,
                                                     std::move(gameType), std::move(colours), names, robotLevels);
    server_ = std::make_unique<SinglePlayerController>(app().scheduler(), app().random(), this, std::move(setup));
  } catch (const std::exception& e) {
    return e.what();
  }
  if (passToPlayer) {
    server_->passClientHandler = [this](int id) { passTo(id); };
  } else {
    seats_ = std::make_unique<LocalRobotSeats>(*server_);
    // A plain pointer: seats_ keeps ownership and has to live as long as the server may use it.
    server_->robotSeats = seats_.get();
  }
  _model.player = PlayerVO{};
  // The model starts with just the id; syncOwnPlayer() can fill in the rest once the table has a
  // record for it.
  _model.player.playerID = SinglePlayerServer::PLAYER_ID;
  return "";
}

void MultiplayerGame::robotGameReady(bool restore) {
  if (restore) {
    restoreLocal(false);
    return;
  }
  startNewLocalGame(false);
}

void MultiplayerGame::passToPlayerReady(bool restore) {
  if (restore) {
    restoreLocal(true);
  } else {
    startNewLocalGame(true);
  }
}

void MultiplayerGame::startNewLocalGame(bool passToPlayer) {
  const int numPlayers = data.value(ScreenParams::NUM_PLAYERS, 2);
  const std::string problem =
      makeLocalServer(passToPlayer, numPlayers, START_FARMERS, START_TRACTORS,
                      data.value(ScreenParams::GAME_TYPE, SinglePlayerServer::GAME_TYPE_STANDARD),
                      textList(data, ScreenParams::PLAYER_COLORS), textList(data, ScreenParams::NAMES),
                      textList(data, ScreenParams::LEVELS));
  if (!problem.empty()) {
    UtilsAPI::traceText("cannot start the game: " + problem);
    Game::showAlert(Texts::inst().get(ERROR_TITLE), problem);
    return;
  }
  server_->startGame();
}

// Each stage runs only while problem is empty, so the first failure skips the later ones and
// reaches refuseSavedGame() with its reason. The text is read twice over: as state, for the values
// that set up the server, and as the raw record that restoreGame() takes.
void MultiplayerGame::restoreLocal(bool passToPlayer) {
  const std::string text = data.value(ScreenParams::RESTORE_GAME, std::string());
  nlohmann::json record;
  GameState state;
  std::string problem;
  try {
    record = parseSavedGameText(text);
    state = record.get<GameState>();
  } catch (const std::exception& e) {
    problem = e.what();
  }
  if (problem.empty()) {
    // The seats and their names are the saved game's.
    problem = makeLocalServer(passToPlayer, 0, state.numFarmers, state.numTractors, state.gameType, state.playerColors,
                              {}, state.robotLevels);
  }
  if (problem.empty()) {
    // Set just for the duration of restoreGame(). resumeScoreKinds() looks for kept points while
    // this text is present; called at another time, it marks the tally as not whole.
    resuming_ = text;
    problem = server_->restoreGame(record);
    resuming_.reset();
  }
  // A record whose turn belongs to no seat resumes to a table where nobody
  // can play: as good as refused.
  if (problem.empty() && server_->gameOver() && !state_.gameOver) {
    problem = "no seat has the turn of player " + std::to_string(state.currentPlayerID);
  }
  if (!problem.empty()) refuseSavedGame(text, problem);
}

void MultiplayerGame::refuseSavedGame(const std::string& text, const std::string& problem) {
  UtilsAPI::traceText("cannot resume the saved game: " + problem);
  // Out of the store, or every RESUME would refuse it again.
  if (const auto file = savedGame().setAside(text)) {
    UtilsAPI::traceText("the refused save is kept in " + file->filename().string());
  }
  const Texts& texts = Texts::inst();
  Game::showAlert(texts.get(ERROR_TITLE), texts.get(CANNOT_CONTINUE_TEXT));
  // Null for solo; the set-up screen gets the pass-to-player flag in that mode alone.
  nlohmann::json setUp = nullptr;
  if (state_.mode == PASS_TO_PLAYER) setUp = {{ScreenParams::IS_PASS_TO_PLAYER, true}};
  // This way out does not save, so the entries cleared by setAside() are not written again on
  // leaving.
  leaveTable(viewClass<SoloView>(), std::move(setUp));
}

void MultiplayerGame::onlineGameReady() {
  // Online play joins a room of the game server; without a connection there
  // is nobody to announce the table to.
  state_.roomID = data.value(ScreenParams::ROOM_ID, 0);
  // Online the own player is the logged-in account.
  _model.player = PlayerVO{};
  _model.player.playerID = LobbySession::ownId();
  const auto& connection = _model.connection;
  if (!connection) return;
  connection->emit(msg::READY, {{msg::TO_ROOM_ID, state_.roomID}, {msg::EXTRAS, {{lobbyfld::PAWN, ""}}}});
  // One forwarder for the life of the connection: it serves whichever table the handler serves.
  if (!connection->hasEventListener(msg::GAME)) {
    // The lambda captures nothing, so it does not depend on the table that added it. A message
    // without a string name is dropped, and a body that is missing or not an object becomes an
    // empty object.
    connection
        ->addEventListener(msg::GAME,
                           [](const SocketEvent& e) {
                             const auto name = e.data.find(msg::NAME);
                             if (name == e.data.end() || !name->is_string()) return;
                             const auto body = e.data.find(msg::MESSAGE);
                             CommandHandler::getInstance().handleCommand(
                                 name->get<std::string>(),
                                 body != e.data.end() && body->is_object() ? *body : nlohmann::json::object());
                           })
        .release();
  }
}

// A local server takes precedence over the connection. A local table whose server has not been
// built drops the request, since the online branch is closed to it.
void MultiplayerGame::sendGame(const std::string& name, const nlohmann::json& message) {
  if (destroyed) return;
  if (server_) {
    server_->handleCommand(_model.player.playerID, name, message);
    return;
  }
  if (!isLocalGame() && _model.connection) {
    _model.connection->emit(msg::GAME, {{msg::NAME, name}, {msg::MESSAGE, message}, {msg::TO_ROOM_ID, state_.roomID}});
  }
}

void MultiplayerGame::syncOwnPlayer() {
  // When the table has no record for the id, the model keeps what it had.
  if (const PlayerVO* own = findPlayer(_model.player.playerID)) _model.player = *own;
}

void MultiplayerGame::passTo(int id) {
  _model.player = getPlayerByID(id);
  // The copy above replaces the whole record, id included, so the id is set afterwards; the model
  // then carries the requested id whatever the record held.
  _model.player.playerID = id;
}

std::string MultiplayerGame::saveKey() const {
  return std::string(SAVE_KEY_PREFIX) + (state_.mode == PASS_TO_PLAYER ? SAVE_PASS : SAVE_SOLO);
}

// Both keys take the same ending, so a save and its points stay paired: "gameSave_pass" goes with
// "scoreKinds_pass".
LocalGameSave MultiplayerGame::savedGame() const {
  const char* mode = state_.mode == PASS_TO_PLAYER ? SAVE_PASS : SAVE_SOLO;
  return LocalGameSave(settings(), saveKey(), std::string(KINDS_KEY_PREFIX) + mode);
}

// scoreKindsWhole says whether the tally covers the game from its start. Points kept with the
// resumed text make it true; without them the scores decide: 0 and 0 count as whole with an empty
// tally, while 12 and 0 do not, because the kinds behind those 12 points are unknown.
// saveLocalGame() stores no tally that is not whole.
void MultiplayerGame::resumeScoreKinds() {
  state_.scoreKinds.clear();
  state_.scoreKindsWhole = false;
  if (!resuming_ || !server_) return;
  if (auto kept = savedGame().keptKinds(*resuming_)) {
    state_.scoreKinds = std::move(*kept);
    state_.scoreKindsWhole = true;
    return;
  }
  // Nothing kept, and nothing to keep while nobody has points.
  state_.scoreKindsWhole = std::all_of(server_->players.begin(), server_->players.end(),
                                       [](const PlayerRecord& p) { return p.customData.score == 0; });
}

// Both callbacks are registered before the server exists; saveLocalGame() returns early until
// there is one.
void MultiplayerGame::keepOnExit() {
  // A phone may end an app in the background without another word, and a
  // closed window takes with it whatever was not written.
  closing_ = app().onClosing([this] { saveLocalGame(); });
  background_ = app().onActiveChanged([this](bool active) {
    if (!active) saveLocalGame();
  });
}

void MultiplayerGame::saveLocalGame() {
  // The end of the game is checked in the table's state and in the server, because the server can
  // be finished before the table has applied the command that says so.
  if (destroyed || state_.gameOver || !server_ || server_->gameOver()) return;
  const std::string saved = server_->save();
  if (saved.empty()) return;  // the server has traced why
  // Before the first award there is nothing to keep (see resumeScoreKinds).
  const bool kept = state_.scoreKindsWhole && !state_.scoreKinds.empty();
  // Passing no tally makes write() remove the points entry, so an older tally does not stay beside
  // the new text.
  savedGame().write(saved, kept ? std::optional(state_.scoreKinds) : std::nullopt);
}

void MultiplayerGame::clearSavedGame() {
  // savedGame() treats every mode except pass-to-player as solo, so without this check a table
  // that has no local server could clear the solo save.
  if (server_) savedGame().clear();
}

void MultiplayerGame::onClose() {
  if (destroyed) return;
  if (state_.gameOver) {
    leaveTable();
    return;
  }
  const Texts& texts = Texts::inst();
  std::string question = texts.get(LEAVE_TEXT);
  // The extra warning is for online tables with exactly two players.
  if (!isLocalGame() && state_.players.size() == 2) question += " " + texts.get(LEAVE_LOSES_TEXT);
  Game::showYesNoAlert(texts.get(LEAVE_TITLE), question, [this](bool yes) {
    // The answer arrives later, and the table may have been destroyed while the question was open.
    if (!yes || destroyed) return;
    // Has to come before leaveTable(), which marks the table destroyed; after that saveLocalGame()
    // returns at once.
    if (isLocalGame()) saveLocalGame();
    leaveTable();
  });
}

void MultiplayerGame::leaveTable() {
  if (!isLocalGame()) {
    if (destroyed) return;
    // The table is marked destroyed before the room is told, so whatever the message sets off
    // finds it already closed. The room id is still readable, as destroy() leaves the state in
    // place.
    destroy();
    if (_model.connection) _model.connection->emit(msg::LEAVE, {{msg::TO_ROOM_ID, state_.roomID}});
    // When no lobby screen is registered, the intro screen takes its place.
    const std::optional<ViewClass> lobby = screenNamed(ScreenRegistry::LOBBY);
    changeView(lobby ? *lobby : viewClass<IntroView>(), nlohmann::json{{ScreenParams::SHOW_ADS, true}});
    return;
  }
  leaveTable(viewClass<IntroView>(), nlohmann::json{{ScreenParams::SHOW_ADS, true}});
}

void MultiplayerGame::leaveTable(const ViewClass& view, nlohmann::json params) {
  if (destroyed) return;
  // The server is stopped first, while the table still accepts its commands; the screen changes
  // last, after the table has been marked.
  if (server_) server_->leave();
  destroy();
  changeView(view, std::move(params));
}

void MultiplayerGame::destroy() {
  stopBGMusic();
  destroyed = true;
}

void MultiplayerGame::handleCommand(const std::string& name, const nlohmann::json& message) {
  if (destroyed) return;
  // The local server announces a turn once the one before is wholly applied,
  // so a kill from here on loses at most the turn being played; a finished
  // game must not come back on RESUME.
  if (name == cmd::CURRENT_PLAYER_TURN) saveLocalGame();
  if (name == cmd::GAME_OVER) clearSavedGame();
  // Handed on after the save above, which therefore pairs the server's position with the tally as
  // the earlier commands left it.
  CommandHandler::getInstance().handleCommand(name, message);
}

}  // namespace tessaland
