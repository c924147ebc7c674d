#pragma once
// The lobby: where a logged-in player arrives and every online screen
// returns to. Its first visit after a login opens the session (the
// connection and its handlers, LobbySession); on every frame it shows the
// offline mark and "Connecting.." while the line is down. From here the
// player goes to the table list or to table creation, or logs out.

#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class LoggedClass;

class LoggedLobbyView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::LoggedLobbyView";
  static constexpr const char* VERSION_PREFIX = "v ";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override;

  // Shows or hides the offline mark for the model's connection state.
  void showConnectionState();
  LoggedClass& art() const { return *art_; }

 private:
  LoggedClass* art_ = nullptr;
  Subscription frame_;
};

}  // namespace tessaland
