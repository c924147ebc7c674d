#pragma once
// The turn as the person at the device plays it: the place markers, dragging,
// tapping and turning the tile, the first OK that fixes it, the choice of a
// piece, cancel, the second OK that sends the request, the answer and the
// time-out. The table owns it and lends it its layers and its board; it
// reads the table's state and writes only whose turn it is and the own
// player's piece counts.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Geometry.h"
#include "app/display/TouchEvent.h"
#include "core/model/MarkerPoint.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class DrawnTile;
class FieldImage;
class GameTableView;
class MarkerImage;
class MeepleMarkerImage;

class TableTurn {
 public:
  explicit TableTurn(GameTableView& table);
  ~TableTurn();
  TableTurn(const TableTurn&) = delete;
  TableTurn& operator=(const TableTurn&) = delete;

  // The turn of the command's player: the tile in the field, the markers
  // and, online, the turn's clock when it is the own player's.
  void present(const nlohmann::json& command);
  // The server's answer to the request the second OK sent.
  void placeTileResponse(int errorCode);
  void onMyTimeout();
  // Whether the local player may act on the turn now.
  bool isMyTurn() const;

  // Candidate places of the current tile in its present orientation.
  std::vector<MarkerPoint> candidatePlaces() const;
  // Quarter turns from the present orientation that fit where the tile lies.
  std::vector<int> turningOptions() const;
  void showMarkers();
  void removeMarkers();
  void putTileOnPlace(const MarkerPoint& place, bool fixed);
  // Moves the camera, when some place marker lies off screen or under a
  // control, to show as many of them as it can clear of the controls.
  void frameMarkers();
  // Moves the camera the least it can when OK would cover the tile on its place.
  void keepTileClearOfOk();

  // ----- input
  void tileTouchHandler(TouchEvent& e);
  // A tap on a place marker.
  void onBoardTouch(TouchEvent& e);
  void pressOk();
  void pressCancel();
  // The turn key: the next way round on the same place; false when the tile
  // is not the player's to turn now.
  bool turnKey();
  // While the tile is dragged: scrolls at the screen's edge and keeps the
  // tile under the finger; false when nothing is dragged.
  bool onFrame();

  // The table goes: the clock stops, the tile's animations stop, nothing is dragged.
  void stop();
  // The tile a placement of another player's replaces.
  void dropCurrentTile();

  const std::shared_ptr<DrawnTile>& currentTile() const { return currentTile_; }
  bool selectingMeeple() const { return selectingMeeple_; }
  bool moving() const { return moving_; }
  const std::vector<std::shared_ptr<MarkerImage>>& placeMarkers() const { return markers_; }
  const std::vector<MeepleMarkerImage*>& meepleMarkers() const { return meepleMarkers_; }

 private:
  void firstOk();
  void secondOk();
  void chooseMeeple(const MeepleMarkerImage& marker);
  void removeChosenMeeple();
  void showMeepleMarkers();
  void removeMeepleMarkers();
  void dropTile();
  // Turns the tile to its next fitting way round; false when it has only one.
  bool turnToNextFit();
  void parkField();
  void restoreField();
  void cancelTimeout();

  GameTableView& table_;
  std::shared_ptr<DrawnTile> currentTile_;
  std::shared_ptr<FieldImage> fieldImage_;
  std::vector<std::shared_ptr<MarkerImage>> markers_;
  std::vector<MeepleMarkerImage*> meepleMarkers_;
  std::optional<TimerId> timeout_;
  bool selectingMeeple_ = false;
  bool moving_ = false;
  bool tileTouchActive_ = false;
  bool markerLayerListening_ = false;
  PointF scrollCornerPoint_;
  PointF lastTouchPoint_;
  double lastDx_ = 0;
  double lastDy_ = 0;
  std::int64_t lastTouchMS_ = 0;
  std::int64_t lastMarkerPressTime_ = 0;
};

}  // namespace tessaland
