#pragma once
// The remaining-tiles dialog: one cell per tile picture with the number of
// its tiles still in the bag, in columns of five from left to right. It
// shows the last reply it was given until the next one arrives.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/table/TableDialogFrame.h"

namespace tessaland {

class BagTileItemRenderer;
class ScrollContainer;

class BagTiles : public TableDialogFrame {
 public:
  static constexpr const char* TITLE = "Remaining tiles";
  static constexpr double CLOSE_SIZE = 150;
  static constexpr double HEADING_Y = 80;
  static constexpr double HEADING_WIDTH = 600;
  static constexpr double GRID_X = 280;
  static constexpr double GRID_Y = 200;
  static constexpr double GRID_WIDTH = 1240;
  static constexpr double GRID_HEIGHT = 1050;
  static constexpr int ROWS = 5;
  static constexpr double ROW_GAP = 25;

  // onClose runs when the close button is released.
  BagTiles(App& app, std::function<void()> onClose);

  std::string typeName() const override { return "BagTiles"; }

  // Replaces the grid by the cells of a bag_tiles_response map
  // {"<pic>": {"now": n, "total": t}, ...}, by picture number. Entries that
  // are not of that shape are left out; anything but a map changes nothing.
  void setData(const nlohmann::json& bagTiles);

  std::size_t numCells() const { return cells_.size(); }
  const BagTileItemRenderer& cellAt(std::size_t index) const { return *cells_.at(index); }
  ScrollContainer& grid() const { return *grid_; }

 private:
  std::shared_ptr<ScrollContainer> grid_;
  std::vector<std::shared_ptr<BagTileItemRenderer>> cells_;
};

}  // namespace tessaland
