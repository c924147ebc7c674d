// The commands only the online game server sends: playing for a robot seat,
// players leaving and coming back, and the room's chat.

#include <vector>

#include "core/model/PlrData.h"
#include "core/model/Tile.h"
#include "app/platform/App.h"
#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"
#include "core/session/commands/FieldReader.h"
#include "core/session/commands/GameCommands.h"
#include "core/robot/ArtificialIntelligenceHard.h"
#include "app/shell/Game.h"
#include "app/shell/ModelLocator.h"
#include "app/table/CommandHandler.h"
#include "app/table/GameTableView.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

namespace {

// Scales milliseconds to seconds for the trace; 1500 becomes "1.500000".
std::string seconds(const App& app) { return std::to_string(static_cast<double>(app.clock().nowMs()) / 1000.0); }

}  // namespace

// True means the name is known here, even if its method then drops the command.
bool CommandHandler::applyOnline(const std::string& name, const nlohmann::json& command) {
  if (name == cmd::GET_PLAY_AI) {
    playForRobot(command);
  } else if (name == cmd::USER_LEFT) {
    userLeft(command);
  } else if (name == cmd::USER_JOINED) {
    userJoined(command);
  } else if (name == cmd::CHAT_ROOM_MSG) {
    chatRoomMessage(command);
  } else {
    return false;
  }
  return true;
}

// Rebuilds the game from the request, lets the robot choose a move and sends it after a delay. A
// step that fails ends the method early, so nothing new is sent and an answer already waiting
// stays.
void CommandHandler::playForRobot(const nlohmann::json& command) {
  GameTableView& table = *view_;
  App& app = table.app();
  protocol::GetPlayAi ask;
  protocol::read(protocol::FieldReader(command, protocol::ReadMode::LENIENT, cmd::GET_PLAY_AI), ask);
  UtilsAPI::traceText("GET PLAY AI RECEIVED: " + seconds(app));
  if (ask.secondTry) UtilsAPI::traceText("DEBUG MEEEE");

  std::vector<TilePtr> board;
  std::vector<TilePtr> bag;
  TilePtr dealt;
  try {
    board = Tile::toTilesServer(ask.tilesBoard);
    bag = Tile::toTilesServer(ask.tilesBag);
    // One try covers all three, since the robot needs board, bag and tile together.
    dealt = Tile::toTileServer(ask.currentTile);
  } catch (const std::exception& e) {
    UtilsAPI::traceText(std::string("cannot read the robot's tiles: ") + e.what());
    return;
  }
  if (!dealt) return;
  UtilsAPI::traceText("Current tile is " + std::to_string(dealt->picID) + " rot: " + std::to_string(dealt->rotation));

  ScoreTable scores;
  for (const protocol::PlayerState& s : ask.plrsData) scores.push_back(ScoreTableEntry{s.plrID, s.record});
  PlrData own = ask.plrData;
  // No level: the robot plays its whole strategy for the server.
  own.robotLevel = 0;
  std::optional<MarkerPointAI> move;
  try {
    // The robot is built inside the try as well, so an exception while it sets up is traced like
    // one in the search.
    ArtificialIntelligenceHard robot(board, bag, ask.robotID, scores, table.state().places, own, app.random());
    move = robot.getPlay(*dealt, true);
  } catch (const std::exception& e) {
    UtilsAPI::traceText(std::string("the robot cannot play: ") + e.what());
    return;
  }
  if (!move) return;
  // The timer runs after ask is gone, so it takes the id and the finished request by value.
  const int robotID = ask.robotID;
  const protocol::PlaceTileRequest request{move->x, move->y, move->rotation, move->region, move->quadrant};
  // A newer question replaces an answer still waiting, so at most one per table is pending.
  if (table.robotTimeout) app.scheduler().cancel(*table.robotTimeout);
  table.robotTimeout = app.scheduler().setTimeout(ROBOT_PLAY_DELAY_MS, [this, &table, &app, robotID, request] {
    // This timer is not in pending_, so clearTimeouts leaves it alone and it checks for itself.
    // The address comparison comes first: a table that is no longer the view is not dereferenced.
    if (view_ != &table || table.destroyed) return;
    // Emptied once fired, so the next question has no spent timer to cancel.
    table.robotTimeout.reset();
    UtilsAPI::traceText("ROBOT PLAYING:" + seconds(app));
    table.sendGame(cmd::PLACE_TILE_REQUEST_AI, nlohmann::json(protocol::PlaceTileRequestAi{robotID, request}));
  });
}

void CommandHandler::userLeft(const nlohmann::json& command) {
  GameTableView& table = *view_;
  const protocol::FieldReader f(command, protocol::ReadMode::LENIENT, cmd::USER_LEFT);
  const int id = f.integer(fld::PLAYER_ID);
  const PlayerVO* who = table.findPlayer(id);
  const int own = ModelLocator::getInstance().player.playerID;
  // No alert for an unknown player, for oneself, while the own id is 0, or after the game ended.
  if (!who || own == 0 || table.state().gameOver || id == own) return;
  const Texts& texts = Texts::inst();
  // Any other reason reads as having left.
  const bool dropped = f.text(fld::REASON) == fld::REASON_SOCKET_END;
  Game::showAlert(texts.get(WARNING_TITLE), who->username + " " + texts.get(dropped ? DISCONNECTED_TEXT : LEFT_TEXT));
}

void CommandHandler::userJoined(const nlohmann::json& command) {
  GameTableView& table = *view_;
  // Leaves before the player is looked up, so a finished game stays quiet.
  if (table.state().gameOver) return;
  const protocol::FieldReader f(command, protocol::ReadMode::LENIENT, cmd::USER_JOINED);
  const PlayerVO& who = table.getPlayerByID(f.integer(fld::PLAYER_ID));
  const Texts& texts = Texts::inst();
  Game::showAlert(texts.get(WARNING_TITLE), who.username + " " + texts.get(ENTERED_TEXT));
}

void CommandHandler::chatRoomMessage(const nlohmann::json& command) {
  const protocol::FieldReader f(command, protocol::ReadMode::LENIENT, cmd::CHAT_ROOM_MSG);
  view_->chatMessage(f.integer(fld::SENDER), f.text(msg::MESSAGE));
}

}  // namespace tessaland
