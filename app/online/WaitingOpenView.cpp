/*
 * Follows a single table, picked by room id, while its seats fill. The timer asks for the whole
 * table list, and onTables finds the entry matching roomID_, takes the free seats from it and
 * renews the status line, the row and the robot button. addRobot works from the count of the
 * latest matching answer. As in the table list, the listener and the timer must end when the view
 * leaves the stage.
 */
#include "app/online/WaitingOpenView.h"

#include "app/shell/ScreenRegistry.h"

#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/OnlineTexts.h"
#include "app/online/TableRow.h"
#include "app/online/WaitingOpenClass.h"
#include "app/platform/App.h"
#include "core/session/commands/FieldReader.h"
#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"
#include "core/text/TextUtils.h"
#include "core/text/Texts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland {

void WaitingOpenView::onAddedToStage() {
  BaseView::onAddedToStage();
  art_ = &addAssetView(std::make_shared<WaitingOpenClass>(textures()));
  // The is_object test comes first because value() throws on JSON that is not an object. A missing
  // id gives 0.
  roomID_ = data.is_object() ? data.value(ScreenParams::ROOM_ID, 0) : 0;
  const Texts& texts = Texts::inst();
  art_->title_txt().setText(texts.get(OnlineTexts::WAITING_OTHERS));
  setButtonLabel(art_->add_robot_btn(), texts.get(OnlineTexts::ADD_ROBOT));
  // Shown once a reply says who created the table.
  art_->add_robot_btn().visible = false;
  art_->add_robot_btn().onPress = [this] { addRobot(); };
  art_->back_btn().onPress = [this] { onBack(); };
  if (_model.connection) {
    listening_ = _model.connection->addEventListener(msg::TABLES, [this](const SocketEvent& e) { onTables(e); });
  }
  // Sent after the listener is in place, so the first answer already fills the screen.
  requestTables();
  refresh_ = ScopedTimer::every(app().scheduler(), REFRESH_MS, [this] { requestTables(); });
}

void WaitingOpenView::onRemovedFromStage() {
  refresh_.cancel();
  listening_.cancel();
  BaseView::onRemovedFromStage();
}

void WaitingOpenView::requestTables() {
  if (_model.connection) _model.connection->emit(msg::GET_TABLES);
}

void WaitingOpenView::onTables(const SocketEvent& e) {
  const protocol::FieldReader f(e.data, protocol::ReadMode::LENIENT, msg::TABLES);
  for (const TableRecord& t : TableRecord::readList(f.list(msg::TABLES))) {
    // If no entry matches, the loop runs out and the screen keeps its last status line and row.
    if (t.id != roomID_) continue;
    freeSeats_ = t.freeSeats();
    TextUtils::TextMap num;
    num.put(NUM_PLACEHOLDER, std::to_string(freeSeats_));
    // A key without an entry (English before a language is chosen) comes back unfilled.
    const std::string line = Texts::inst().get(OnlineTexts::WILL_START, &num);
    // The second filling serves that case; if replaceMap yields nothing, the line is shown as it
    // stands.
    art_->status_txt().setText(TextUtils::replaceMap(line, &num).value_or(line));
    art_->row_holder().removeChildren();
    row_ = std::make_shared<TableRow>(textures(), t, TableRow::Action::None);
    art_->row_holder().addChild(row_);
    Button& add = art_->add_robot_btn();
    add.visible = t.creatorUsername == LobbySession::ownNickname();
    // Set anew on each matching answer, so a button that addRobot turned off comes back when seats
    // are still free.
    if (freeSeats_ > 0) {
      enableButton(add);
    } else {
      disableButton(add);
    }
    return;
  }
}

void WaitingOpenView::addRobot() {
  Button& add = art_->add_robot_btn();
  // freeSeats_ is 0 until the first matching answer, so no robot can be requested before the table
  // is known.
  if (!add.enabled() || freeSeats_ <= 0 || !_model.connection) return;
  _model.connection->emit(msg::ADD_ROBOT, {{lobbyfld::ROOM_ID, roomID_}});
  ++robotsAdded_;
  if (robotsAdded_ >= freeSeats_) disableButton(add);
}

void WaitingOpenView::onBack() {
  if (_model.connection) {
    // Leaving uses the same message as joining, with another action. The view does not wait for a
    // reply before it returns to the lobby.
    _model.connection->emit(msg::JOIN_TABLE, TableRecord::joinRequest(roomID_, lobbyfld::ACTION_UNJOIN));
  }
  changeViewTo(ScreenRegistry::LOBBY);
}

}  // namespace tessaland
