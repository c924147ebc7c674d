#pragma once
// A hint on the person's own turn in a local game: where the robot of the
// middle level would put the tile. The tile turns that way and the marker of
// that place pulses; nothing is placed, the person still lays the tile.

#include <memory>
#include <optional>

#include "core/robot/MarkerPointAI.h"

namespace tessaland {

class Button;
class GameTableView;
class MarkerImage;
class Tween;

class HintButton {
 public:
  static constexpr const char* BUTTON = "hint_btn";
  static constexpr const char* PICTURE = "hint_up";
  static constexpr const char* LEVEL = "medium";
  // The marker grows to this and back, so many times.
  static constexpr double PULSE_SCALE = 1.35;
  static constexpr double PULSE_MS = 300;
  static constexpr int PULSES = 4;

  explicit HintButton(GameTableView& table);
  ~HintButton();
  HintButton(const HintButton&) = delete;
  HintButton& operator=(const HintButton&) = delete;

  Button& button() const { return *button_; }
  // Shown only while the person may still choose where the tile goes.
  void refresh();
  // The robot's move for the position, shown on the table; nothing when no
  // hint can be given now.
  std::optional<MarkerPointAI> showHint();
  // The marker pulsing for the last hint, or null.
  MarkerImage* pulsing() const;
  // The seed of the robot's random play for a board of that many tiles: the
  // same position always gets the same hint.
  static std::uint64_t seedFor(std::size_t boardTiles) { return 0x9E3779B9u + boardTiles; }

 private:
  bool available() const;
  void stopPulse();

  GameTableView& table_;
  std::shared_ptr<Button> button_;
  std::weak_ptr<MarkerImage> pulsing_;
  std::shared_ptr<Tween> pulse_;
};

}  // namespace tessaland
