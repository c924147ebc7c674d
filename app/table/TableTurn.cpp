/*
 * Runs a turn on the table, from the drawn tile to the placing request. present sets up the tile
 * and, for the own player, the markers and the time-out. Dragging, tapping a marker and the turn
 * key lead to putTileOnPlace, which leaves the tile loose until the first OK fixes it on the
 * board; the second OK sends the move, and cancel steps back from the first. tileTouchActive_
 * tells whether the tile may be moved and selectingMeeple_ which OK comes next; the tile and
 * marker handlers check both.
 */
#include "app/table/TableTurn.h"

#include "app/table/TableComforts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/display/Image.h"
#include "app/display/InputRouter.h"
#include "app/display/PanPinchGesture.h"
#include "app/platform/App.h"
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
#include "app/widgets/Button.h"
#include "core/protocol/CommandNames.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/session/commands/FieldReader.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {


namespace {

constexpr const char* NO_PANEL_TRACE = "no plr probably end game or view.stage is null: ";
constexpr double TRACTOR_EFFECT_VOLUME = 0.7;
constexpr double FARMER_EFFECT_VOLUME = 1;

// Rectangles that merely share an edge give 0. Both sides are tested because two negative ones
// would multiply to a positive area. Two 100 × 100 squares at x = 0 and x = 60 on one line give 40
// * 100 = 4000.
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
  for (const Node* n : shown) {
    if (n && n->visibleOnStage()) out.push_back(n->screenBounds());
  }
  if (t.okBtn) out.push_back(t.okBtn->screenBounds());
  return out;
}

// The square of a board place, in board units.
RectF placeSquare(int x, int y) {
  // The point of a place is its centre, so the square starts half a tile before it on both axes.
  const PointF c = BoardCamera::getPointByIndex(x, y);
  return {c.x - BoardCamera::HALF_TILE, c.y - BoardCamera::HALF_TILE, BoardCamera::TILE_SIZE,
          BoardCamera::TILE_SIZE};
}

}  // namespace

TableTurn::TableTurn(GameTableView& table) : table_(table) {}

TableTurn::~TableTurn() = default;

bool TableTurn::isMyTurn() const {
  const int own = table_._model.player.playerID;
  // An id of 0 stands for nobody; without these tests two unset ids would match and count as the
  // own turn.
  return own != 0 && table_.state().currentPlayerID != 0 && table_.state().currentPlayerID == own;
}

void TableTurn::cancelTimeout() {
  // An empty timeout_ means nothing is pending, so callers may cancel without asking first.
  if (timeout_) {
    table_.app().scheduler().cancel(*timeout_);
    timeout_.reset();
  }
}

// ----- presenting a turn

void TableTurn::present(const nlohmann::json& command) {
  const protocol::FieldReader f = protocol::lenient(command);
  const int id = f.integer(fld::CURRENT_PLAYER_ID);
  // Tested before any state changes, so a turn that cannot be shown leaves the previous one as it
  // was.
  if (!table_.getPlayerViewByID(id) || !table_.onStage()) {
    UtilsAPI::traceText(std::string(NO_PANEL_TRACE) + (table_.onStage() ? "false" : "true"));
    return;
  }
  TableState& state = table_.editState();
  state.currentPlayerID = id;
  state.tilesLeft = f.integer(fld::NUM_TILES);
  const PlayerVO player = state.getPlayerByID(id);
  table_.setButtonLabel(*table_.bagButton, std::to_string(f.integer(fld::NUM_TILES)));

  table_.clearTurns();
  cancelTimeout();
  PlayerView* panel = table_.getPlayerViewByID(id);
  if (table_.state().mode == TableState::MULTIPLAYER) {
    panel->setTurn(f.integer(fld::TIME));
  } else {
    panel->setSinglePlayerTurn();
  }

  const int pic = f.integer(fld::PIC_ID);
  // With a picture number outside 1 to TILE_KINDS the presenting ends here: player, tile count and
  // panel are already set, but no new tile is drawn and the comforts are not told.
  if (pic < 1 || pic > TILE_KINDS) return;
  // A tile still waiting in the next-tile container is taken away; one lying on the map stays
  // there.
  if (currentTile_ && currentTile_->image->parent() == table_.nextTileContainer.get()) currentTile_->image->removeFromParent();
  currentTile_ = DrawnTile::fromPic(table_.textures(), table_.app().tweens(), pic, 1);
  currentTile_->image->name = GameTableView::CURRENT_TILE_NODE;

  table_.fieldContainerBehind->removeChildren();
  if (fieldImage_) fieldImage_->removeFromParent();
  fieldImage_ = std::make_shared<FieldImage>(table_.app(), player.color, player.username);
  table_.fieldContainer->addChild(fieldImage_);

  table_.nextTileContainer->addChild(currentTile_->image);
  table_.layOutFieldTile();
  auto handler = [this](TouchEvent& e) { tileTouchHandler(e); };
  currentTile_->image->onTouchBegan = handler;
  currentTile_->image->onTouchMoved = handler;
  currentTile_->image->onTouchEnded = handler;
  tileTouchActive_ = true;
  selectingMeeple_ = false;
  table_.okBtn->visible = false;
  table_.cancelBtn->visible = false;

  if (isMyTurn()) {
    showMarkers();
    frameMarkers();
    if (table_.state().mode == TableState::MULTIPLAYER) {
      // Widened before the multiplication so that a long time does not overflow an int. A time of
      // 30 gives 30 * 1000 + 200 = 30200 ms, a little past the time the panel was given.
      const std::int64_t ms = static_cast<std::int64_t>(f.integer(fld::TIME)) * 1000 + 200;
      timeout_ = table_.app().scheduler().setTimeout(ms, [this] {
        // The timer has fired, so its id is dropped first and no later cancelTimeout uses a spent
        // one.
        timeout_.reset();
        onMyTimeout();
      });
    }
  } else {
    removeMarkers();
  }
  if (table_.state().mode == TableState::PASS_TO_PLAYER) table_.showOwnPieces();
  // Comes last, because the hand-over banner hides the tile and the markers that were put up
  // above.
  if (TableComforts* comforts = table_.comforts()) comforts->turnPresented();
}

// ----- candidate places and turns

std::vector<MarkerPoint> TableTurn::candidatePlaces() const {
  if (!currentTile_) return {};
  return getPlaceOptions(table_.board(), *currentTile_->tile);
}

std::vector<int> TableTurn::turningOptions() const {
  if (!currentTile_) return {};
  return getRotateOptions(table_.board(), *currentTile_->tile);
}

void TableTurn::showMarkers() {
  removeMarkers();
  if (!currentTile_) return;
  for (const MarkerPoint& place : candidatePlaces()) {
    // The marker keeps the whole MarkerPoint, including the turn the tile needs to fit there,
    // which putTileOnPlace applies later.
    auto marker = std::make_shared<MarkerImage>(table_.textures().get(MarkerImage::PICTURE, true), place);
    table_.mapContainer->addChild(marker);
    markers_.push_back(marker);
  }
  // The tile stays in front of the markers.
  if (currentTile_->image->parent() == table_.mapContainer.get()) {
    table_.mapContainer->setChildIndex(*currentTile_->image, table_.mapContainer->numChildren() - 1);
  }
}

void TableTurn::removeMarkers() {
  for (const auto& m : markers_) m->removeFromParent();
  markers_.clear();
}

// ----- the camera over the places

void TableTurn::frameMarkers() {
  if (!table_.camera() || markers_.empty()) return;
  std::vector<RectF> places;
  RectF spread;
  for (const auto& m : markers_) {
    places.push_back(placeSquare(m->location.x, m->location.y));
    // The first square starts the box; uniting it with a default RectF could draw the origin in.
    spread = places.size() == 1 ? places.back() : spread.united(places.back());
  }
  const BoardFraming framing(places, controlsOverBoard(table_), table_.W, table_.H);
  const CameraView now = table_.camera()->target();
  const std::size_t clearNow = framing.countClear(now);
  if (clearNow == places.size()) return;
  // From the normal zoom out to the framing's floor, never past the camera's limits.
  const double normal = BoardCamera::zoomScale(table_.H, GameTableView::ZOOM_OUT_NUM_VERTICAL_TILES);
  const double floor = std::max(BoardCamera::MIN_SCALE,
                                BoardCamera::zoomScale(table_.H, BoardCamera::FRAMING_MAX_VERTICAL_TILES));
  const BoardFraming::Result best = framing.frame(normal, floor, spread.centre(), {table_.W / 2.0, table_.H / 2.0});
  const CameraView view = table_.camera()->limited(best.view);
  // The camera's limits may have shifted the framed view, so its clear places are counted again.
  // With 5 of 8 clear now, a view with 5 or fewer is dropped and one with 6 is taken.
  if (framing.countClear(view) > clearNow) table_.camera()->moveTo(view);
}

void TableTurn::keepTileClearOfOk() {
  if (!table_.camera() || !currentTile_ || !table_.okBtn) return;
  const Cell at = currentTile_->tile->indexes;
  const RectF square = placeSquare(at.x, at.y);
  const CameraView now = table_.camera()->target();
  // Board units become pixels by scaling and then adding the camera's offset: at scale 0.5 and
  // offset 100, a board x of 200 lands on 200.
  const RectF onScreen{now.x + square.x * now.scale, now.y + square.y * now.scale, square.width * now.scale,
                       square.height * now.scale};
  if (overlapArea(onScreen, table_.okBtn->screenBounds()) == 0) return;
  // The smallest move at the same zoom that shows the tile clear of every control.
  const BoardFraming framing({square}, controlsOverBoard(table_), table_.W, table_.H);
  // Equal zoom bounds pin the zoom. The board's origin is aimed at its present spot on the screen,
  // which asks for a view close to the current one.
  const BoardFraming::Result moved = framing.frame(now.scale, now.scale, {0, 0}, {now.x, now.y});
  const CameraView view = table_.camera()->limited(moved.view);
  // There is a single square, so a count of 1 means that the tile is clear; otherwise the camera
  // stays.
  if (framing.countClear(view) == 1) table_.camera()->moveTo(view);
}

// ----- putting the tile on a place

void TableTurn::putTileOnPlace(const MarkerPoint& place, bool fixed) {
  if (!currentTile_ || place.x == OFF_BOARD || place.y == OFF_BOARD) return;
  Container& picture = *currentTile_->image;
  picture.setScale(1);
  // Set before turningOptions is asked below, which works from the board and from the tile with
  // its place.
  currentTile_->tile->position(place.x, place.y);
  if (picture.parent() != table_.mapContainer.get()) table_.mapContainer->addChild(currentTile_->image);
  const PointF at = GameTableView::getPointByIndex(place.x, place.y);
  picture.setPosition(at.x, at.y);
  // The turn is relative to how the tile lies now, so callers that want it left alone pass 0.
  if (place.rotation != 0) currentTile_->rotate(place.rotation);
  currentTile_->setRotateVisible(false);
  if (!fixed) {
    if (turningOptions().size() > 1) currentTile_->setRotateVisible(true);
    // Old markers hold turns relative to how the tile lay before, so they are made anew once it
    // has been placed and turned.
    showMarkers();
    table_.okBtn->visible = true;
    keepTileClearOfOk();
    SoundUtils::instance().playEffect(SoundUtils::PLACE_TILE_EFFECT);
  } else {
    // From here on the tile counts as part of the board. It has to join before the extent is
    // measured, or the ground would not be widened for it.
    table_.addToBoard(currentTile_);
    tileTouchActive_ = false;
    removeMarkers();
    const auto [low, high] = Background::boardExtent(table_.board().tiles());
    table_.ground->extendTo(low, high);
  }
  table_.mapContainer->setChildIndex(picture, table_.mapContainer->numChildren() - 1);
}

// ----- touching the tile

void TableTurn::tileTouchHandler(TouchEvent& e) {
  // Stopped even when the touch is ignored below, so that the nodes above the tile do not act on
  // it.
  e.stopPropagation();
  if (!currentTile_ || !tileTouchActive_ || !isMyTurn() || selectingMeeple_) return;
  Container& picture = *currentTile_->image;
  const std::int64_t now = table_.app().scheduler().nowMs();
  const PointF onBoard = table_.mapContainer->globalToLocal(e.stage);
  switch (e.phase) {
    case TouchPhase::Began: {
      // The board must not pan or zoom under a dragged tile; the gesture is enabled again when the
      // touch ends.
      table_.gesture()->enabled = false;
      picture.setScale(1);
      if (picture.parent() != table_.mapContainer.get()) {
        table_.mapContainer->addChild(currentTile_->image);
        parkField();
      }
      // A tile already on a place does not jump to the finger, so a short tap can turn it where it
      // lies.
      if (!currentTile_->tile->positioned()) picture.setPosition(onBoard.x, onBoard.y);
      lastTouchMS_ = now;
      lastTouchPoint_ = e.stage;
      lastDx_ = 0;
      lastDy_ = 0;
      break;
    }
    case TouchPhase::Moved: {
      table_.gesture()->enabled = false;
      currentTile_->setRotateVisible(false);
      const double dx = e.stage.x - lastTouchPoint_.x;
      const double dy = e.stage.y - lastTouchPoint_.y;
      // A zero step keeps the former direction, so a drag straight down still remembers whether it
      // last went left or right.
      if (dx != 0) lastDx_ = dx;
      if (dy != 0) lastDy_ = dy;
      lastTouchPoint_ = e.stage;
      // A placed tile follows the finger only after the tap time has passed, which keeps a shaky
      // tap from dragging it off. An unplaced one follows at once.
      if (now - lastTouchMS_ > GameTableView::TAP_ROTATE_TIME_MS || !currentTile_->tile->positioned()) {
        picture.setPosition(onBoard.x, onBoard.y);
        moving_ = true;
        const PointF centre = table_.mapContainer->localToGlobal({picture.x, picture.y});
        const double halfScreen = GameTableView::TILE_SIZE / 2.0 * table_.mapContainer->scaleX;
        // The tile's leading corner is what onFrame scrolls by. With the centre at (500, 300),
        // half a tile being 40 pixels and a drag to the left and down, it is (460, 340).
        scrollCornerPoint_ = {centre.x + (lastDx_ < 0 ? -halfScreen : halfScreen),
                             centre.y + (lastDy_ < 0 ? -halfScreen : halfScreen)};
      }
      break;
    }
    case TouchPhase::Ended: {
      moving_ = false;
      // lastTouchMS_ is set when the touch begins and not on moves, so this measures the whole
      // press, however far the finger went.
      const bool tap = now - lastTouchMS_ < GameTableView::TAP_ROTATE_TIME_MS;
      // Turned before the drop, so that putTileOnPlace checks and marks the places for the new way
      // round.
      if (tap) turnToNextFit();
      table_.gesture()->enabled = true;
      dropTile();
      restoreField();
      break;
    }
  }
}

bool TableTurn::turnToNextFit() {
  const std::vector<int> options = turningOptions();
  // With fewer than two entries there is no other way to lay the tile. Otherwise the second is
  // taken: for options 0 and 2, the tile turns by 2.
  if (options.size() < 2) return false;
  currentTile_->rotate(options[1]);
  return true;
}

void TableTurn::dropTile() {
  const RectF box = currentTile_->image->screenBounds();
  const MarkerImage* best = nullptr;
  double bestArea = 0;
  for (const auto& m : markers_) {
    const double area = overlapArea(box, m->screenBounds());
    // The largest overlap wins and a tie keeps the earlier marker: of areas 900, 2500 and 2500 the
    // second is chosen. An area of 0 does not count.
    if (area > bestArea) {
      bestArea = area;
      best = m.get();
    }
  }
  if (best) {
    // Copied, because putTileOnPlace rebuilds the markers and may destroy the one that best points
    // to.
    const MarkerPoint place = best->location;
    putTileOnPlace(place, false);
  } else {
    // Dropped clear of the places, the tile stays where it was let go but counts as unplaced, so
    // OK has nothing to fix and is hidden.
    currentTile_->tile->position(OFF_BOARD, OFF_BOARD);
    table_.okBtn->visible = false;
  }
}

void TableTurn::parkField() {
  if (table_.fieldContainer->numChildren() == 0) return;
  // The last child alone is kept and moved to the container behind; the others are dropped.
  // restoreField brings it back when the touch ends.
  auto top = table_.fieldContainer->removeChildAt(table_.fieldContainer->numChildren() - 1);
  table_.fieldContainer->removeChildren();
  table_.fieldContainerBehind->removeChildren();
  table_.fieldContainerBehind->addChild(top);
}

void TableTurn::restoreField() {
  if (table_.fieldContainerBehind->numChildren() == 0) return;
  auto parked = table_.fieldContainerBehind->removeChildAt(table_.fieldContainerBehind->numChildren() - 1);
  table_.fieldContainer->addChild(parked);
}

// ----- tapping a place marker

void TableTurn::onBoardTouch(TouchEvent& e) {
  // A second finger means that the board is being pinched, not that a place is tapped.
  if (table_.app().input().activeTouches() > 1) return;
  auto* marker = dynamic_cast<MarkerImage*>(e.target);
  if (!marker || !currentTile_ || !isMyTurn() || selectingMeeple_ || !tileTouchActive_) return;
  const std::int64_t now = table_.app().scheduler().nowMs();
  if (e.phase == TouchPhase::Began) {
    lastMarkerPressTime_ = now;
  } else if (e.phase == TouchPhase::Ended && !e.cancelled && marker->screenBounds().contains(e.stage) &&
             now - lastMarkerPressTime_ < GameTableView::TAP_PLACE_TIME_MS) {
    // Copied for the same reason as in dropTile: the marker is removed while the tile is being put
    // down.
    const MarkerPoint place = marker->location;
    if (currentTile_->image->parent() != table_.mapContainer.get()) {
      // Parking and restoring at once leaves the field with its last child alone, as a finished
      // drag does.
      parkField();
      restoreField();
    }
    putTileOnPlace(place, false);
  }
}

// ----- OK, pieces, cancel

void TableTurn::pressOk() {
  if (!table_.okBtn->visible || !currentTile_ || !isMyTurn()) return;
  // The same button first fixes the tile and then, while a piece is being chosen, sends the move.
  if (selectingMeeple_) {
    secondOk();
  } else {
    firstOk();
  }
}

void TableTurn::firstOk() {
  if (!currentTile_->tile->positioned()) return;
  const Cell at = currentTile_->tile->indexes;
  // The turn of 0 leaves the tile as it lies. It must be on the board before showMeepleMarkers
  // asks which of its places are free.
  putTileOnPlace(MarkerPoint{at.x, at.y, 0}, true);
  selectingMeeple_ = true;
  table_.zoomAndCenterTile(currentTile_.get(), GameTableView::ZOOM_IN_NUM_VERTICAL_TILES);
  showMeepleMarkers();
  table_.cancelBtn->visible = true;
}

void TableTurn::showMeepleMarkers() {
  removeMeepleMarkers();
  const PlayerVO& own = table_.editState().getPlayerByID(table_._model.player.playerID);
  const FreePlaces free = freePlacesOf(table_.board(), currentTile_->tile.get());
  // Markers appear just for the kinds of piece the player still has. Without any, no marker layer
  // listens and the second OK lays the tile bare.
  if (own.numFarmers > 0) {
    for (int region = 0; region < 5; ++region) {
      if (!free.sides[static_cast<std::size_t>(region)]) continue;
      if (MeepleMarkerImage* m = currentTile_->addRegionMarker(region)) meepleMarkers_.push_back(m);
    }
  }
  if (own.numTractors > 0) {
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      if (!free.quadrants[static_cast<std::size_t>(quadrant)]) continue;
      if (MeepleMarkerImage* m = currentTile_->addQuadrantMarker(quadrant)) meepleMarkers_.push_back(m);
    }
  }
  markerLayerListening_ = own.numFarmers > 0 || own.numTractors > 0;
  if (markerLayerListening_) {
    currentTile_->markersHolder->onTouchEnded = [this](TouchEvent& e) {
      e.stopPropagation();
      auto* m = dynamic_cast<MeepleMarkerImage*>(e.target);
      // The touch has to end on the marker it was aimed at; sliding off it chooses nothing.
      if (m && !e.cancelled && selectingMeeple_ && m->screenBounds().contains(e.stage)) chooseMeeple(*m);
    };
    currentTile_->markersHolder->onTouchBegan = [](TouchEvent& e) { e.stopPropagation(); };
  }
}

void TableTurn::removeMeepleMarkers() {
  if (currentTile_) {
    currentTile_->removeMarkers();
    currentTile_->markersHolder->onTouchBegan = nullptr;
    currentTile_->markersHolder->onTouchEnded = nullptr;
  }
  // These are plain pointers to markers the tile has just removed, so they are cleared along with
  // them.
  meepleMarkers_.clear();
  markerLayerListening_ = false;
}

void TableTurn::chooseMeeple(const MeepleMarkerImage& marker) {
  const int region = marker.region;
  const int quadrant = marker.quadrant;
  // An earlier choice goes first, so the tile carries one piece at most.
  removeChosenMeeple();
  const PlayerVO& own = table_.editState().getPlayerByID(table_._model.player.playerID);
  const bool farmer = region >= 0;
  if ((farmer && own.numFarmers <= 0) || (!farmer && own.numTractors <= 0)) return;
  // The index that does not apply is passed as -1: region 3 gives (3, -1), quadrant 2 gives (-1,
  // 2). The sound named FARMER_EFFECT goes with the tractor.
  currentTile_->setMeeple(farmer ? region : -1, farmer ? -1 : quadrant, own.playerID, own.color);
  SoundUtils::instance().playEffect(farmer ? SoundUtils::FOLLOWER_EFFECT : SoundUtils::FARMER_EFFECT,
                                    farmer ? FARMER_EFFECT_VOLUME : TRACTOR_EFFECT_VOLUME);
  if (Image* piece = currentTile_->meepleInst) {
    piece->onTouchBegan = [this](TouchEvent& e) {
      e.stopPropagation();
      // Not from inside the piece's own handler: taking it off drops it.
      table_.app().defer([this] {
        // Asked again because the second OK or the time-out may have ended the choosing before
        // this call runs.
        if (selectingMeeple_) removeChosenMeeple();
      });
    };
  }
}

void TableTurn::removeChosenMeeple() {
  if (currentTile_) currentTile_->removeMeeple();
}

void TableTurn::secondOk() {
  removeMeepleMarkers();
  selectingMeeple_ = false;
  int region = -1;
  int quadrant = -1;
  // Without a piece both stay -1, and the request carries them like that.
  if (const MeeplePtr& m = currentTile_->tile->meeple) {
    region = m->regionOnTile;
    quadrant = m->quadrantOnTile;
  }
  table_.zoomAndCenterTile(currentTile_.get(), GameTableView::ZOOM_OUT_NUM_VERTICAL_TILES);
  currentTile_->enlargeMeeple();
  PlayerVO& own = table_.editState().getPlayerByID(table_._model.player.playerID);
  table_.moveFrameTo(*currentTile_, own.color);
  table_.okBtn->visible = false;
  table_.cancelBtn->visible = false;
  // Once the move is sent, a touch must no longer take the piece off.
  if (Image* piece = currentTile_->meepleInst) piece->onTouchBegan = nullptr;
  // Counted off before the answer comes; placeTileResponse gives it back on a refusal. The counts
  // change before the two calls below pass them on and show them.
  if (region >= 0 && own.numFarmers > 0) --own.numFarmers;
  if (quadrant >= 0 && own.numTractors > 0) --own.numTractors;
  table_.syncOwnPlayer();
  table_.showOwnPieces();
  currentTile_->image->name = GameTableView::TILE_NODE;
  const Cell at = currentTile_->tile->indexes;
  table_.sendGame(cmd::PLACE_TILE_REQUEST, nlohmann::json{{fld::X_POS, at.x},
                                                   {fld::Y_POS, at.y},
                                                   {fld::REGION_ON_TILE, region},
                                                   {fld::QUADRANT_ON_TILE, quadrant},
                                                   {fld::ROTATION, currentTile_->tile->rotation}});
  cancelTimeout();
}

void TableTurn::pressCancel() {
  if (!selectingMeeple_ || !currentTile_) return;
  removeMeepleMarkers();
  removeChosenMeeple();
  table_.zoomAndCenterTile(currentTile_.get(), GameTableView::ZOOM_OUT_NUM_VERTICAL_TILES);
  // Taken off before showMarkers, which works out the places from the board. The tile keeps its
  // place and OK stays visible, so it can be fixed again at once.
  table_.removeFromBoard(*currentTile_);
  tileTouchActive_ = true;
  showMarkers();
  table_.mapContainer->setChildIndex(*currentTile_->image, table_.mapContainer->numChildren() - 1);
  if (turningOptions().size() > 1) currentTile_->setRotateVisible(true);
  selectingMeeple_ = false;
  table_.cancelBtn->visible = false;
}

// ----- the answer and the time-out

void TableTurn::placeTileResponse(int errorCode) {
  if (errorCode > 0) {
    const Texts& texts = Texts::inst();
    Game::showAlert(texts.get(GameTableView::ERROR_TITLE), texts.get(GameTableView::PLACE_FAILED_TEXT) + std::to_string(errorCode));
    // The refused tile goes back to being movable, with its piece taken off
    // and the pieces counted off at the second OK given back, so that OK
    // fixes it again instead of laying it twice.
    if (selectingMeeple_) {
      removeMeepleMarkers();
      selectingMeeple_ = false;
      table_.cancelBtn->visible = false;
    }
    // The tile is taken back only if it is still the last one laid; a tile from another turn on
    // top is left alone.
    if (currentTile_ && !table_.tilesBoard.empty() && table_.tilesBoard.back() == currentTile_) {
      PlayerVO& own = table_.editState().getPlayerByID(table_._model.player.playerID);
      // Read before removeChosenMeeple takes the piece off, or there would be nothing left to tell
      // which count to raise.
      if (const MeeplePtr& m = currentTile_->tile->meeple) {
        if (m->isFarmer()) ++own.numFarmers;
        if (m->isTractor()) ++own.numTractors;
        table_.syncOwnPlayer();
        table_.showOwnPieces();
      }
      removeChosenMeeple();
      table_.removeFromBoard(*currentTile_);
      currentTile_->image->name = GameTableView::CURRENT_TILE_NODE;
      tileTouchActive_ = true;
      showMarkers();
    }
    table_.okBtn->visible = true;
    return;
  }
  if (PlayerView* panel = table_.getPlayerViewByID(table_._model.player.playerID)) panel->pause();
  cancelTimeout();
}

// Puts the turn away without sending a move: the tile leaves the map and can no longer be touched,
// and both buttons go.
void TableTurn::onMyTimeout() {
  if (selectingMeeple_) {
    removeMeepleMarkers();
    removeChosenMeeple();
    // The tile is on the board only between the two OKs here, since the second one cancels this
    // timer.
    table_.removeFromBoard(*currentTile_);
    selectingMeeple_ = false;
  }
  removeMarkers();
  if (currentTile_ && currentTile_->image->parent() == table_.mapContainer.get()) currentTile_->image->removeFromParent();
  tileTouchActive_ = false;
  moving_ = false;
  table_.okBtn->visible = false;
  table_.cancelBtn->visible = false;
}

// ----- the turn key, dragging and the table's going

bool TableTurn::turnKey() {
  // False tells the caller that there was no tile to turn. A tile that fits one way only still
  // gives true, though nothing moves.
  if (!currentTile_ || !isMyTurn() || !tileTouchActive_ || !currentTile_->tile->positioned()) return false;
  // As a tap on the tile: the next way round, on the same place.
  if (turnToNextFit()) putTileOnPlace(MarkerPoint{currentTile_->tile->indexes.x, currentTile_->tile->indexes.y, 0}, false);
  return true;
}

bool TableTurn::onFrame() {
  if (!moving_ || !table_.camera()) return false;
  table_.camera()->edgeScroll(scrollCornerPoint_);
  if (currentTile_) {
    // After the scroll the resting finger points at another spot of the map, so the tile is moved
    // back under it even without a new touch event.
    const PointF at = table_.mapContainer->globalToLocal(lastTouchPoint_);
    currentTile_->image->setPosition(at.x, at.y);
  }
  return true;
}

void TableTurn::stop() {
  // The delayed call holds this object's address, so it must not outlive the turn.
  cancelTimeout();
  if (currentTile_) currentTile_->stopAnimations();
  moving_ = false;
}

void TableTurn::dropCurrentTile() { currentTile_.reset(); }

}  // namespace tessaland
