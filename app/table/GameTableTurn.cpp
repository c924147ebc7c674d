// The turn as the person at the device plays it: the place markers, dragging,
// tapping and turning the tile, the first OK that fixes it, the choice of a
// piece, cancel, the second OK that sends the request, and the answer.

#include <algorithm>
#include <cmath>

#include "app/display/Image.h"
#include "app/display/InputRouter.h"
#include "app/display/PanPinchGesture.h"
#include "app/platform/App.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/protocol/CommandNames.h"
#include "app/table/CommandFields.h"
#include "app/shell/Game.h"
#include "app/shell/SoundUtils.h"
#include "app/table/AvatarsContainer.h"
#include "app/table/Background.h"
#include "app/table/BoardCamera.h"
#include "app/table/BoardFraming.h"
#include "app/table/DrawnTile.h"
#include "app/table/FieldImage.h"
#include "app/table/FollowersList.h"
#include "app/table/GameTableView.h"
#include "app/table/MarkerImage.h"
#include "app/table/PlayerView.h"
#include "app/table/TableComforts.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"
#include "app/widgets/Button.h"

namespace tessaland {

using commandfield::intOf;

namespace {

// presentTurn adds "true" when the view is off the stage and "false" when it is on it, so "false"
// means that the player has no panel.
constexpr const char* NO_PANEL_TRACE = "no plr probably end game or view.stage is null: ";
constexpr double TRACTOR_EFFECT_VOLUME = 0.7;
constexpr double FARMER_EFFECT_VOLUME = 1;

// Rectangles that only touch or lie apart give 0. Both sides are tested because two negative sides
// would multiply to a positive area. Squares of side 10 at (0, 0) and (6, 7) share 4 by 3, which
// gives 12.
double overlapArea(const RectF& a, const RectF& b) {
  const double w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const double h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The controls drawn over the board, in screen pixels: a place under one of
// them cannot be tapped. OK counts while hidden: it shows as soon as the
// tile lies on a place.
std::vector<RectF> controlsOverBoard(const GameTableView& t) {
  std::vector<RectF> out;
  const Node* shown[] = {t.avatarsContainer.get(), t.otherButtons.get(), t.bugButton.get(), t.followersList.get(),
                         t.fieldContainer.get()};
  // Controls not built yet and controls now hidden cover nothing, so both are left out.
  for (const Node* n : shown) {
    if (n && n->visibleOnStage()) out.push_back(n->screenBounds());
  }
  if (t.okBtn) out.push_back(t.okBtn->screenBounds());
  return out;
}

// The square of a board place, in board units.
RectF placeSquare(int x, int y) {
  // The point for an index is the middle of its tile, so half a tile is taken off to reach the
  // corner.
  const PointF c = BoardCamera::getPointByIndex(x, y);
  return {c.x - BoardCamera::HALF_TILE, c.y - BoardCamera::HALF_TILE, BoardCamera::TILE_SIZE,
          BoardCamera::TILE_SIZE};
}

}  // namespace

// Zero stands for no player on either side. Without the two zero tests, an unset own id and an
// unset current id would match and open the board to touches.
bool GameTableView::isMyTurn() const {
  const int own = _model.player.playerID;
  return own != 0 && currentPlayerID != 0 && currentPlayerID == own;
}

// May be called with no timer running. The handle is cleared so that a later call does not cancel
// the same timer again.
void GameTableView::cancelTurnTimeout() {
  if (timeoutInterval) {
    app().scheduler().cancel(*timeoutInterval);
    timeoutInterval.reset();
  }
}

// ----- presenting a turn

void GameTableView::presentTurn(const nlohmann::json& command) {
  // A turn for a player without a panel, or one that comes while the view is off the stage, is
  // traced and changes nothing.
  const int id = intOf(command, fld::CURRENT_PLAYER_ID);
  if (!getPlayerViewByID(id) || !onStage()) {
    UtilsAPI::traceText(std::string(NO_PANEL_TRACE) + (onStage() ? "false" : "true"));
    return;
  }
  // Set before anything below asks isMyTurn, which compares this id with the device's own player.
  currentPlayerID = id;
  currentPlayer = &getPlayerByID(id);
  setButtonLabel(*bagButton, std::to_string(intOf(command, fld::NUM_TILES)));

  // The last turn's mark and timer go first. A timer left running would end the new turn at the
  // old one's time.
  clearTurns();
  cancelTurnTimeout();
  PlayerView* panel = getPlayerViewByID(id);
  if (mode == MULTIPLAYER) {
    panel->setTurn(intOf(command, fld::TIME));
  } else {
    panel->setSinglePlayerTurn();
  }

  const int pic = intOf(command, fld::PIC_ID);
  // The panel already shows the turn by now. A picture number outside 1 to TILE_KINDS leaves the
  // tile in hand and the markers as they were.
  if (pic < 1 || pic > TILE_KINDS) return;
  // Only a tile still waiting in the field is taken away. One that has moved to mapContainer is
  // part of the board picture and stays there.
  if (currentTile && currentTile->image->parent() == nextTileContainer.get()) currentTile->image->removeFromParent();
  currentTile = DrawnTile::fromPic(textures(), app().tweens(), pic, 1);
  currentTile->image->name = CURRENT_TILE_NODE;

  fieldContainerBehind->removeChildren();
  if (fieldImage_) fieldImage_->removeFromParent();
  fieldImage_ = std::make_shared<FieldImage>(app(), currentPlayer->color, currentPlayer->username);
  fieldContainer->addChild(fieldImage_);

  nextTileContainer->addChild(currentTile->image);
  layOutFieldTile();
  // One handler serves all three phases and tells them apart by e.phase.
  auto handler = [this](TouchEvent& e) { tileTouchHandler(e); };
  currentTile->image->onTouchBegan = handler;
  currentTile->image->onTouchMoved = handler;
  currentTile->image->onTouchEnded = handler;
  tileTouchActive_ = true;
  selectingMeeple = false;
  okBtn->visible = false;
  cancelBtn->visible = false;

  if (isMyTurn()) {
    showMarkers();
    frameMarkers();
    if (mode == MULTIPLAYER) {
      // The seconds are widened to 64 bits before the product, and the timer runs 200 ms longer
      // than the turn: 30 seconds give 30200 ms.
      const std::int64_t ms = static_cast<std::int64_t>(intOf(command, fld::TIME)) * 1000 + 200;
      timeoutInterval = app().scheduler().setTimeout(ms, [this] {
        // The timer has fired, so its handle is dropped before the turn is ended, and nothing
        // tries to cancel it later.
        timeoutInterval.reset();
        onMyTimeout();
      });
    }
  } else {
    removeMarkers();
  }
  if (mode == PASS_TO_PLAYER) showOwnPieces();
  if (comforts_) comforts_->turnPresented();
}

// ----- candidate places and turns

std::vector<MarkerPoint> GameTableView::candidatePlaces() const {
  if (!currentTile) return {};
  return getPlaceOptions(board_, *currentTile->tile);
}

std::vector<int> GameTableView::turningOptions() const {
  // The entries are turns to add to the tile's present rotation, as turnToNextFit passes one
  // straight to rotate. Fewer than two entries means the tile cannot be turned where it lies.
  if (!currentTile) return {};
  return getRotateOptions(board_, *currentTile->tile);
}

void GameTableView::showMarkers() {
  // The markers are made anew on each call, so this can be called again whenever the tile or the
  // board changes.
  removeMarkers();
  if (!currentTile) return;
  for (const MarkerPoint& place : candidatePlaces()) {
    auto marker = std::make_shared<MarkerImage>(textures().get(MarkerImage::PICTURE, true), place);
    mapContainer->addChild(marker);
    markers_.push_back(marker);
  }
  // The tile stays in front of the markers.
  if (currentTile->image->parent() == mapContainer.get()) {
    mapContainer->setChildIndex(*currentTile->image, mapContainer->numChildren() - 1);
  }
}

void GameTableView::removeMarkers() {
  // The pictures must leave mapContainer before the list is cleared, as the container would still
  // hold and draw them.
  for (const auto& m : markers_) m->removeFromParent();
  markers_.clear();
}

// ----- the camera over the places

void GameTableView::frameMarkers() {
  // Moves the camera only when that brings more places clear of the controls than now, so a
  // player's own view is not disturbed for nothing.
  if (!camera_ || markers_.empty()) return;
  std::vector<RectF> places;
  RectF spread;
  for (const auto& m : markers_) {
    places.push_back(placeSquare(m->location.x, m->location.y));
    // The first square starts the union, so the default rectangle takes no part in it.
    spread = places.size() == 1 ? places.back() : spread.united(places.back());
  }
  const BoardFraming framing(places, controlsOverBoard(*this), W, H);
  const CameraView now = camera_->target();
  const std::size_t clearNow = framing.countClear(now);
  if (clearNow == places.size()) return;
  // From the normal zoom out to the framing's floor, never past the camera's limits.
  const double normal = BoardCamera::zoomScale(H, ZOOM_OUT_NUM_VERTICAL_TILES);
  const double floor = std::max(BoardCamera::MIN_SCALE,
                                BoardCamera::zoomScale(H, BoardCamera::FRAMING_MAX_VERTICAL_TILES));
  const BoardFraming::Result best = framing.frame(normal, floor, spread.centre(), {W / 2.0, H / 2.0});
  // The camera's limits can shift the view that the framing chose, so the places are counted again
  // on the limited view. With 5 of 8 clear now, a view that also shows 5 leaves the camera still.
  const CameraView view = camera_->limited(best.view);
  if (framing.countClear(view) > clearNow) camera_->moveTo(view);
}

void GameTableView::keepTileClearOfOk() {
  if (!camera_ || !currentTile || !okBtn) return;
  const Cell at = currentTile->tile->indexes;
  const RectF square = placeSquare(at.x, at.y);
  const CameraView now = camera_->target();
  // A board point lands on the screen at the view's offset plus the point times the scale. With
  // offset 100 and scale 0.5, a square at 200 that is 200 wide starts at 200 and is 100 wide.
  const RectF onScreen{now.x + square.x * now.scale, now.y + square.y * now.scale, square.width * now.scale,
                       square.height * now.scale};
  // Only OK sets off a move. Once one is needed, the new spot has to be clear of the other
  // controls too.
  if (overlapArea(onScreen, okBtn->screenBounds()) == 0) return;
  // The smallest move at the same zoom that shows the tile clear of every control.
  const BoardFraming framing({square}, controlsOverBoard(*this), W, H);
  // The same scale as both bounds keeps the zoom as it is.
  const BoardFraming::Result moved = framing.frame(now.scale, now.scale, {0, 0}, {now.x, now.y});
  const CameraView view = camera_->limited(moved.view);
  // There is one square, so a count of 1 means success. If the camera's limits spoil the move, the
  // view stays as it is.
  if (framing.countClear(view) == 1) camera_->moveTo(view);
}

// ----- putting the tile on a place

void GameTableView::putTileOnPlace(const MarkerPoint& place, bool fixed) {
  // Lays the tile on a place. With fixed false it can still be moved and turned and is not part of
  // the board; with fixed true it joins the board and stops taking touches.
  if (!currentTile || place.x == OFF_BOARD || place.y == OFF_BOARD) return;
  Container& picture = *currentTile->image;
  // In the field the tile is drawn at another size; on the board it has its own.
  picture.setScale(1);
  // Set before the steps below, since keepTileClearOfOk reads the tile's indexes to find its
  // square.
  currentTile->tile->position(place.x, place.y);
  if (picture.parent() != mapContainer.get()) mapContainer->addChild(currentTile->image);
  const PointF at = getPointByIndex(place.x, place.y);
  picture.setPosition(at.x, at.y);
  // This is a turn added to the present one, not a final angle. Zero keeps the tile as the player
  // turned it.
  if (place.rotation != 0) currentTile->rotate(place.rotation);
  currentTile->setRotateVisible(false);
  if (!fixed) {
    if (turningOptions().size() > 1) currentTile->setRotateVisible(true);
    showMarkers();
    okBtn->visible = true;
    keepTileClearOfOk();
    SoundUtils::instance().playEffect(SoundUtils::PLACE_TILE_EFFECT);
  } else {
    // The tile goes on the end of the board's lists. pressCancel and a refusal depend on that,
    // because removeFromBoard takes off only the last tile.
    addToBoard(currentTile);
    tileTouchActive_ = false;
    removeMarkers();
    const auto [low, high] = Background::boardExtent(board_.tiles());
    ground->extendTo(low, high);
  }
  // Done last, since showMarkers has just added new markers on top.
  mapContainer->setChildIndex(picture, mapContainer->numChildren() - 1);
}

// ----- touching the tile

void GameTableView::tileTouchHandler(TouchEvent& e) {
  // Stopped before the checks, so that even a touch the turn ignores does not pass through the
  // tile to the board under it.
  e.stopPropagation();
  if (!currentTile || !tileTouchActive_ || !isMyTurn() || selectingMeeple) return;
  Container& picture = *currentTile->image;
  const std::int64_t now = app().scheduler().nowMs();
  const PointF onBoard = mapContainer->globalToLocal(e.stage);
  switch (e.phase) {
    case TouchPhase::Began: {
      // The board must not pan while a finger holds the tile. The end of the touch switches the
      // gesture on again.
      gesture_->enabled = false;
      picture.setScale(1);
      if (picture.parent() != mapContainer.get()) {
        mapContainer->addChild(currentTile->image);
        parkField();
      }
      // A tile without a place jumps to the finger. One on a place stays, because this touch may
      // be a tap that turns it.
      if (!currentTile->tile->positioned()) picture.setPosition(onBoard.x, onBoard.y);
      lastTouchMS = now;
      lastTouchPoint_ = e.stage;
      lastDx_ = 0;
      lastDy_ = 0;
      break;
    }
    case TouchPhase::Moved: {
      gesture_->enabled = false;
      currentTile->setRotateVisible(false);
      const double dx = e.stage.x - lastTouchPoint_.x;
      const double dy = e.stage.y - lastTouchPoint_.y;
      // A zero step keeps the last direction, so a drag that goes straight sideways does not lose
      // whether it was last going up or down.
      if (dx != 0) lastDx_ = dx;
      if (dy != 0) lastDy_ = dy;
      lastTouchPoint_ = e.stage;
      // A tile on a place follows the finger only after the tap time has passed, so a small shake
      // during a tap does not shift it. A tile without a place follows at once.
      if (now - lastTouchMS > TAP_ROTATE_TIME_MS || !currentTile->tile->positioned()) {
        picture.setPosition(onBoard.x, onBoard.y);
        moving = true;
        const PointF centre = mapContainer->localToGlobal({picture.x, picture.y});
        const double halfScreen = TILE_SIZE / 2.0 * mapContainer->scaleX;
        // This is the corner that leads the drag, which onFrame passes to the camera for edge
        // scrolling. With the centre at (300, 400), a half side of 50, and a drag to smaller x and
        // larger y, it is (250, 450).
        scrollCornerPoint = {centre.x + (lastDx_ < 0 ? -halfScreen : halfScreen),
                             centre.y + (lastDy_ < 0 ? -halfScreen : halfScreen)};
      }
      break;
    }
    case TouchPhase::Ended: {
      moving = false;
      const bool tap = now - lastTouchMS < TAP_ROTATE_TIME_MS;
      // The turn comes before the drop, so that the markers dropTile has rebuilt are worked out
      // for the tile as it now lies.
      if (tap) turnToNextFit();
      gesture_->enabled = true;
      dropTile();
      restoreField();
      break;
    }
  }
}

bool GameTableView::turnToNextFit() {
  const std::vector<int> options = turningOptions();
  if (options.size() < 2) return false;
  // The first option is passed over and the second taken, so repeated taps step through the turns
  // that fit.
  currentTile->rotate(options[1]);
  return true;
}

void GameTableView::dropTile() {
  const RectF box = currentTile->image->screenBounds();
  const MarkerImage* best = nullptr;
  double bestArea = 0;
  for (const auto& m : markers_) {
    const double area = overlapArea(box, m->screenBounds());
    // The largest overlap wins, and a tie keeps the earlier marker. As the test starts from 0 and
    // is strict, a marker the tile does not cover is not chosen.
    if (area > bestArea) {
      bestArea = area;
      best = m.get();
    }
  }
  if (best) {
    // Copied, because putTileOnPlace rebuilds the markers and that frees the one best points to.
    const MarkerPoint place = best->location;
    putTileOnPlace(place, false);
  } else {
    // Dropped away from the places, the tile stays where it was let go but counts as unplaced, so
    // OK goes too.
    currentTile->tile->position(OFF_BOARD, OFF_BOARD);
    okBtn->visible = false;
  }
}

void GameTableView::parkField() {
  if (fieldContainer->numChildren() == 0) return;
  // Only the top picture is kept; the local pointer holds it while both containers are emptied. It
  // then lies behind the board, so the dragged tile passes over it.
  auto top = fieldContainer->removeChildAt(fieldContainer->numChildren() - 1);
  fieldContainer->removeChildren();
  fieldContainerBehind->removeChildren();
  fieldContainerBehind->addChild(top);
}

void GameTableView::restoreField() {
  if (fieldContainerBehind->numChildren() == 0) return;
  auto parked = fieldContainerBehind->removeChildAt(fieldContainerBehind->numChildren() - 1);
  fieldContainer->addChild(parked);
}

// ----- tapping a place marker

void GameTableView::onBoardTouch(TouchEvent& e) {
  // A second finger means a pinch or a pan, not a tap.
  if (app().input().activeTouches() > 1) return;
  auto* marker = dynamic_cast<MarkerImage*>(e.target);
  if (!marker || !currentTile || !isMyTurn() || selectingMeeple || !tileTouchActive_) return;
  const std::int64_t now = app().scheduler().nowMs();
  if (e.phase == TouchPhase::Began) {
    // The end of the touch must come within TAP_PLACE_TIME_MS of this and inside the marker, so a
    // pan that starts on a marker does not lay the tile.
    lastMarkerPressTime = now;
  } else if (e.phase == TouchPhase::Ended && !e.cancelled && marker->screenBounds().contains(e.stage) &&
             now - lastMarkerPressTime < TAP_PLACE_TIME_MS) {
    const MarkerPoint place = marker->location;
    if (currentTile->image->parent() != mapContainer.get()) {
      // Called in turn, the two leave just the top picture in the field, as a drag of the tile
      // would.
      parkField();
      restoreField();
    }
    putTileOnPlace(place, false);
  }
}

// ----- OK, pieces, cancel

void GameTableView::pressOk() {
  if (!okBtn->visible || !currentTile || !isMyTurn()) return;
  if (selectingMeeple) {
    secondOk();
  } else {
    firstOk();
  }
}

void GameTableView::firstOk() {
  // OK can be reached by more than one way, so the tile is checked for a place here as well.
  if (!currentTile->tile->positioned()) return;
  const Cell at = currentTile->tile->indexes;
  // A turn of zero, since the tile already lies as the player wants it.
  putTileOnPlace(MarkerPoint{at.x, at.y, 0}, true);
  // From here touches on the tile and the place markers are ignored, and the next OK goes to
  // secondOk.
  selectingMeeple = true;
  zoomAndCenterTile(currentTile.get(), ZOOM_IN_NUM_VERTICAL_TILES);
  showMeepleMarkers();
  cancelBtn->visible = true;
}

void GameTableView::showMeepleMarkers() {
  removeMeepleMarkers();
  const PlayerVO& own = getPlayerByID(_model.player.playerID);
  // Worked out after firstOk has put the tile on the board. A place gets a marker only if it is
  // free and the player still has a piece of that kind.
  const FreePlaces free = freePlacesOf(board_, currentTile->tile.get());
  if (own.numFarmers > 0) {
    for (int region = 0; region < 5; ++region) {
      if (!free.sides[static_cast<std::size_t>(region)]) continue;
      if (MeepleMarkerImage* m = currentTile->addRegionMarker(region)) meepleMarkers_.push_back(m);
    }
  }
  if (own.numTractors > 0) {
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      if (!free.quadrants[static_cast<std::size_t>(quadrant)]) continue;
      if (MeepleMarkerImage* m = currentTile->addQuadrantMarker(quadrant)) meepleMarkers_.push_back(m);
    }
  }
  markerLayerListening_ = own.numFarmers > 0 || own.numTractors > 0;
  if (markerLayerListening_) {
    currentTile->markersHolder->onTouchEnded = [this](TouchEvent& e) {
      e.stopPropagation();
      auto* m = dynamic_cast<MeepleMarkerImage*>(e.target);
      // The finger must lift inside the marker it pressed, so sliding off drops the choice.
      if (m && !e.cancelled && selectingMeeple && m->screenBounds().contains(e.stage)) chooseMeeple(*m);
    };
    currentTile->markersHolder->onTouchBegan = [](TouchEvent& e) { e.stopPropagation(); };
  }
}

void GameTableView::removeMeepleMarkers() {
  if (currentTile) {
    currentTile->removeMarkers();
    currentTile->markersHolder->onTouchBegan = nullptr;
    currentTile->markersHolder->onTouchEnded = nullptr;
  }
  // The list holds plain pointers to markers the tile made, so it is emptied along with them.
  meepleMarkers_.clear();
  markerLayerListening_ = false;
}

void GameTableView::chooseMeeple(const MeepleMarkerImage& marker) {
  const int region = marker.region;
  const int quadrant = marker.quadrant;
  // The earlier choice comes off first, so the tile carries one piece at most. The counts change
  // only at the second OK, so changing one's mind costs nothing.
  removeChosenMeeple();
  const PlayerVO& own = getPlayerByID(_model.player.playerID);
  const bool farmer = region >= 0;
  if ((farmer && own.numFarmers <= 0) || (!farmer && own.numTractors <= 0)) return;
  // The half that does not apply is -1: region 2 gives (2, -1), quadrant 3 gives (-1, 3).
  currentTile->setMeeple(farmer ? region : -1, farmer ? -1 : quadrant, own.playerID, own.color);
  SoundUtils::instance().playEffect(farmer ? SoundUtils::FOLLOWER_EFFECT : SoundUtils::FARMER_EFFECT,
                                    farmer ? FARMER_EFFECT_VOLUME : TRACTOR_EFFECT_VOLUME);
  if (Image* piece = currentTile->meepleInst) {
    piece->onTouchBegan = [this](TouchEvent& e) {
      e.stopPropagation();
      // Not from inside the piece's own handler: taking it off drops it.
      app().defer([this] {
        // Checked again when the deferred call runs, as the choice may have ended by then.
        if (selectingMeeple) removeChosenMeeple();
      });
    };
  }
}

void GameTableView::removeChosenMeeple() {
  if (currentTile) currentTile->removeMeeple();
}

void GameTableView::secondOk() {
  removeMeepleMarkers();
  selectingMeeple = false;
  // Both stay -1 when no piece was chosen, and the request carries them that way.
  int region = -1;
  int quadrant = -1;
  if (const MeeplePtr& m = currentTile->tile->meeple) {
    region = m->regionOnTile;
    quadrant = m->quadrantOnTile;
  }
  zoomAndCenterTile(currentTile.get(), ZOOM_OUT_NUM_VERTICAL_TILES);
  currentTile->enlargeMeeple();
  PlayerVO& own = getPlayerByID(_model.player.playerID);
  moveFrameTo(*currentTile, own.color);
  okBtn->visible = false;
  cancelBtn->visible = false;
  // The piece is final now, so touching it must not take it off.
  if (Image* piece = currentTile->meepleInst) piece->onTouchBegan = nullptr;
  // Counted off before the answer comes; placeTileResponse gives the piece back if the tile is
  // refused.
  if (region >= 0 && own.numFarmers > 0) --own.numFarmers;
  if (quadrant >= 0 && own.numTractors > 0) --own.numTractors;
  syncOwnPlayer();
  showOwnPieces();
  currentTile->image->name = TILE_NODE;
  const Cell at = currentTile->tile->indexes;
  sendGame(cmd::PLACE_TILE_REQUEST, nlohmann::json{{fld::X_POS, at.x},
                                                   {fld::Y_POS, at.y},
                                                   {fld::REGION_ON_TILE, region},
                                                   {fld::QUADRANT_ON_TILE, quadrant},
                                                   {fld::ROTATION, currentTile->tile->rotation}});
  // The turn is played. The timer would otherwise take the tile's picture off the board.
  cancelTurnTimeout();
}

void GameTableView::pressCancel() {
  if (!selectingMeeple || !currentTile) return;
  removeMeepleMarkers();
  removeChosenMeeple();
  zoomAndCenterTile(currentTile.get(), ZOOM_OUT_NUM_VERTICAL_TILES);
  // The tile leaves the board's lists but keeps its picture and its place, so OK stays visible and
  // can fix it again.
  removeFromBoard(*currentTile);
  tileTouchActive_ = true;
  // After removeFromBoard, so that the tile's own square is worked out as empty.
  showMarkers();
  mapContainer->setChildIndex(*currentTile->image, mapContainer->numChildren() - 1);
  if (turningOptions().size() > 1) currentTile->setRotateVisible(true);
  selectingMeeple = false;
  cancelBtn->visible = false;
}

// ----- the answer and the time-out

void GameTableView::placeTileResponse(int errorCode) {
  // Only codes above zero are refusals.
  if (errorCode > 0) {
    const Texts& texts = Texts::inst();
    Game::showAlert(texts.get(ERROR_TITLE), texts.get(PLACE_FAILED_TEXT) + std::to_string(errorCode));
    // The refused tile goes back to being movable, with its piece taken off
    // and the pieces counted off at the second OK given back, so that OK
    // fixes it again instead of laying it twice.
    if (selectingMeeple) {
      removeMeepleMarkers();
      selectingMeeple = false;
      cancelBtn->visible = false;
    }
    // Only a tile that is still the last on the board is undone, so a second refusal gives no
    // piece back twice.
    if (currentTile && !tilesBoard.empty() && tilesBoard.back() == currentTile) {
      PlayerVO& own = getPlayerByID(_model.player.playerID);
      // Read before removeChosenMeeple, which takes the piece off the tile.
      if (const MeeplePtr& m = currentTile->tile->meeple) {
        if (m->isFarmer()) ++own.numFarmers;
        if (m->isTractor()) ++own.numTractors;
        syncOwnPlayer();
        showOwnPieces();
      }
      removeChosenMeeple();
      removeFromBoard(*currentTile);
      currentTile->image->name = CURRENT_TILE_NODE;
      tileTouchActive_ = true;
      showMarkers();
    }
    okBtn->visible = true;
    return;
  }
  if (PlayerView* panel = getPlayerViewByID(_model.player.playerID)) panel->pause();
  cancelTurnTimeout();
}

void GameTableView::onMyTimeout() {
  if (selectingMeeple) {
    // While a piece is being chosen the tile is already in the board's lists and must leave them,
    // or its square would stay taken after its picture has gone.
    removeMeepleMarkers();
    removeChosenMeeple();
    removeFromBoard(*currentTile);
    selectingMeeple = false;
  }
  removeMarkers();
  if (currentTile && currentTile->image->parent() == mapContainer.get()) currentTile->image->removeFromParent();
  tileTouchActive_ = false;
  moving = false;
  okBtn->visible = false;
  cancelBtn->visible = false;
}

// ----- camera input

bool GameTableView::onFrame(double) {
  if (!moving || destroyed || !camera_) return false;
  // Scrolling moves the board under the finger, so the finger's board point is worked out
  // afterwards. In the other order the tile would lag behind the finger by one step.
  camera_->edgeScroll(scrollCornerPoint);
  if (currentTile) {
    const PointF at = mapContainer->globalToLocal(lastTouchPoint_);
    currentTile->image->setPosition(at.x, at.y);
  }
  return true;
}

void GameTableView::onGesture(const GestureReport& report) {
  if (destroyed || !camera_) return;
  camera_->onGesture(report);
}

}  // namespace tessaland
