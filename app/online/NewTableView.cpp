/*
 * Runs the creation of a table over the lobby's socket connection. The player's choices stay in
 * the selectors and in password_ until create sends them in one message; the reply arrives later
 * through the subscribed listener, which stores the room's number and opens the waiting screen.
 * That number also tells onBack whether there is a seat to give up. Without a connection the
 * screen sends the player straight to the lobby.
 */
#include "app/online/NewTableView.h"

#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/NewTableClass.h"
#include "app/online/OnlineTexts.h"
#include "app/online/OptionSelector.h"
#include "app/online/TableRecord.h"
#include "app/online/WaitingOpenView.h"
#include "core/protocol/ErrorCodes.h"
#include "core/session/commands/FieldReader.h"
#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Game.h"
#include "core/text/Texts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland {

namespace {

// Works byte by byte. In UTF-8 the bytes of other letters are all above the ASCII range, so they
// pass through whole: "für" becomes "FüR".
std::string upper(std::string text) {
  // Only ASCII letters change: the other scripts' capitals come with their tables.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

void NewTableView::onAddedToStage() {
  BaseView::onAddedToStage();
  // Returns before the art is made, so art_ stays null on this path and art() must not be used.
  if (!_model.connection) {
    changeViewTo(ScreenRegistry::LOBBY);
    return;
  }
  art_ = &addAssetView(std::make_shared<NewTableClass>(textures()));
  const Texts& texts = Texts::inst();
  NewTableClass& a = *art_;
  a.title_txt().setText(upper(texts.get(OnlineTexts::NEW_TABLE)));
  a.settings_txt().setText(upper(texts.get(OnlineTexts::SETTINGS)));
  a.players_txt().setText(texts.get(OnlineTexts::PLAYERS) + ":");
  a.tiles_txt().setText(texts.get(OnlineTexts::NUM_TILES) + ":");
  a.farmers_txt().setText(texts.get(OnlineTexts::NUM_FARMERS) + ":");
  a.tractors_txt().setText(texts.get(OnlineTexts::NUM_TRACTORS) + ":");
  a.error_txt().visible = false;
  setButtonLabel(a.create_btn(), texts.get(OnlineTexts::CREATE));
  setButtonLabel(a.set_pass_btn(), texts.get(OnlineTexts::SET_PASS));
  // Searching backwards from position 0 makes this a starts-with test: "Guest12" matches,
  // "MyGuest" does not.
  if (LobbySession::ownNickname().rfind(GUEST_PREFIX, 0) == 0) disableButton(a.set_pass_btn());
  a.set_pass_btn().onPress = [this] { askPassword(); };
  a.create_btn().onPress = [this] { create(); };
  a.back_btn().onPress = [this] {
    // The button is disabled while a table is being requested, so the press is checked against
    // that state first.
    if (art_->back_btn().enabled()) onBack();
  };
  // The handler captures this; keeping the subscription in listening_ lets onRemovedFromStage end
  // it before the view goes.
  listening_ = _model.connection->addEventListener(msg::NEW_TABLE_RESPONSE,
                                                   [this](const SocketEvent& e) { onNewTableResponse(e); });
}

void NewTableView::onRemovedFromStage() {
  listening_.cancel();
  BaseView::onRemovedFromStage();
}

void NewTableView::askPassword() {
  if (!art_->set_pass_btn().enabled()) return;
  const Texts& texts = Texts::inst();
  // The prompt's answer can come after this screen has gone. The weak pointer is tested before
  // password_ is touched, because the captured this would dangle by then.
  std::weak_ptr<Node> self = weak_from_this();
  Game::showPrompt(texts.get(OnlineTexts::PASSWORD), texts.get(OnlineTexts::ENTER_ROOM_PASSWORD),
                   [this, self](const std::string& text) {
                     if (!self.expired()) password_ = text;
                   });
}

// Player count and password go at the top level of the message, while tiles, farmers and tractors
// are nested in the custom data. A password that was never entered is sent as an empty string.
void NewTableView::create() {
  if (!_model.connection) return;
  NewTableClass& a = *art_;
  _model.connection->emit(msg::NEW_TABLE, {{lobbyfld::NUM_PLAYERS, a.players().value()},
                                           {lobbyfld::NUM_ROBOTS, 0},
                                           {fld::GAME_TYPE, GAME_TYPE},
                                           {lobbyfld::PASSWORD, password_},
                                           {fld::CUSTOM_DATA,
                                            {{fld::NUM_TILES, a.tiles().value()},
                                             {fld::NUM_FARMERS, a.farmers().value()},
                                             {fld::NUM_TRACTORS, a.tractors().value()}}}});
  // Until the reply comes the room number is unknown, so leaving now could not give up the seat in
  // the new table.
  disableButton(a.back_btn());
}

void NewTableView::onNewTableResponse(const SocketEvent& e) {
  const protocol::FieldReader f(e.data, protocol::ReadMode::LENIENT, msg::NEW_TABLE_RESPONSE);
  const int code = f.integer(fld::ERROR_CODE);
  Label& error = art_->error_txt();
  // Any other code keeps the player on this screen and leaves roomID_ as it was.
  if (code != BaseErrorCodes::ERRCODE_NO_ERROR) {
    if (code == BaseErrorCodes::ERRCODE_INVALID_COMMAND_PARAMETERS) {
      error.setText(Texts::inst().get(OnlineTexts::CREATE_FAILED));
    }
    error.visible = true;
    return;
  }
  enableButton(art_->back_btn());
  // Stored before the screen changes, so that onBack can name the table to leave.
  roomID_ = f.integer(lobbyfld::ROOM_ID);
  changeView<WaitingOpenView>({{ScreenParams::ROOM_ID, roomID_}});
}

void NewTableView::onBack() {
  // 0 stands for no table made so far, and then there is nothing to leave. Otherwise the seat is
  // given up with the join message itself, carrying the unjoin action.
  if (roomID_ != 0 && _model.connection) {
    _model.connection->emit(msg::JOIN_TABLE, TableRecord::joinRequest(roomID_, lobbyfld::ACTION_UNJOIN));
  }
  changeViewTo(ScreenRegistry::LOBBY);
}

}  // namespace tessaland
