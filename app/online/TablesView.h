#pragma once
// The table list: every waiting table, and every running one where the
// player sits, refreshed every 7000 ms. JOIN seats the player (after the
// table's password, when it has one) and opens the waiting screen once the
// server agrees; REJOIN goes straight back to the game table.

#include <vector>

#include "app/online/TableRecord.h"
#include "app/platform/HookList.h"
#include "app/platform/ScopedTimer.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class TablesClass;
class TableRow;
struct SocketEvent;

class TablesView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::TablesView";
  static constexpr std::int64_t REFRESH_MS = 7000;
  static constexpr double ROW_GAP = 20;

  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

  void onTables(const SocketEvent& e);
  void onJoinResponse(const SocketEvent& e);
  // The text shown for a refused join, or none to keep the line's text.
  static const char* joinErrorText(int code);

  TablesClass& art() const { return *art_; }
  const std::vector<TableRecord>& tables() const { return tables_; }
  const std::vector<std::shared_ptr<TableRow>>& rows() const { return rows_; }

 private:
  void requestTables();
  void join(TableRow& row);
  void rejoin(TableRow& row);

  TablesClass* art_ = nullptr;
  std::vector<TableRecord> tables_;
  std::vector<std::shared_ptr<TableRow>> rows_;
  std::vector<Subscription> listening_;
  ScopedTimer refresh_;
};

}  // namespace tessaland
