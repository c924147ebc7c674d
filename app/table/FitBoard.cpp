/*
 * Works out a camera view that holds the whole board and moves the camera there on request. The
 * button, the Home key and a double tap on the ground all end in fit(), which asks fitView() for
 * the view and hands it to the camera. fitView() turns the tiles into board squares and the
 * visible controls into screen rectangles, and BoardFraming weighs one against the other. The tap
 * fields carry the state from one ground touch to the next.
 */
#include "app/table/FitBoard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/platform/App.h"
#include "app/table/AvatarsContainer.h"
#include "app/table/Background.h"
#include "app/table/BoardCamera.h"
#include "app/table/DrawnTile.h"
#include "app/table/FollowersList.h"
#include "app/table/GameOverComforts.h"
#include "app/table/GameTableView.h"
#include "app/widgets/Button.h"

namespace tessaland {

namespace {

// The controls that show over the board now, in screen pixels; the small
// buttons lie beside the bug button, which stands for them.
std::vector<RectF> shownControls(const GameTableView& t, const Button& own) {
  std::vector<RectF> out;
  // Entries may be null, such as the parent of a button not yet added to anything, so each is
  // tested before use.
  const Node* shown[] = {t.avatarsContainer.get(), t.otherButtons.get(), t.bugButton.get(), t.followersList.get(),
                         t.fieldContainer.get(), t.okBtn.get(), t.cancelBtn.get(), own.parent(),
                         t.childByName(GameOverComforts::RANKING_BUTTON)};
  for (const Node* n : shown) {
    if (n && n->visibleOnStage()) out.push_back(n->screenBounds());
  }
  return out;
}

}  // namespace

FitBoard::FitBoard(GameTableView& table) : table_(table) {
  button_ = Button::fromTextures(table.app().textures(), PICTURE, {}, {}, BUTTON);
  button_->onPress = [this] { fit(); };
  keys_ = table.app().onKeyDown([this](SDL_Keycode key, Uint16) {
    // The handler reports the key as taken once the table is in view, even if fit() then finds no
    // tiles and does nothing.
    if (key != SDLK_HOME || table_.destroyed || !table_.visibleOnStage()) return false;
    fit();
    return true;
  });
  table.ground->onTouchBegan = [this](TouchEvent& e) { onGroundTouch(e); };
  table.ground->onTouchEnded = [this](TouchEvent& e) { onGroundTouch(e); };
}

FitBoard::~FitBoard() {
  // Both handlers capture this object, so they must not stay on the ground after it is gone. The
  // table itself has to be alive here.
  if (table_.ground) {
    table_.ground->onTouchBegan = nullptr;
    table_.ground->onTouchEnded = nullptr;
  }
}

CameraView FitBoard::fitView() const {
  const BoardCamera* camera = table_.camera();
  std::vector<RectF> squares;
  RectF spread;
  // The turn's tile too, while it lies on a place.
  std::vector<const DrawnTile*> shown;
  for (const auto& t : table_.tilesBoard) shown.push_back(t.get());
  const DrawnTile* held = table_.currentTile().get();
  // The held tile may already be among the board's tiles; the search keeps it from being counted
  // twice.
  if (held && held->tile->positioned() && held->image->parent() == table_.mapContainer.get() &&
      std::find(shown.begin(), shown.end(), held) == shown.end()) {
    shown.push_back(held);
  }
  for (const DrawnTile* t : shown) {
    const Cell c = t->tile->indexes;
    const PointF at = BoardCamera::getPointByIndex(c.x, c.y);
    // The point is the tile's centre, so half a tile is taken off each way to get the corner.
    squares.push_back({at.x - BoardCamera::HALF_TILE, at.y - BoardCamera::HALF_TILE, BoardCamera::TILE_SIZE,
                       BoardCamera::TILE_SIZE});
    // The first square starts the union, so the default rectangle never becomes part of the
    // spread.
    spread = squares.size() == 1 ? squares.back() : spread.united(squares.back());
  }
  // With no tiles the camera keeps the view it is already heading for; with no camera the result
  // is a default view.
  if (!camera || squares.empty()) return camera ? camera->target() : CameraView{};
  const int W = camera->width();
  const int H = camera->height();
  const BoardFraming framing(squares, shownControls(table_, *button_), W, H);
  const double normal = BoardCamera::zoomScale(H, BoardCamera::ZOOM_OUT_NUM_VERTICAL_TILES);
  const BoardFraming::Result best = framing.frame(normal, BoardCamera::MIN_SCALE, spread.centre(), {W / 2.0, H / 2.0});
  return camera->limited(best.view);
}

void FitBoard::fit() {
  BoardCamera* camera = table_.camera();
  if (!camera || table_.destroyed || table_.tilesBoard.empty()) return;
  camera->moveTo(fitView());
}

void FitBoard::onGroundTouch(TouchEvent& e) {
  // Events that come while several touches are active are passed over and leave the stored press
  // and tap as they are.
  if (table_.app().input().activeTouches() > 1) return;
  const std::int64_t now = table_.app().scheduler().nowMs();
  if (e.phase == TouchPhase::Began) {
    downAt_ = now;
    downPoint_ = e.stage;
    return;
  }
  if (e.phase != TouchPhase::Ended || e.cancelled) return;
  // Both limits are strict: 200 ms with 5 pixels of movement is a tap, while exactly 250 ms is
  // not.
  const bool tap = now - downAt_ < TAP_MS && std::hypot(e.stage.x - downPoint_.x, e.stage.y - downPoint_.y) < TAP_MOVE;
  if (!tap) {
    // A pan between two taps breaks the pair; -1 means that no first tap is waiting.
    lastTapAt_ = -1;
    return;
  }
  // Times are compared from release to release: taps ending at 1000 and 1300 ms are 300 apart and
  // make a pair if they are also close enough in place.
  const bool second = lastTapAt_ >= 0 && now - lastTapAt_ < DOUBLE_TAP_MS &&
                      std::hypot(e.stage.x - lastTapPoint_.x, e.stage.y - lastTapPoint_.y) < DOUBLE_TAP_DISTANCE;
  if (second) {
    // Forgotten so that a third quick tap starts a new pair instead of asking for a second fit.
    lastTapAt_ = -1;
    fit();
    return;
  }
  lastTapAt_ = now;
  lastTapPoint_ = e.stage;
}

}  // namespace tessaland
