/*
 * Keeps a scrolling list of tables in step with the server and takes the player from it into a
 * table. The first showing and a repeating timer both send GET_TABLES; each answer lands in
 * onTables, which sorts the records and rebuilds the rows from them. A row's button leads to join,
 * whose outcome arrives later in onJoinResponse, or to rejoin, which changes the screen without
 * sending anything itself. The socket listeners and the timer capture this view, so they may live
 * only while it is on the stage.
 */
#include "app/online/TablesView.h"

#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/OnlineTexts.h"
#include "app/online/TableRow.h"
#include "app/online/TablesClass.h"
#include "app/widgets/ScrollContainer.h"
#include "app/online/WaitingOpenView.h"
#include "app/platform/App.h"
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

// Key of the flag that rejoin puts beside the room id in the data for the table screen.
constexpr const char* IS_RESTORE = "isRestore";

}  // namespace

// The result is a key for Texts, not display text. A code outside this list gives nullptr, and
// onJoinResponse then shows the label with whatever wording it already has.
const char* TablesView::joinErrorText(int code) {
  switch (code) {
    case BaseErrorCodes::ERRCODE_USER_ALREADY_JOINED: return OnlineTexts::ALREADY_JOINED;
    case BaseErrorCodes::ERRCODE_ROOM_FULL: return OnlineTexts::ROOM_FULL;
    case BaseErrorCodes::ERRCODE_WRONG_ROOM_PASSWORD: return OnlineTexts::WRONG_PASSWORD;
    case BaseErrorCodes::ERRCODE_ROOM_DOES_NO_EXIST: return OnlineTexts::NO_SUCH_ROOM;
    case BaseErrorCodes::ERRCODE_ROOM_IS_PLAYING: return OnlineTexts::ROOM_PLAYING;
    case BaseErrorCodes::ERRCODE_ROOM_CREATOR_BLOCKED_YOU: return OnlineTexts::CREATOR_BLOCKED;
    case BaseErrorCodes::ERRCODE_NOT_ENOUGH_CREDITS: return OnlineTexts::NO_CREDITS;
    default: return nullptr;
  }
}

void TablesView::onAddedToStage() {
  BaseView::onAddedToStage();
  art_ = &addAssetView(std::make_shared<TablesClass>(textures()));
  const Texts& texts = Texts::inst();
  art_->title_txt().setText(texts.get(OnlineTexts::TABLES));
  art_->error_txt().visible = false;
  art_->empty_txt().setText(texts.get(OnlineTexts::NO_TABLES));
  art_->empty_txt().visible = false;
  art_->back_btn().onPress = [this] { onBack(); };

  // Both listeners go on before the first request, so its answer cannot be missed. The art is
  // already in place by now, which matters because the handlers use art_ without checking it.
  if (const auto& connection = _model.connection) {
    listening_.push_back(connection->addEventListener(msg::TABLES, [this](const SocketEvent& e) { onTables(e); }));
    listening_.push_back(
        connection->addEventListener(msg::JOIN_TABLE_RESPONSE, [this](const SocketEvent& e) { onJoinResponse(e); }));
    requestTables();
  }
  refresh_ = ScopedTimer::every(app().scheduler(), REFRESH_MS, [this] { requestTables(); });
}

void TablesView::onRemovedFromStage() {
  // The timer and the listeners go before the base class takes the view down, because their
  // callbacks still use art_.
  refresh_.cancel();
  listening_.clear();
  BaseView::onRemovedFromStage();
}

void TablesView::onBack() {
  changeViewTo(ScreenRegistry::LOBBY);
}

void TablesView::requestTables() {
  if (_model.connection) _model.connection->emit(msg::GET_TABLES);
}

void TablesView::onTables(const SocketEvent& e) {
  const protocol::FieldReader f(e.data, protocol::ReadMode::LENIENT, msg::TABLES);
  tables_ = TableRecord::readList(f.list(msg::TABLES));
  TableRecord::sort(tables_);
  const Texts& texts = Texts::inst();
  art_->empty_txt().visible = tables_.empty();
  art_->title_txt().setText(texts.get(OnlineTexts::TABLES) + " ( " + std::to_string(tables_.size()) + " )");

  ScrollContainer& strip = art_->strip();
  // The offset is read before the old rows go and put back once the new ones are in, so the
  // periodic refresh does not throw the player back to the start of the list.
  const double keptScroll = strip.scroll();
  strip.content().removeChildren();
  rows_.clear();
  const std::string own = LobbySession::ownNickname();
  double x = 0;
  for (const TableRecord& t : tables_) {
    const auto action = t.seats(own) ? TableRow::Action::Rejoin : TableRow::Action::Join;
    auto row = std::make_shared<TableRow>(textures(), t, action);
    row->setPosition(x, 0);
    // Rows stand side by side: the first at 0, the third at 2 * (TableRow::WIDTH + 20).
    x += TableRow::WIDTH + ROW_GAP;
    // The handler is stored in the row's own button, so it captures a plain pointer; a shared_ptr
    // would make the row keep itself alive after rows_ is cleared.
    TableRow* r = row.get();
    row->button()->onPress = [this, r, action] {
      if (!r->button()->enabled()) return;
      if (action == TableRow::Action::Rejoin) {
        rejoin(*r);
      } else {
        join(*r);
      }
    };
    strip.content().addChild(row);
    rows_.push_back(std::move(row));
  }
  strip.setScroll(keptScroll);
}

void TablesView::join(TableRow& row) {
  if (!_model.connection) return;
  // The id is copied because the password may be entered after a refresh has replaced this row.
  const int room = row.table().id;
  if (!row.table().hasPassword) {
    _model.connection->emit(msg::JOIN_TABLE, TableRecord::joinRequest(room, lobbyfld::ACTION_JOIN));
    disableButton(*row.button());
    return;
  }
  const Texts& texts = Texts::inst();
  // The prompt can outlive this view. Its answer therefore tests this weak reference before
  // touching any member, and looks at the connection again because it may have gone in the
  // meantime.
  std::weak_ptr<Node> self = weak_from_this();
  Game::showPrompt(texts.get(OnlineTexts::PASSWORD), texts.get(OnlineTexts::ENTER_ROOM_PASSWORD),
                   [this, self, room](const std::string& password) {
                     if (self.expired() || !_model.connection) return;
                     _model.connection->emit(msg::JOIN_TABLE,
                                             TableRecord::joinRequest(room, lobbyfld::ACTION_JOIN, password));
                   });
}

void TablesView::rejoin(TableRow& row) {
  disableButton(*row.button());
  changeViewTo(ScreenRegistry::TABLE, {{ScreenParams::ROOM_ID, row.table().id}, {IS_RESTORE, true}});
}

void TablesView::onJoinResponse(const SocketEvent& e) {
  const protocol::FieldReader f(e.data, protocol::ReadMode::LENIENT, msg::JOIN_TABLE_RESPONSE);
  const int code = f.integer(fld::ERROR_CODE);
  Label& error = art_->error_txt();
  if (code != BaseErrorCodes::ERRCODE_NO_ERROR) {
    if (const char* text = joinErrorText(code)) error.setText(Texts::inst().get(text));
    error.visible = true;
    return;
  }
  error.visible = false;
  // The absence of an error is not enough to move on: a response that reports JOINED_NONE leaves
  // the list open.
  if (f.text(lobbyfld::JOINED) == lobbyfld::JOINED_NONE) return;
  // The room id is taken from the response, so the view need not remember which row was pressed.
  changeView<WaitingOpenView>({{ScreenParams::ROOM_ID, f.integer(lobbyfld::ROOM_ID)}});
}

}  // namespace tessaland
