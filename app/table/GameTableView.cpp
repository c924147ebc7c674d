/*
 * Builds the table's layers, buttons and dialogs when the view joins the stage, fits them to the
 * screen, and turns commands into tiles, panels and score animations. The turn is played by the
 * TableTurn made in the constructor; touches, keys, frames and the short methods near the end are
 * handed to it. Each laid tile is held twice, drawn in tilesBoard and as a model in board_, and
 * both change together. Layers, buttons and dialogs must exist before layOut, which makes camera_.
 * destroy stops the timers, hooks and animations that call back into the view.
 */
#include "app/table/GameTableView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/display/Image.h"
#include "app/display/InputRouter.h"
#include "app/display/PanPinchGesture.h"
#include "app/display/Rect.h"
#include "app/display/Tween.h"
#include "app/net/BugReport.h"
#include "app/net/HttpClient.h"
#include "app/platform/App.h"
#include "app/screens/TextureCatalogue.h"
#include "app/shell/Game.h"
#include "app/shell/IADController.h"
#include "app/shell/SoundUtils.h"
#include "app/table/AvatarsContainer.h"
#include "app/table/Background.h"
#include "app/table/BagTiles.h"
#include "app/table/BoardCamera.h"
#include "app/table/BugPanel.h"
#include "app/table/CommandHandler.h"
#include "app/table/DrawnTile.h"
#include "app/table/FieldImage.h"
#include "app/table/FollowersList.h"
#include "app/table/GameOverPanel.h"
#include "app/table/MarkerImage.h"
#include "app/table/PlayerColors.h"
#include "app/table/PlayerView.h"
#include "app/table/ScoreTurn.h"
#include "app/table/SettingsPanel.h"
#include "app/table/TableTurn.h"
#include "app/widgets/Button.h"
#include "core/model/TileCatalogue.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/rules/ScoreAnimation.h"
#include "core/protocol/CommandNames.h"
#include "core/session/commands/FieldReader.h"
#include "app/table/TableComforts.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {


namespace {

constexpr double FOLLOWERS_Y_SHARE = 0.17;
constexpr double FOLLOWERS_HEIGHT = 730;
constexpr double FOLLOWERS_SCALE_SHARE = 0.8;
// The side of the bag button's picture that BAG_LABEL_BOX is measured in.
constexpr double BAG_PICTURE_SIZE = 256;

// While a table dialog shows in front, the keys are its: the back key closes
// it as the table's back key does, and Enter or the turn key stop there.
void routeKeysTo(GameTableView& table, const std::shared_ptr<Node>& dialog) {
  // Held weakly, so the key handler does not keep a closed table alive. shared_from_this needs a
  // shared owner, so this cannot be called from the constructor.
  std::weak_ptr<GameTableView> view = std::static_pointer_cast<GameTableView>(table.shared_from_this());
  table.app().input().addModal(dialog, [view](SDL_Keycode key, Uint16) {
    const auto t = view.lock();
    if (t && InputRouter::isBackKey(key)) t->onBack();
  });
}

}  // namespace

GameTableView::GameTableView() : turn_(std::make_unique<TableTurn>(*this)) {
  // With no app running there is no scheduler to give, and the handler is left alone.
  if (App* running = App::current()) CommandHandler::getInstance().setView(this, &running->scheduler());
}

GameTableView::~GameTableView() {
  CommandHandler& handler = CommandHandler::getInstance();
  // Another table may have registered itself before this one is freed, and its registration must
  // stay.
  if (handler.view() == this) handler.setView(nullptr, nullptr);
}

PointF GameTableView::getPointByIndex(int x, int y) { return BoardCamera::getPointByIndex(x, y); }

void GameTableView::onAddedToStage() {
  MultiplayerGame::onAddedToStage();
  // The stage's last known size is used when there is one, and the app's own size otherwise.
  W = Game::LATEST_STAGE_WIDTH > 0 ? Game::LATEST_STAGE_WIDTH : app().width();
  H = Game::LATEST_STAGE_HEIGHT > 0 ? Game::LATEST_STAGE_HEIGHT : app().height();
  // The menus' art is made again from its files when they return.
  TextureCatalogue::releaseMenuArt(textures());
  buildLayers();
  buildButtons();
  buildDialogs();
  // Made before layOut, which lets it place its own parts along with the buttons.
  comforts_ = std::make_unique<TableComforts>(*this);
  layOut();
  updateBackground();
  routeKeysTo(*this, bagTiles);
  routeKeysTo(*this, settingsPanel);
  routeKeysTo(*this, bugPanel);
  startGameFromData();
  // Starting the game can end with the view destroyed, and then nothing more may be set up on it.
  if (destroyed) return;
  // The button column's length depends on the mode, known once the game starts.
  layOutButtons();
  playBGMusic(SoundUtils::MUSIC_BG, true, SoundUtils::MUSIC_BG_VOLUME);
  if (_model.adController) _model.adController->cacheAD();
}

void GameTableView::onRemovedFromStage() {
  // The view is not used again once it leaves the stage. The test covers a destroy that came
  // first.
  if (!destroyed) destroy();
  MultiplayerGame::onRemovedFromStage();
}

void GameTableView::buildLayers() {
  // The order of adding is the order of drawing: ground, darkening, parked field picture, board.
  // The field and the waiting tile are added to the view itself, outside viewContainer, so they
  // lie over the board.
  TextureCache& cache = textures();
  viewContainer = std::make_shared<Container>("viewContainer");
  addChild(viewContainer);
  ground = std::make_shared<Background>(cache);
  viewContainer->addChild(ground);
  backgroundFade = std::make_shared<Rect>(0, 0, Color{0, 0, 0, 255}, "backgroundFade");
  backgroundFade->alpha = 0;
  // It covers the whole screen, so it must not catch touches even while it cannot be seen.
  backgroundFade->touchable = false;
  viewContainer->addChild(backgroundFade);
  fieldContainerBehind = std::make_shared<Container>("fieldContainerBehind");
  viewContainer->addChild(fieldContainerBehind);
  mapContainer = std::make_shared<Container>("mapContainer");
  viewContainer->addChild(mapContainer);

  fieldContainer = std::make_shared<Container>("fieldContainer");
  addChild(fieldContainer);
  nextTileContainer = std::make_shared<Container>("nextTileContainer");
  addChild(nextTileContainer);

  for (const char* colour : PlayerColors::ALL) {
    fieldPictures_.push_back(std::make_shared<Image>(cache.get(PlayerColors::field(colour)), PlayerColors::field(colour)));
  }
  fieldContainer->addChild(fieldPictures_[1]);  // blue

  // The callback holds a plain pointer to the view, so the hook is kept in order for destroy to
  // cancel it.
  frameHook_ = app().onFrame([this](double) { return !destroyed && turn_->onFrame(); });

  // Only the start and the end of a touch matter to a place marker. Panning and pinching come
  // through the gesture on viewContainer.
  mapContainer->onTouchBegan = [this](TouchEvent& e) { turn_->onBoardTouch(e); };
  mapContainer->onTouchEnded = [this](TouchEvent& e) { turn_->onBoardTouch(e); };
  gesture_ = app().input().addGesture(viewContainer);
  gesture_->onGesture = [this](const GestureReport& r) { onGesture(r); };

  keyHook_ = app().onKeyDown([this](SDL_Keycode key, Uint16) {
    // False leaves the key to others; true says it was used here. A hidden table takes no keys.
    if (destroyed || !visibleOnStage()) return false;
    if (key == SDLK_r && turn_->turnKey()) return true;
    // Enter works only while OK can be seen, the same as a touch on it.
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && okBtn && okBtn->visible) {
      pressOk();
      return true;
    }
    return false;
  });
}

void GameTableView::buildButtons() {
  TextureCache& cache = textures();
  okBtn = Button::fromTextures(cache, "ok_btn_up", "ok_btn_down", {}, "okBtn");
  okBtn->visible = false;
  // OK acts as soon as it is touched.
  okBtn->onTouchBegan = [this](TouchEvent& e) {
    e.stopPropagation();
    pressOk();
  };
  addChild(okBtn);

  cancelBtn = Button::fromTextures(cache, "cancel_btn_up", "cancel_btn_down", {}, "cancelBtn");
  cancelBtn->visible = false;
  cancelBtn->onPress = [this] { pressCancel(); };
  addChild(cancelBtn);

  otherButtons = std::make_shared<Container>("otherButtons");
  addChild(otherButtons);
  // Adds to the column in the order of the calls. layOutButtons stacks the children in that order,
  // so moving a call moves its button.
  auto columnButton = [&](const char* picture) {
    auto b = Button::fromTextures(cache, picture, {}, {}, picture);
    otherButtons->addChild(b);
    return b;
  };
  exitButton = columnButton("exit_up");
  exitButton->onPress = [this] { onClose(); };
  settingsButton = columnButton("settings_up");
  settingsButton->onPress = [this] {
    settingsPanel->show();
    hideAvatars();
  };
  bagButton = columnButton("bag_up");
  // The count goes on the sack's label, not across the whole picture.
  const double k = bagButton->width() / BAG_PICTURE_SIZE;
  bagButton->labelNode().setBox(BAG_LABEL_BOX.width * k, BAG_LABEL_BOX.height * k);
  bagButton->labelNode().setPosition(BAG_LABEL_BOX.x * k, BAG_LABEL_BOX.y * k);
  TextStyle bagStyle;
  bagStyle.size = BAG_LABEL_SIZE;
  bagStyle.bold = true;
  // Dark ink on the sack's light label.
  bagStyle.color = Color{74, 44, 20, 255};
  bagStyle.align = HAlign::Center;
  bagButton->setLabelStyle(bagStyle);
  setButtonLabel(*bagButton, FIRST_BAG_LABEL);
  bagButton->onPress = [this] {
    // The panel opens at once, without waiting. The answer fills it later through
    // bagTilesResponse.
    sendGame(cmd::GET_BAG_TILES, nlohmann::json::object());
    bagTiles->show();
    hideAvatars();
  };
  bugButton = Button::fromTextures(cache, "bug_up", {}, {}, "bug_up");
  bugButton->onPress = [this] {
    bugPanel->show();
    hideAvatars();
  };
  addChild(bugButton);
}

void GameTableView::buildDialogs() {
  // The layer may hang on the shared stage holder instead of this view, so removing the view does
  // not remove it; destroy does that.
  dialogLayer_ = std::make_shared<Container>("tableDialogs");
  overlay().addChild(dialogLayer_);
  bagTiles = std::make_shared<BagTiles>(app(), [this] {
    bagTiles->hide();
    showAvatars();
  });
  bagTiles->hide();
  dialogLayer_->addChild(bagTiles);
  settingsPanel = std::make_shared<SettingsPanel>(app(), [this] {
    settingsPanel->hide();
    showAvatars();
  });
  settingsPanel->hide();
  dialogLayer_->addChild(settingsPanel);
  bugPanel = std::make_shared<BugPanel>(
      app(),
      [this] {
        bugPanel->hide();
        showAll();
      },
      [this](const std::string& text) { sendBugMsg(text); });
  bugPanel->hide();
  dialogLayer_->addChild(bugPanel);
}

Node& GameTableView::overlay() {
  // With no stage holder set, the dialogs lie in the view itself.
  if (Game::gameStageHolder) return *Game::gameStageHolder;
  return *this;
}

// ----- layout

void GameTableView::onResize(int width, int height) {
  // Sizes of zero or less and an unchanged size are ignored, as is a call before the first layOut
  // has made the camera.
  if (destroyed || !camera_ || width <= 0 || height <= 0 || (width == W && height == H)) return;
  // The board point at the screen's centre stays there, with as much of the
  // board in the screen's height as before.
  camera_->stop();
  // Taken before W and H change, since it needs the old middle of the screen.
  const PointF centre = mapContainer->globalToLocal({W / 2.0, H / 2.0});
  // The scale follows the height: going from 800 to 400 high turns 0.5 into 0.25, so the same
  // number of tiles fits from top to bottom.
  const double scale = mapContainer->scaleX * height / H;
  W = width;
  H = height;
  layOut();
  mapContainer->setScale(scale);
  // Puts the kept point back in the middle. With centre.x 1000, scale 0.5 and W 800, the board
  // goes to 400 - 500 = -100.
  mapContainer->setPosition(std::trunc(W / 2.0 - centre.x * scale), std::trunc(H / 2.0 - centre.y * scale));
  // The camera is a new one made by layOut, and the kept point can lie beyond its limits at the
  // new shape, so they are applied last.
  camera_->applyLimits();
  updateBackground();
}

void GameTableView::layOut() {
  // The layers come first: they set the field's scale and position, which layOutFieldTile uses at
  // the end.
  layOutLayers();
  layOutButtons();
  layOutDialogs();
  if (avatarsContainer) avatarsContainer->fitTo(W);
  layOutFollowersList();
  layOutFieldTile();
}

void GameTableView::layOutLayers() {
  ENSURE_VISIBLE = static_cast<int>(W * BoardCamera::ENSURE_VISIBLE_SHARE);
  backgroundFade->width = W;
  backgroundFade->height = H;
  // Makes the field RIGHT_BAR_PERCENTS of the screen's height. Both field containers get the same
  // scale and place, so the picture does not jump when it moves between them.
  fieldsScaleFactor = H * RIGHT_BAR_PERCENTS / FIELD_SIZE;
  fieldContainer->setScale(fieldsScaleFactor);
  fieldContainerBehind->setScale(fieldsScaleFactor);
  // Set against the right edge and one field unit beyond it. Were FIELD_SIZE 200 and the scale
  // 0.5, a screen 1000 wide would give 900.5.
  const double fieldX = W - FIELD_SIZE * fieldsScaleFactor + fieldsScaleFactor;
  fieldContainer->setPosition(fieldX, 0);
  fieldContainerBehind->setPosition(fieldX, 0);
  // The camera works in the screen's size; a running centring aimed at the old one.
  if (camera_) camera_->stop();
  // The size is fixed when a camera is made, so each layout makes a new one.
  camera_ = std::make_unique<BoardCamera>(*mapContainer, *ground, app().tweens(), W, H);
}

void GameTableView::layOutButtons() {
  const int okSide = static_cast<int>(H * OK_BUTTON_SHARE);
  okBtn->setScale(okSide / okBtn->width());
  // OK sits in the middle of the bottom edge, with cancel to its left. On a screen 1000 wide with
  // a side of 100 and a gap of 20, OK starts at 450 and cancel at 330.
  okBtn->setPosition(std::floor(W / 2.0 - okSide / 2.0), H - okSide);
  cancelBtn->setScale(okSide / cancelBtn->width());
  cancelBtn->setPosition(okBtn->x - CANCEL_GAP - okSide, H - okSide);

  const int side = static_cast<int>(H * COLUMN_BUTTON_SHARE);
  const bool online = state().mode == MULTIPLAYER;
  // The online column has the chat button as a fourth, and is moved down by a twentieth of the
  // height.
  const int count = online ? 4 : 3;
  const double shift = online ? H * 0.05 : 0;
  // The column is centred and then shifted. With H 1000 and a side of 100, three buttons start at
  // 500 - 150 = 350, and four at 500 - 200 + 50 = 350.
  otherButtons->setPosition(W - side - COLUMN_MARGIN, static_cast<int>(H / 2.0 - side * count / 2.0 + shift));
  int row = 0;
  for (const auto& child : otherButtons->children()) {
    auto* b = dynamic_cast<Button*>(child.get());
    // A child that is not a button takes no row, so it leaves no gap in the column.
    if (!b) continue;
    b->setScale(side / b->width());
    b->setPosition(0, row++ * side);
  }
  bugButton->setScale(side / bugButton->width());
  bugButton->setPosition(W - side - COLUMN_MARGIN, H - side - COLUMN_MARGIN);
  if (comforts_) comforts_->layOut();
}

void GameTableView::layOutDialogs() {
  // These three are used without a test, so layOut must not run before buildDialogs. The game-over
  // panel is made only when a game ends.
  bagTiles->fitTo(W, H);
  settingsPanel->fitTo(W, H);
  bugPanel->fitToScreen();
  if (gameOverPanel) gameOverPanel->fitTo(W, H);
}

void GameTableView::layOutFollowersList() {
  if (!followersList) return;
  // Scaled to FOLLOWERS_SCALE_SHARE of the screen's height: at 730 high the scale is 0.8, at 1460
  // it is 1.6.
  followersList->setScale(H * FOLLOWERS_SCALE_SHARE / FOLLOWERS_HEIGHT);
  followersList->setPosition(0, H * FOLLOWERS_Y_SHARE);
}

void GameTableView::layOutFieldTile() {
  const std::shared_ptr<DrawnTile>& currentTile = turn_->currentTile();
  // Once the tile has gone to the board the camera sets its size on the screen, and scaling it
  // here would shrink it there.
  if (!currentTile || currentTile->image->parent() != nextTileContainer.get()) return;
  const double tileScale = fieldsScaleFactor * FIELD_TILE_SIZE / TILE_SIZE;
  currentTile->image->setScale(tileScale);
  // The tile is placed by its middle, while FIELD_OFFSET gives a corner, so half the drawn size is
  // added.
  const double half = TILE_SIZE * tileScale / 2;
  currentTile->image->setPosition(std::trunc(fieldContainer->x + FIELD_OFFSET.x * fieldsScaleFactor + half),
                                  std::trunc(fieldContainer->y + FIELD_OFFSET.y * fieldsScaleFactor + half));
}

// ----- board and camera

void GameTableView::zoomAndCenterTile(const DrawnTile* tile, double verticalCount) {
  // Before the first layout or off the stage there is no view to move, and the call does nothing.
  if (!tile || !onStage() || !camera_) return;
  const Cell c = tile->tile->indexes;
  camera_->zoomAndCenter(getPointByIndex(c.x, c.y), verticalCount);
}

void GameTableView::updateBackground() {
  if (camera_) camera_->updateBackground();
}

void GameTableView::clearFrames(const std::string& colour) {
  for (const auto& t : tilesBoard) {
    if (t->lastFrameColor == colour) t->clearFrame();
  }
}

void GameTableView::moveFrameTo(DrawnTile& tile, const std::string& colour) {
  // The colour's old frame goes first, so each colour marks one tile at a time, the last one its
  // player laid.
  clearFrames(colour);
  tile.setFrame(colour, FRAME_FADE_MS);
}

// Entries are null for parts not made yet, so callers test each one. OK, cancel and the waiting
// tile are not among them and keep their state when the rest is hidden.
std::array<Node*, 6> GameTableView::tableControls() const {
  return {otherButtons.get(),   bugButton.get(),      avatarsContainer.get(),
          followersList.get(), fieldContainer.get(), fieldContainerBehind.get()};
}

void GameTableView::hideAll() {
  for (Node* n : tableControls()) {
    if (n) n->visible = false;
  }
}

void GameTableView::showAll() {
  for (Node* n : tableControls()) {
    if (n) n->visible = true;
  }
  // The loop has just shown the avatars as well, and after the end of the game they must stay
  // hidden.
  if (state().gameOver) hideAvatars();
}

void GameTableView::hideAvatars() {
  if (avatarsContainer) avatarsContainer->visible = false;
}

void GameTableView::showAvatars() {
  if (avatarsContainer && !state().gameOver) avatarsContainer->visible = true;
}

void GameTableView::destroy() {
  if (destroyed) return;
  MultiplayerGame::destroy();
  // Waiting commands would otherwise reach a table that is being taken down.
  CommandHandler::getInstance().clearTimeouts();
  clearTurns();
  // The avatars and the dialogs may hang on the shared stage holder and would stay on the screen
  // after the view has gone.
  if (avatarsContainer) avatarsContainer->removeFromParent();
  if (dialogLayer_) dialogLayer_->removeFromParent();
  turn_->stop();
  if (robotTimeout) {
    app().scheduler().cancel(*robotTimeout);
    robotTimeout.reset();
  }
  // The parts from here on may not exist if the view goes early, so each is tested before it is
  // stopped.
  if (scoreTurn_) scoreTurn_->stop();
  if (comforts_) comforts_->stop();
  if (camera_) camera_->stop();
  for (const auto& t : tilesBoard) t->stopAnimations();
  frameHook_.cancel();
  keyHook_.cancel();
}

std::shared_ptr<DrawnTile> GameTableView::makeTile(int pic, int id) {
  auto tile = DrawnTile::fromPic(textures(), app().tweens(), pic, id);
  tile->image->name = TILE_NODE;
  return tile;
}

void GameTableView::addToBoard(const std::shared_ptr<DrawnTile>& tile) {
  // Both lists take the tile at the end and share one model. Their order must stay the same,
  // because removeFromBoard takes the last of each.
  tilesBoard.push_back(tile);
  board_.add(tile->tile);
}

void GameTableView::removeFromBoard(const DrawnTile& tile) {
  // A tile that is not the last is left alone; otherwise the two lists would lose a tile they
  // should keep.
  if (tilesBoard.empty() || tilesBoard.back().get() != &tile) return;
  tilesBoard.pop_back();
  board_.removeLast();
}

// ----- panels

void GameTableView::initAvatars() {
  // A second call replaces the panels, so a resumed game does not show two sets.
  if (avatarsContainer) avatarsContainer->removeFromParent();
  avatarsContainer = std::make_shared<AvatarsContainer>(
      app(), state().places, [this](int id) { return state().player(id); }, _model.player.playerID, W);
  if (Container* layer = Game::gameStageHolder) {
    // Below the dialogs, which hide it while they show.
    const int dialogsAt = dialogLayer_ ? layer->childIndex(*dialogLayer_) : -1;
    // Putting the panels at the dialogs' index pushes the dialogs one up: with the dialogs at 3,
    // the avatars take 3 and the dialogs move to 4, in front.
    layer->addChildAt(avatarsContainer, dialogsAt >= 0 ? static_cast<std::size_t>(dialogsAt) : layer->numChildren());
  }
  // New panels know no scores or pieces, so they are filled from the state, which may belong to a
  // game already under way.
  for (int id : state().places) {
    if (PlayerView* panel = getPlayerViewByID(id)) {
      const PlayerVO p = state().player(id);
      panel->points(p.score);
      panel->numFarmers(p.numFarmers);
      panel->numTractors(p.numTractors);
    }
  }
}

void GameTableView::initHolderList(int farmers, int tractors) {
  if (followersList) followersList->removeFromParent();
  followersList = std::make_shared<FollowersList>(app(), farmers, tractors);
  layOutFollowersList();
  addChild(followersList);
  // The counts shown come from the player's own record, whatever numbers the list was made with.
  showOwnPieces();
}

PlayerView* GameTableView::getPlayerViewByID(int id) const {
  // Null before the avatars are made and for an id without a panel, so callers must test it.
  return avatarsContainer ? avatarsContainer->getPlayerViewByID(id) : nullptr;
}

void GameTableView::clearTurns() {
  if (avatarsContainer) avatarsContainer->clearTurns();
}

void GameTableView::showOwnPieces() {
  if (!followersList) return;
  const PlayerVO& own = _model.player;
  followersList->setNumFarmers(own.numFarmers);
  followersList->setNumTractors(own.numTractors);
}

// ----- the board from commands

void GameTableView::clearBoard() {
  // Stopped before the tiles it plays on are removed. The darkening is then cleared by hand, since
  // a stopped animation may leave it half way.
  if (scoreTurn_) scoreTurn_->stop();
  backgroundFade->alpha = 0;
  // The turn in hand goes with the board it was to join.
  turn_->onMyTimeout();
  turn_->dropCurrentTile();
  nextTileContainer->removeChildren();
  removeMarkers();
  for (const auto& t : tilesBoard) {
    // An animation still running would go on changing a picture that has left the board.
    t->stopAnimations();
    t->image->removeFromParent();
  }
  tilesBoard.clear();
  board_.clear();
}

void GameTableView::putStartTile(int startTileIndex) {
  // A start begins the game or resumes it (the board then follows): what
  // was laid before goes.
  clearBoard();
  // The index counts from 0 and the pictures from 1, so 0 gives picture 1. A negative index also
  // gives 1, and one too high gives TILE_KINDS.
  const int pic = std::clamp(startTileIndex + 1, 1, TILE_KINDS);
  auto tile = makeTile(pic, 1);
  tile->tile->position(0, 0);
  const PointF at = getPointByIndex(0, 0);
  tile->image->setPosition(at.x, at.y);
  mapContainer->addChild(tile->image);
  addToBoard(tile);
  zoomAndCenterTile(tile.get(), ZOOM_OUT_NUM_VERTICAL_TILES);
  updateBackground();
}

void GameTableView::showPlaceUpdate(const nlohmann::json& command) {
  const protocol::FieldReader f = protocol::lenient(command);
  // The waiting tile goes before the command is checked, so it is gone even if the new tile cannot
  // be laid.
  nextTileContainer->removeChildren();
  turn_->dropCurrentTile();
  const int playerID = f.integer(fld::PLAYER_ID);
  const int pic = f.integer(fld::PIC_ID);
  if (pic < 1 || pic > TILE_KINDS) return;
  auto tile = makeTile(pic, f.integer(fld::ID));
  // Brings any whole number into 0 to 3: 5 becomes 1, and -1 becomes 3, where a plain remainder
  // would stay negative.
  tile->rotate(((f.integer(fld::ROTATION) % 4) + 4) % 4);
  const auto idx = command.find(fld::INDEXES);
  if (idx == command.end() || !idx->is_object()) return;
  // A missing index reads as OFF_BOARD, and the tile is then dropped before it touches the board.
  const int x = protocol::lenient(*idx).integer("x", OFF_BOARD);
  const int y = protocol::lenient(*idx).integer("y", OFF_BOARD);
  if (x == OFF_BOARD || y == OFF_BOARD) return;
  tile->tile->position(x, y);
  const PointF at = getPointByIndex(x, y);
  tile->image->setPosition(at.x, at.y);
  tile->image->alpha = 0;
  mapContainer->addChild(tile->image);
  // The tile counts for the rules at once, while its picture is still fading in.
  addToBoard(tile);
  auto fade = std::make_shared<Tween>(tile->image, OTHERS_TILE_FADE_MS);
  fade->to(TweenProperty::Alpha, 1);
  app().tweens().add(fade);

  PlayerView* panel = getPlayerViewByID(playerID);
  // The steps below belong to a seated player: the frame, the piece, the sound and the camera
  // move.
  if (!panel) return;
  panel->pause();
  const std::string colour = state().player(playerID).color;
  moveFrameTo(*tile, colour);
  const int region = f.integer(fld::REGION_ON_TILE, -1);
  const int quadrant = f.integer(fld::QUADRANT_ON_TILE, -1);
  // Regions run from 0 to 4 and quadrants from 0 to 3. If both are in range the region wins:
  // region 2 with quadrant 1 is passed on as (2, -1).
  if ((region >= 0 && region <= 4) || (quadrant >= 0 && quadrant <= 3)) {
    tile->setExternalMeeple(region >= 0 && region <= 4 ? region : -1, region >= 0 && region <= 4 ? -1 : quadrant,
                            playerID, colour);
  }
  if (playerID > 0) SoundUtils::instance().playEffect(SoundUtils::PLACE_TILE_OTHERS);
  tile->enlargeMeeple();
  zoomAndCenterTile(tile.get(), ZOOM_OUT_NUM_VERTICAL_TILES);
}

void GameTableView::restoreBoard(const nlohmann::json& boardList) {
  for (const auto& entry : boardList) {
    TileServerSerialize record;
    try {
      record = entry.get<TileServerSerialize>();
    } catch (const std::exception& e) {
      // One bad record costs only its own tile, and the rest of the board is still laid.
      UtilsAPI::traceText(std::string("restore: unreadable tile skipped: ") + e.what());
      continue;
    }
    auto tile = makeTile(record.pic, record.id);
    tile->rotate(record.rotation);
    tile->tile->position(record.indexes.x, record.indexes.y);
    if (record.meeple) {
      const MeepleRaw& m = *record.meeple;
      tile->setExternalMeeple(m.regionOnTile, m.quadrantOnTile, m.playerID, state().player(m.playerID).color);
    }
    // The start tile was laid by "start"; the saved board brings it again,
    // with its piece, so the saved one takes its place.
    if (Tile* present = board_.at(record.indexes.x, record.indexes.y)) {
      // The board gives the model, so the drawn tile is found by comparing the pointers, not the
      // ids.
      auto same = std::find_if(tilesBoard.begin(), tilesBoard.end(),
                               [present](const auto& t) { return t->tile.get() == present; });
      if (same != tilesBoard.end()) {
        (*same)->image->removeFromParent();
        tilesBoard.erase(same);
        // removeLast cannot take a tile out of the middle, so the board is made again from the
        // tiles left, in the same order. This must follow the erase, or the old tile would come
        // back.
        board_ = Board([this] {
          std::vector<TilePtr> kept;
          for (const auto& t : tilesBoard) kept.push_back(t->tile);
          return kept;
        }());
      }
    }
    const PointF at = getPointByIndex(record.indexes.x, record.indexes.y);
    tile->image->setPosition(at.x, at.y);
    mapContainer->addChild(tile->image);
    addToBoard(tile);
  }
}

void GameTableView::playScoreAnimations(const nlohmann::json& animations) {
  // Nothing can be played before the layers exist or after the table has closed.
  if (destroyed || !backgroundFade) return;
  std::vector<ScoreAnimation> awards;
  for (const auto& record : animations) {
    try {
      // Read here only for the counts and the board. The animation gets the whole list as it came.
      awards.push_back(record.get<ScoreAnimation>());
    } catch (const std::exception&) {
      // Traced by the score turn, which shows nothing for it.
    }
  }
  // Done before the scored farmers are removed below, while the board still holds them.
  editState().scoreKinds.add(awards, board_);
  // A new list stops the one playing where it stands.
  if (scoreTurn_) scoreTurn_->stop();
  scoreTurn_ = std::make_unique<ScoreTurn>(*this);
  scoreTurn_->play(animations);
  // The farmers scored leave the board as they did the server's; their
  // pictures fade with the animation, which has taken them already.
  for (const ScoreAnimation& a : awards) {
    for (const MeepleRaw& m : a.meeps) {
      // A negative region means the piece is not a farmer, and it stays on its tile.
      if (m.regionOnTile < 0) continue;
      Tile* tile = board_.at(m.tileIndexes.x, m.tileIndexes.y);
      // The square alone is not enough: region and owner must match too, so a different piece on
      // the same tile is left there.
      if (tile && tile->meeple && tile->meeple->regionOnTile == m.regionOnTile &&
          tile->meeple->playerID == m.playerID) {
        // Only the model loses its piece, which frees the region for the rules without cutting the
        // picture's fade short.
        tile->removeModelMeeple();
      }
    }
  }
  if (state().gameOver && comforts_) comforts_->gameOverScored();
}

void GameTableView::bagTilesResponse(const nlohmann::json& bag) {
  if (bagTiles) bagTiles->setData(bag);
}

void GameTableView::showGameOver(const nlohmann::json& outcomes) {
  if (!dialogLayer_) return;
  // A second result replaces the first panel instead of lying on top of it.
  if (gameOverPanel) gameOverPanel->removeFromParent();
  gameOverPanel = std::make_shared<GameOverPanel>(app(), outcomes, _model.player.playerID, [this] { onClose(); });
  gameOverPanel->fitTo(W, H);
  gameOverPanel->alpha = 0;
  dialogLayer_->addChild(gameOverPanel);
  // onBack does not look for this panel, so with no other dialog open the back key here leaves the
  // table through onClose.
  routeKeysTo(*this, gameOverPanel);
  auto fade = std::make_shared<Tween>(gameOverPanel, GAME_OVER_FADE_MS);
  fade->to(TweenProperty::Alpha, 1);
  app().tweens().add(fade);
  gameOverPanel->playEndSound();
  if (comforts_) comforts_->gameOverShown(*gameOverPanel, outcomes);
}

void GameTableView::sendBugMsg(const std::string& text) {
  // The app's web client; none in tests.
  HttpClient* web = app().service<HttpClient>();
  // Without a web client the text is dropped.
  if (!web) return;
  const ModelLocator& model = ModelLocator::getInstance();
  BugReport::send(app(), *web, text, ReportSession::of(model.roomID, model.selfPlayerInfo));
}

// ----- the turn

const std::shared_ptr<DrawnTile>& GameTableView::currentTile() const { return turn_->currentTile(); }
bool GameTableView::selectingMeeple() const { return turn_->selectingMeeple(); }
bool GameTableView::moving() const { return turn_->moving(); }
void GameTableView::presentTurn(const nlohmann::json& command) { turn_->present(command); }
void GameTableView::placeTileResponse(int errorCode) { turn_->placeTileResponse(errorCode); }
void GameTableView::showMarkers() { turn_->showMarkers(); }
void GameTableView::removeMarkers() { turn_->removeMarkers(); }
void GameTableView::tileTouchHandler(TouchEvent& e) { turn_->tileTouchHandler(e); }
void GameTableView::onMyTimeout() { turn_->onMyTimeout(); }
bool GameTableView::isMyTurn() const { return turn_->isMyTurn(); }
std::vector<MarkerPoint> GameTableView::candidatePlaces() const { return turn_->candidatePlaces(); }
std::vector<int> GameTableView::turningOptions() const { return turn_->turningOptions(); }
void GameTableView::putTileOnPlace(const MarkerPoint& place, bool fixed) { turn_->putTileOnPlace(place, fixed); }
void GameTableView::frameMarkers() { turn_->frameMarkers(); }
void GameTableView::keepTileClearOfOk() { turn_->keepTileClearOfOk(); }
void GameTableView::pressOk() { turn_->pressOk(); }
void GameTableView::pressCancel() { turn_->pressCancel(); }
const std::vector<std::shared_ptr<MarkerImage>>& GameTableView::placeMarkers() const { return turn_->placeMarkers(); }
const std::vector<MeepleMarkerImage*>& GameTableView::meepleMarkers() const { return turn_->meepleMarkers(); }

void GameTableView::onGesture(const GestureReport& report) {
  if (destroyed || !camera_) return;
  camera_->onGesture(report);
}

// ----- the back key

void GameTableView::onBack() {
  if (destroyed) return;
  // One press closes one dialog, looked for in the order settings, bag, bug, and brings back what
  // its own close button does. With none open, the key leaves the table.
  if (settingsPanel && settingsPanel->shown()) {
    settingsPanel->hide();
    showAvatars();
  } else if (bagTiles && bagTiles->shown()) {
    bagTiles->hide();
    showAvatars();
  } else if (bugPanel && bugPanel->shown()) {
    bugPanel->hide();
    showAll();
  } else {
    onClose();
  }
}

}  // namespace tessaland
