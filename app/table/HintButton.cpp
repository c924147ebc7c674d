/*
 * Asks the robot for a move in the current position and shows it on the table without laying the
 * tile. One availability test governs both the button's visibility and the hint itself. A hint
 * returns the tile to the field, turns it, shows the markers again and pulses the one at the
 * robot's place. At most one pulse is tracked at a time.
 */
#include "app/table/HintButton.h"

#include "app/display/Tween.h"
#include "app/platform/App.h"
#include "app/table/DrawnTile.h"
#include "app/table/GameTableView.h"
#include "app/table/MarkerImage.h"
#include "app/widgets/Button.h"
#include "core/session/RobotMove.h"
#include "core/session/SinglePlayerController.h"

namespace tessaland {

HintButton::HintButton(GameTableView& table) : table_(table) {
  button_ = Button::fromTextures(table.app().textures(), PICTURE, {}, {}, BUTTON);
  button_->visible = false;
  button_->onPress = [this] { showHint(); };
}

HintButton::~HintButton() { stopPulse(); }

// showHint dereferences the local server and the current tile relying on these checks.
bool HintButton::available() const {
  const auto& tile = table_.currentTile();
  return table_.isLocalGame() && table_.localServer() && !table_.destroyed && !table_.state().gameOver &&
         table_.isMyTurn() && tile && !table_.selectingMeeple() && !table_.placeMarkers().empty();
}

void HintButton::refresh() {
  const bool show = available();
  if (button_->visible != show) button_->visible = show;
}

MarkerImage* HintButton::pulsing() const { return pulsing_.lock().get(); }

// The tween goes first, then the scale returns to 1, so a marker stopped midway is not left
// enlarged. Harmless when nothing pulses.
void HintButton::stopPulse() {
  if (pulse_) table_.app().tweens().remove(*pulse_);
  pulse_.reset();
  if (auto m = pulsing_.lock()) m->setScale(1);
  pulsing_.reset();
}

std::optional<MarkerPointAI> HintButton::showHint() {
  if (!available()) return std::nullopt;
  SinglePlayerController& session = *table_.localServer();
  SeededRandom random(seedFor(session.tilesBoard.size()));
  const auto move = robotMoveFor(session, table_._model.player.playerID, random, std::string(LEVEL));
  if (!move) return std::nullopt;
  // Reached only once a move is found, so a failed request leaves an earlier pulse running.
  stopPulse();

  DrawnTile& tile = *table_.currentTile();
  // Off any place it lies on: the hint shows the way, the person lays it.
  if (tile.tile->positioned() || tile.image->parent() != table_.nextTileContainer.get()) {
    tile.tile->position(OFF_BOARD, OFF_BOARD);
    tile.setRotateVisible(false);
    table_.okBtn->visible = false;
    table_.nextTileContainer->addChild(tile.image);
    table_.layOutFieldTile();
  }
  // The robot counts its turns from the tile as dealt.
  const int turns = ((move->rotation - tile.tile->rotation) % 4 + 4) % 4;
  // Quarter turns still to make, kept in 0..3 because % can be negative: from 3 to 0 gives -3,
  // then 1.
  if (turns != 0) tile.rotate(turns);
  table_.showMarkers();

  for (const auto& m : table_.placeMarkers()) {
    if (m->location.x != move->x || m->location.y != move->y) continue;
    pulsing_ = m;
    pulse_ = std::make_shared<Tween>(m, PULSE_MS, Easing::Linear);
    pulse_->to(TweenProperty::Scale, PULSE_SCALE).repeat(2 * PULSES, true);
    pulse_->onComplete([weak = std::weak_ptr<MarkerImage>(m)] {
      if (auto marker = weak.lock()) marker->setScale(1);
    });
    table_.app().tweens().add(pulse_);
    break;
  }
  // Returned even if no marker matched; then the tile is turned but nothing pulses.
  return move;
}

}  // namespace tessaland
