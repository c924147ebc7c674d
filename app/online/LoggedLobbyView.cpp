/*
 * Fills the lobby's art with texts and handlers, makes sure the session's connection exists, then
 * mirrors the model's connection state on every frame. It polls that state instead of listening to
 * the socket, so LobbySession only has to write the model.
 */
#include "app/online/LoggedLobbyView.h"

#include "app/online/LobbySession.h"
#include "app/online/LoggedClass.h"
#include "app/online/NewTableView.h"
#include "app/online/OnlineTexts.h"
#include "app/online/TablesView.h"
#include "app/display/Image.h"
#include "app/platform/App.h"
#include "app/shell/Config.h"
#include "core/text/Texts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland {

void LoggedLobbyView::onAddedToStage() {
  BaseView::onAddedToStage();
  art_ = &addAssetView(std::make_shared<LoggedClass>(textures()));
  const Texts& texts = Texts::inst();
  LoggedClass& a = *art_;
  a.title_txt().setText(texts.get(OnlineTexts::LOBBY));
  a.status_txt().setText(LobbySession::ownNickname());
  a.connecting_txt().setText(texts.get(OnlineTexts::CONNECTING));
  a.version_txt().setText(VERSION_PREFIX + Config::current().versionLabel);
  setButtonLabel(a.show_rooms_btn(), texts.get(OnlineTexts::SHOW_ROOMS));
  setButtonLabel(a.create_room_btn(), texts.get(OnlineTexts::CREATE_ROOM));
  setButtonLabel(a.logout_btn(), texts.get(OnlineTexts::LOGOUT));
  a.show_rooms_btn().onPress = [this] { changeView<TablesView>(); };
  a.create_room_btn().onPress = [this] { changeView<NewTableView>(); };
  a.logout_btn().onPress = [] { LobbySession::logout(); };

  // After a dropped line LobbySession opens the lobby with null parameters, and value() throws on
  // anything but an object, so the type is tested first.
  if (data.is_object() && data.value(ScreenParams::SHOW_ADS, false) && _model.adController) {
    _model.adController->showAD([] {});
  }
  // Comes before the first showConnectionState, so a new connection already shows as "connecting".
  LobbySession::ensureConnection(app());
  showConnectionState();
  frame_ = app().onFrame([this](double) {
    showConnectionState();
    return false;
  });
}

void LoggedLobbyView::showConnectionState() {
  const std::string& state = _model.connectionState;
  // Any other state, "reconnected" included, shows the nickname instead.
  const bool offline = state == LobbySession::STATE_CONNECTING || state == LobbySession::STATE_CLOSED;
  art_->offline_mark().visible = offline;
  art_->connecting_txt().visible = offline;
  art_->status_txt().visible = !offline;
}

}  // namespace tessaland
