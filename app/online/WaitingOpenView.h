#pragma once
// The waiting screen: the joined table until the server starts its game,
// refreshed every 7000 ms. Its creator may fill free seats with robots.
// Leaving unseats the player.

#include <memory>

#include "app/online/TableRecord.h"
#include "app/platform/HookList.h"
#include "app/platform/ScopedTimer.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class TableRow;
class WaitingOpenClass;
struct SocketEvent;

class WaitingOpenView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::WaitingOpenView";
  static constexpr std::int64_t REFRESH_MS = 7000;
  static constexpr const char* NUM_PLACEHOLDER = "num";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

  void onTables(const SocketEvent& e);
  void addRobot();

  WaitingOpenClass& art() const { return *art_; }
  int roomID() const { return roomID_; }
  int freeSeats() const { return freeSeats_; }
  int robotsAdded() const { return robotsAdded_; }
  const TableRow* row() const { return row_.get(); }

 private:
  void requestTables();

  WaitingOpenClass* art_ = nullptr;
  int roomID_ = 0;
  int freeSeats_ = 0;
  int robotsAdded_ = 0;
  std::shared_ptr<TableRow> row_;
  Subscription listening_;
  ScopedTimer refresh_;
};

}  // namespace tessaland
