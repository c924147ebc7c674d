#pragma once
// Table creation: the players, tiles, farmers and tractors of a new table
// and its password (none for guests). CREATE asks the server for the
// table; once made, the waiting screen opens for it. Leaving after a
// table was made unseats the player from it.

#include <vector>

#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class NewTableClass;
struct SocketEvent;

class NewTableView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::NewTableView";
  static constexpr const char* GUEST_PREFIX = "Guest";
  static constexpr const char* GAME_TYPE = "standard";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

  void create();
  void onNewTableResponse(const SocketEvent& e);

  NewTableClass& art() const { return *art_; }
  const std::string& password() const { return password_; }
  int roomID() const { return roomID_; }

 private:
  void askPassword();

  NewTableClass* art_ = nullptr;
  std::string password_;
  int roomID_ = 0;
  Subscription listening_;
};

}  // namespace tessaland
