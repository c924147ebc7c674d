/*
 * Builds the comfort objects around one table and passes the table's moments on to them. The
 * constructor wires the two small buttons, the preview with its settings toggle and the game-over
 * extras, then hooks the app's frame so that hint and preview are refreshed until stop cancels the
 * hook. The hand-over banner is made per turn: turnPresented decides, showBanner hides the next
 * tile and the place markers, and bannerGone shows them again.
 */
#include "app/table/TableComforts.h"

#include <cmath>

#include "app/platform/App.h"
#include "app/shell/Game.h"
#include "app/table/FitBoard.h"
#include "app/table/GameOverComforts.h"
#include "app/table/GameOverPanel.h"
#include "app/table/GameTableView.h"
#include "app/table/HandoverBanner.h"
#include "app/table/HintButton.h"
#include "app/table/MarkerImage.h"
#include "app/table/MovePreview.h"
#include "app/table/SettingsPanel.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "core/text/Texts.h"

namespace tessaland {

TableComforts::TableComforts(GameTableView& table) : table_(table) {
  buttons_ = std::make_shared<Container>(BUTTONS);
  fit_ = std::make_unique<FitBoard>(table);
  hint_ = std::make_unique<HintButton>(table);
  buttons_->addChild(fit_->button().shared_from_this());
  buttons_->addChild(hint_->button().shared_from_this());
  table.addChild(buttons_);
  preview_ = std::make_unique<MovePreview>(table);
  gameOver_ = std::make_unique<GameOverComforts>(table);
  table.settingsPanel->addToggle(PREVIEW_TOGGLE, Texts::inst().get(MovePreview::SETTING_TEXT), preview_->enabled(),
                                 [this](bool on) { preview_->setEnabled(on); });
  frameHook_ = table.app().onFrame([this](double) { return onFrame(); });
}

TableComforts::~TableComforts() { stop(); }

void TableComforts::stop() {
  // The destructor runs stop again after an explicit call, so the steps here have to bear
  // repeating.
  frameHook_.cancel();
  if (banner_) banner_->removeFromParent();
  banner_.reset();
  if (gameOver_) gameOver_->stop();
}

void TableComforts::layOut() {
  // Left of the bug button, on its line: clear of the column in every mode.
  const double side = std::floor(table_.H * SMALL_BUTTON_SHARE);
  const Button& bug = *table_.bugButton;
  const double bugSide = bug.width() * bug.scaleX;
  // With H = 1000 the side is 90; a bug button at x = 800 puts the fit button at 700 and the hint
  // button at 600.
  double x = bug.x - GAP - side;
  for (Button* b : {&fit_->button(), &hint_->button()}) {
    b->setScale(side / b->width());
    b->setPosition(x, 0);
    x -= side + GAP;
  }
  // Lines up the lower edges, since the bug button may be of another size than the small ones.
  buttons_->setPosition(0, bug.y + bugSide - side);
  gameOver_->layOut();
}

bool TableComforts::onFrame() {
  if (table_.destroyed) return false;
  hint_->refresh();
  preview_->refresh();
  return false;
}

void TableComforts::turnPresented() {
  if (table_.state().mode != TableState::PASS_TO_PLAYER || !table_.isMyTurn()) return;
  // handedTo_ starts at 0, which isMyTurn rules out as a player, so the first person gets a banner
  // too; a second turn in a row for the same person gets none.
  if (table_.state().currentPlayerID == handedTo_) return;
  handedTo_ = table_.state().currentPlayerID;
  showBanner();
}

bool TableComforts::bannerShowing() const { return banner_ && banner_->visible; }

void TableComforts::showBanner() {
  if (banner_) banner_->removeFromParent();
  const PlayerVO& p = table_.getPlayerByID(table_.state().currentPlayerID);
  banner_ = std::make_shared<HandoverBanner>(table_.app(), table_.W, table_.H, p.color, p.username,
                                             [this] { bannerGone(); });
  // Their tile shows once the banner has gone.
  table_.nextTileContainer->visible = false;
  for (const auto& m : table_.placeMarkers()) m->visible = false;
  Node& layer = Game::gameStageHolder ? static_cast<Node&>(*Game::gameStageHolder) : static_cast<Node&>(table_);
  layer.addChild(banner_);
}

void TableComforts::bannerGone() {
  table_.nextTileContainer->visible = true;
  for (const auto& m : table_.placeMarkers()) m->visible = true;
  // Not from inside the banner's own handler.
  table_.app().defer([this, gone = banner_] {
    if (gone) gone->removeFromParent();
    if (banner_ == gone) banner_.reset();
  });
}

void TableComforts::gameOverShown(GameOverPanel& panel, const nlohmann::json& outcomes) {
  gameOver_->attach(panel, outcomes);
}

void TableComforts::gameOverScored() { gameOver_->showKinds(); }

}  // namespace tessaland
