#pragma once
// Shows the whole board at once: the camera zooms and centres so that every
// tile lies on the screen clear of the controls drawn over it, as large as
// that allows but never closer than the normal zoom, and no further out than
// the camera's smallest scale. The small button beside the bug button, the
// Home key and a double tap on empty ground ask for it.

#include <cstdint>
#include <memory>

#include "app/display/TouchEvent.h"
#include "app/platform/HookList.h"
#include "app/table/BoardFraming.h"

namespace tessaland {

class Button;
class GameTableView;

class FitBoard {
 public:
  static constexpr const char* BUTTON = "fit_btn";
  static constexpr const char* PICTURE = "fit_up";
  // Two taps on the ground this close in time and place are a double tap.
  static constexpr std::int64_t DOUBLE_TAP_MS = 350;
  static constexpr double DOUBLE_TAP_DISTANCE = 40;
  // A touch that lasts longer or moves further is a pan, not a tap.
  static constexpr std::int64_t TAP_MS = 250;
  static constexpr double TAP_MOVE = 12;

  explicit FitBoard(GameTableView& table);
  ~FitBoard();
  FitBoard(const FitBoard&) = delete;
  FitBoard& operator=(const FitBoard&) = delete;

  Button& button() const { return *button_; }
  // Where the camera looks to show every tile of the table's board, and the
  // turn's tile when it lies on a place.
  CameraView fitView() const;
  // Animates the camera to fitView().
  void fit();

 private:
  void onGroundTouch(TouchEvent& e);

  GameTableView& table_;
  std::shared_ptr<Button> button_;
  Subscription keys_;
  std::int64_t downAt_ = 0;
  PointF downPoint_;
  std::int64_t lastTapAt_ = -1;
  PointF lastTapPoint_;
};

}  // namespace tessaland
