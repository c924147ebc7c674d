#pragma once
// The table's comforts, beyond what a turn needs: fitting the whole board in
// view, the hand-over banner of pass-to-player games, the points a move
// would score, the robot's hint, and the game-over dialog's extras. The
// table owns one and calls it at a few moments of its life; each comfort
// keeps to its own file.

#include <memory>

#include <nlohmann/json.hpp>

#include "app/platform/HookList.h"

namespace tessaland {

class Checkbox;
class Container;
class FitBoard;
class GameOverComforts;
class GameOverPanel;
class GameTableView;
class HandoverBanner;
class HintButton;
class MovePreview;

class TableComforts {
 public:
  static constexpr const char* BUTTONS = "comfortButtons";
  static constexpr const char* PREVIEW_TOGGLE = "previewToggle";
  // The small buttons' side, as a share of the screen's height, and their gap.
  static constexpr double SMALL_BUTTON_SHARE = 0.09;
  static constexpr double GAP = 10;

  // After the table's layers, buttons and dialogs exist.
  explicit TableComforts(GameTableView& table);
  ~TableComforts();
  TableComforts(const TableComforts&) = delete;
  TableComforts& operator=(const TableComforts&) = delete;

  // After the table laid its buttons out.
  void layOut();
  // After the table presented a turn.
  void turnPresented();
  // After the table showed the game-over dialog.
  void gameOverShown(GameOverPanel& panel, const nlohmann::json& outcomes);
  // After the table tallied the end of the game's awards.
  void gameOverScored();
  // The table is left.
  void stop();

  FitBoard& fitBoard() const { return *fit_; }
  MovePreview& preview() const { return *preview_; }
  HintButton& hint() const { return *hint_; }
  GameOverComforts& gameOver() const { return *gameOver_; }
  // The banner now showing, or null.
  HandoverBanner* banner() const { return banner_.get(); }
  // Whether the banner still covers the turn.
  bool bannerShowing() const;

 private:
  bool onFrame();
  void showBanner();
  void bannerGone();

  GameTableView& table_;
  std::shared_ptr<Container> buttons_;
  std::unique_ptr<FitBoard> fit_;
  std::unique_ptr<MovePreview> preview_;
  std::unique_ptr<HintButton> hint_;
  std::unique_ptr<GameOverComforts> gameOver_;
  std::shared_ptr<HandoverBanner> banner_;
  // The person the device was last handed to.
  int handedTo_ = 0;
  Subscription frameHook_;
};

}  // namespace tessaland
