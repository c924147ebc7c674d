/*
 * Takes named JSON commands and turns them into changes of the table's state and calls on its
 * view. handleCommand either sets a timer or goes straight on; both ways end in _handleCommand,
 * which drops what the table cannot take, and then in apply, which picks the method by name. Where
 * a handler touches both, it writes the state before it tells the view. setView must have named a
 * table before a command has any effect, and changing tables cancels the waiting ones.
 */
#include "app/table/CommandHandler.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/shell/Config.h"
#include "app/shell/ModelLocator.h"
#include "app/table/FollowersList.h"
#include "app/table/GameTableView.h"
#include "app/table/PlayerView.h"
#include "core/protocol/CommandNames.h"
#include "core/session/commands/FieldReader.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {


namespace {

// Pictures of players online may be given relative to the web service.
std::string fullAvatarAddress(const std::string& avatar) {
  // An empty address stays empty instead of becoming the bare service address, and one containing
  // "http" anywhere is taken as complete.
  if (avatar.empty() || avatar.find("http") != std::string::npos) return avatar;
  return Config::current().webServiceUrl + avatar;
}

}  // namespace

CommandHandler* CommandHandler::current = nullptr;
// Holds just the instance getInstance made; one constructed elsewhere registers in current and is
// returned by getInstance, but its maker owns it.
std::unique_ptr<CommandHandler> CommandHandler::owned;

CommandHandler& CommandHandler::getInstance() {
  // The constructor sets current, so the pointer is valid on the next line.
  if (current == nullptr) owned = std::make_unique<CommandHandler>();
  return *current;
}

void CommandHandler::resetInstanceForTests() {
  // Waiting timers hold a pointer to the handler, so they are cancelled before it is destroyed.
  if (current) current->clearTimeouts();
  owned.reset();
  current = nullptr;
}

CommandHandler::CommandHandler() {
  if (current != nullptr) throw std::logic_error(SECOND_INSTANCE_MESSAGE);
  current = this;
}

CommandHandler::~CommandHandler() {
  // A handler that is no longer the registered one must not unregister its successor.
  if (current == this) current = nullptr;
}

void CommandHandler::setView(GameTableView* table, Scheduler* scheduler) {
  // Done before scheduler_ changes, because the waiting ids belong to the old scheduler.
  if (table != view_) clearTimeouts();
  view_ = table;
  scheduler_ = scheduler;
}

void CommandHandler::handleCommand(const std::string& name, const nlohmann::json& command) {
  const auto it = command.is_object() ? command.find(fld::TIMEOUT) : command.end();
  const double delay = (command.is_object() && it != command.end() && it->is_number()) ? it->get<double>() : 0;
  // Only the whole milliseconds count; a delay beyond any int is no delay.
  const double whole = std::floor(delay);
  // The range is checked before the cast, which is undefined for a double that does not fit. So
  // 1500.7 waits 1500 ms, while 0.4 and 3000000000 both give 0 and apply at once.
  const std::int64_t wholeMs =
      whole >= 1 && whole <= std::numeric_limits<int>::max() ? static_cast<std::int64_t>(whole) : 0;
  if (wholeMs > 0 && scheduler_) {
    // The id is known only once the timer is set; the shared slot lets the
    // timer forget itself when it fires.
    auto id = std::make_shared<TimerId>(0);
    *id = scheduler_->setTimeout(wholeMs, [this, id, name, command] {
      // Forgotten before the command is applied, so a command that leads to clearTimeouts does not
      // cancel the timer now running.
      pending_.erase(*id);
      _handleCommand(name, command);
    });
    pending_.insert(*id);
    return;
  }
  _handleCommand(name, command);
}

void CommandHandler::clearTimeouts() {
  if (scheduler_) {
    for (TimerId id : pending_) scheduler_->cancel(id);
  }
  pending_.clear();
}

void CommandHandler::_handleCommand(const std::string& name, const nlohmann::json& command) {
  GameTableView* table = view_;
  if (!table) return;
  // Until the players are known, anything but their list is dropped, not kept for later.
  if (table->state().players.empty() && name != cmd::PLAYERS_INFO) return;
  UtilsAPI::traceText(std::string(TRACE_PREFIX) + name + TRACE_SEPARATOR + command.dump());
  if (table->destroyed) return;
  if (table->state().mode == TableState::MULTIPLAYER && command.is_object()) {
    const int room = protocol::lenient(command).integer(fld::TARGET_ROOM_ID);
    // A room number of 0 or less passes the check; a positive one must match the current room.
    if (room > 0 && room != ModelLocator::getInstance().roomID) {
      UtilsAPI::traceText(std::string(OLD_ROOM_TRACE) + name);
      return;
    }
  }
  if (!command.is_object()) return;
  apply(name, command);
}

void CommandHandler::apply(const std::string& name, const nlohmann::json& command) {
  const protocol::FieldReader f = protocol::lenient(command);
  GameTableView& table = *view_;
  if (name == cmd::PLAYERS_INFO) {
    playersInfo(command);
  } else if (name == cmd::START) {
    start(command);
  } else if (name == cmd::CURRENT_PLAYER_TURN) {
    table.presentTurn(command);
  } else if (name == cmd::PLACE_TILE_RESPONSE) {
    table.placeTileResponse(f.integer(fld::ERROR_CODE));
  } else if (name == cmd::PLACE_UPDATE) {
    table.showPlaceUpdate(command);
  } else if (name == cmd::GAME_OVER) {
    gameOver(command);
  } else if (name == cmd::PLAY_SCORE_ANIMATIONS) {
    table.playScoreAnimations(f.list(fld::ANIMATIONS));
  } else if (name == cmd::UPDATE_SCORES) {
    updateScores(command);
  } else if (name == cmd::UPDATE_MEEPLES) {
    updateMeeples(command);
  } else if (name == cmd::RESTORE_GAME) {
    table.restoreBoard(f.list(fld::BOARD));
    table.resumeScoreKinds();
  } else if (name == cmd::BAG_TILES_RESPONSE) {
    const auto it = command.find(fld::BAG_TILES);
    table.bagTilesResponse(it != command.end() ? *it : nlohmann::json::object());
  } else {
    // The result is ignored, so a name unknown there too has no effect.
    applyOnline(name, command);
  }
}

void CommandHandler::playersInfo(const nlohmann::json& command) {
  TableState& state = view_->editState();
  ModelLocator& model = ModelLocator::getInstance();
  for (const auto& info : protocol::lenient(command).list(fld::PLAYERS_INFO)) {
    if (!info.is_object()) continue;
    const protocol::FieldReader fields = protocol::lenient(info);
    PlayerVO& p = state.getPlayerByID(fields.integer(fld::ID));
    p.avatar = fullAvatarAddress(fields.text(fld::AVATAR));
    p.username = fields.text(fld::NICKNAME);
    p.gender = fields.text(fld::GENDER);
    p.rank = fields.integer(fld::RANK);
    p.language = fields.text("language");
    p.externalID = fields.text(fld::EXTERNAL_ID);
    // The first key wins when both are present, even with a value that is no boolean: a 1 there
    // gives false whatever the second key says.
    const auto vip = info.find(fld::IS_VIP) != info.end() ? info.find(fld::IS_VIP) : info.find(fld::VIP);
    p.vip = vip != info.end() && vip->is_boolean() && vip->get<bool>();
    if (p.playerID == model.player.playerID) {
      // Set before the copy, so the shared player record is marked online too.
      p.isOnline = true;
      model.player = p;
    }
  }
  state.playersCollected = true;
}

void CommandHandler::start(const nlohmann::json& command) {
  const protocol::FieldReader f = protocol::lenient(command);
  GameTableView& table = *view_;
  TableState& state = table.editState();
  state.gameStarted = true;
  state.scoreKinds.clear();
  state.scoreKindsWhole = true;
  state.timeToThink = f.integer(fld::TIME_TO_THINK);
  state.places.clear();
  for (const auto& id : f.list(fld::PLACES)) {
    // Entries that are not whole numbers fitting an int are skipped, so [3, "x", 5] gives 3 and 5.
    if (const auto place = record::wholeInt(id)) state.places.push_back(*place);
  }
  const int farmers = f.integer(fld::NUM_FARMERS);
  const int tractors = f.integer(fld::NUM_TRACTORS);
  for (const auto& entry : f.list(fld::PLAYER_COLORS)) {
    if (!entry.is_object()) continue;
    const protocol::FieldReader fields = protocol::lenient(entry);
    PlayerVO& p = state.getPlayerByID(fields.integer(fld::PLAYER_ID));
    const std::string colour = fields.text(fld::COLOR);
    // Without a colour the player keeps the one already set.
    if (!colour.empty()) p.color = colour;
    p.numFarmers = farmers;
    p.numTractors = tractors;
  }
  // Called after the loop, when the state already holds the new colours and piece counts.
  table.syncOwnPlayer();
  table.initHolderList(farmers, tractors);
  table.initAvatars();
  table.initChat();
  table.putStartTile(f.integer(fld::START_TILE_INDEX));
}

void CommandHandler::updateScores(const nlohmann::json& command) {
  GameTableView& table = *view_;
  for (const auto& entry : protocol::lenient(command).list(fld::SCORES)) {
    if (!entry.is_object()) continue;
    const protocol::FieldReader fields = protocol::lenient(entry);
    const int id = fields.integer(fld::PLAYER_ID);
    const int score = fields.integer(fld::SCORE);
    // The state takes the score even when the player has no panel to show it.
    table.editState().getPlayerByID(id).score = score;
    if (PlayerView* panel = table.getPlayerViewByID(id)) panel->points(score);
  }
  table.syncOwnPlayer();
}

void CommandHandler::updateMeeples(const nlohmann::json& command) {
  GameTableView& table = *view_;
  const int own = ModelLocator::getInstance().player.playerID;
  for (const auto& entry : protocol::lenient(command).list(fld::MEEPLES)) {
    if (!entry.is_object()) continue;
    const protocol::FieldReader fields = protocol::lenient(entry);
    const int id = fields.integer(fld::PLAYER_ID);
    PlayerVO& p = table.editState().getPlayerByID(id);
    p.numFarmers = fields.integer(fld::NUM_FARMERS);
    p.numTractors = fields.integer(fld::NUM_TRACTORS);
    if (PlayerView* panel = table.getPlayerViewByID(id)) {
      panel->numFarmers(p.numFarmers);
      panel->numTractors(p.numTractors);
    }
    // Runs after the new counts are stored, and just for the local player's entry.
    if (id == own) {
      table.syncOwnPlayer();
      table.showOwnPieces();
    }
  }
}

void CommandHandler::gameOver(const nlohmann::json& command) {
  GameTableView& table = *view_;
  const nlohmann::json& outcomes = protocol::lenient(command).list(fld::OUTCOMES_LIST);
  UtilsAPI::traceText(outcomes.dump());
  TableState& state = table.editState();
  // From here on userLeft and userJoined raise no alert.
  state.gameOver = true;
  state.gameOverData = outcomes;
  table.showGameOver(outcomes);
  table.hideAvatars();
}

}  // namespace tessaland
