#pragma once
// The screen on which a game is played, in every mode: the board on a layer
// the player pans and pinches, the next-tile area, OK and cancel, the button
// column, the followers list and the row of player panels above it all. The
// command handler drives it from the game's commands; the player's touches
// drive the turn (the turn's part lives in GameTableTurn.cpp).
//
// The table lays itself out from the stage's size when it is shown, and
// again whenever a desktop window is resized. Its dialogs lie on the overlay
// layer, in front of everything the table shows.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/model/Point.h"
#include "app/display/Geometry.h"
#include "app/display/TouchEvent.h"
#include "core/model/Board.h"
#include "core/model/MarkerPoint.h"
#include "app/platform/HookList.h"
#include "app/table/MultiplayerGame.h"

namespace tessaland {

class AvatarsContainer;
class Background;
class BagTiles;
class BoardCamera;
class BugPanel;
class Button;
class DrawnTile;
class FieldImage;
class FollowersList;
class GameOverPanel;
class HttpClient;
class Image;
class MarkerImage;
class MeepleMarkerImage;
class PanPinchGesture;
class PlayerView;
class Rect;
class ScoreTurn;
class SettingsPanel;
class TableComforts;

class GameTableView : public MultiplayerGame {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::GameTableView";

  static constexpr int TILE_SIZE = tessaland::TILE_SIZE;
  static constexpr int TILES_PADDING = tessaland::TILES_PADDING;
  static constexpr double ZOOM_OUT_NUM_VERTICAL_TILES = 5;
  static constexpr double ZOOM_IN_NUM_VERTICAL_TILES = 2;
  static constexpr int DRAG_SCROLL_STEP = 5;
  static constexpr int FIELD_SIZE = 317;
  static constexpr int FIELD_TILE_SIZE = 205;
  static constexpr PointF FIELD_OFFSET{56, 76};
  static constexpr double RIGHT_BAR_PERCENTS = 0.25;
  static constexpr int MAX_PLAYERS = 5;
  static constexpr int AVATARS_GAP = 0;
  // Debugging overrides of the start tile's and every next tile's picture; 0 or less is off.
  static inline int OVERRIDE_FIRST_PIC_ID = -1;
  static inline int OVERRIDE_NEXT_PIC_ID = -1;
  // The app's web client, for bug reports; none in tests.
  static inline HttpClient* webClient = nullptr;

  static constexpr std::int64_t TAP_ROTATE_TIME_MS = 200;
  static constexpr std::int64_t TAP_PLACE_TIME_MS = 250;
  static constexpr double FRAME_FADE_MS = 700;
  static constexpr double OTHERS_TILE_FADE_MS = 1200;
  static constexpr double OK_BUTTON_SHARE = 0.15;
  static constexpr double COLUMN_BUTTON_SHARE = 0.13;
  static constexpr int CANCEL_GAP = 20;
  static constexpr int COLUMN_MARGIN = 10;
  static constexpr int BAG_LABEL_SIZE = 70;
  // The sack's label in the bag button's picture (256 × 256), where the count goes.
  static constexpr RectF BAG_LABEL_BOX{96, 116, 64, 45};
  static constexpr const char* FIRST_BAG_LABEL = "80";
  static constexpr const char* ERROR_TITLE = "Error";
  static constexpr const char* PLACE_FAILED_TEXT = "Place failed errcode:";
  static constexpr double GAME_OVER_FADE_MS = 1000;
  // Node names: the turn's tile, and every tile on the board.
  static constexpr const char* CURRENT_TILE_NODE = "currentTile";
  static constexpr const char* TILE_NODE = "tile";

  GameTableView();
  ~GameTableView() override;

  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;
  // Lays everything out again for the new size; the board keeps the place
  // at the screen's centre.
  void onResize(int width, int height) override;

  // ----- state the Parts of the table share
  std::vector<std::shared_ptr<DrawnTile>> tilesBoard;
  std::shared_ptr<DrawnTile> currentTile;
  int ENSURE_VISIBLE = 0;
  double fieldsScaleFactor = 1;
  bool moving = false;
  PointF scrollCornerPoint;
  bool selectingMeeple = false;
  std::int64_t lastTouchMS = 0;
  std::int64_t lastMarkerPressTime = 0;
  nlohmann::json gameOverData = nlohmann::json::array();
  int W = 0;
  int H = 0;

  // ----- layers (back to front)
  std::shared_ptr<Container> viewContainer;
  std::shared_ptr<Background> ground;
  std::shared_ptr<Rect> backgroundFade;
  std::shared_ptr<Container> fieldContainerBehind;
  std::shared_ptr<Container> mapContainer;
  std::shared_ptr<Container> fieldContainer;
  std::shared_ptr<Container> nextTileContainer;
  std::shared_ptr<Button> okBtn;
  std::shared_ptr<Button> cancelBtn;
  std::shared_ptr<Container> otherButtons;
  std::shared_ptr<Button> exitButton;
  std::shared_ptr<Button> settingsButton;
  std::shared_ptr<Button> bagButton;
  std::shared_ptr<Button> bugButton;
  std::shared_ptr<BagTiles> bagTiles;
  std::shared_ptr<SettingsPanel> settingsPanel;
  std::shared_ptr<FollowersList> followersList;
  std::shared_ptr<GameOverPanel> gameOverPanel;
  // On the overlay layer.
  std::shared_ptr<AvatarsContainer> avatarsContainer;
  std::shared_ptr<BugPanel> bugPanel;

  // ----- board and camera
  static PointF getPointByIndex(int x, int y);
  // Centres on the tile at the zoom that shows that many tiles' height.
  void zoomAndCenterTile(const DrawnTile* tile, double verticalCount = ZOOM_OUT_NUM_VERTICAL_TILES);
  void updateBackground();
  void clearFrames(const std::string& colour);
  void hideAll();
  void showAll();
  void destroy() override;
  BoardCamera* camera() const { return camera_.get(); }
  // The model of the board as the view holds it (the same tiles as tilesBoard).
  const Board& board() const { return board_; }

  // ----- what the command handler calls
  void initAvatars();
  void initHolderList(int farmers, int tractors);
  PlayerView* getPlayerViewByID(int id) const;
  void clearTurns();
  void hideAvatars();
  void showAvatars();
  // The followers list shows the model's player's pieces left.
  void showOwnPieces();
  void putStartTile(int startTileIndex);
  void presentTurn(const nlohmann::json& command);
  void placeTileResponse(int errorCode);
  void showPlaceUpdate(const nlohmann::json& command);
  void restoreBoard(const nlohmann::json& boardList);
  void playScoreAnimations(const nlohmann::json& animations);
  void bagTilesResponse(const nlohmann::json& bagTiles);
  void showGameOver(const nlohmann::json& outcomes);
  void sendBugMsg(const std::string& text);

  // ----- the turn (GameTableTurn.cpp)
  void showMarkers();
  void removeMarkers();
  void tileTouchHandler(TouchEvent& e);
  void onMyTimeout();
  // Whether the local player may act on the turn now.
  bool isMyTurn() const;
  // Candidate places of the current tile in its present orientation.
  std::vector<MarkerPoint> candidatePlaces() const;
  // Quarter turns from the present orientation that fit where the tile lies.
  std::vector<int> turningOptions() const;
  void putTileOnPlace(const MarkerPoint& place, bool fixed);
  // Moves the camera, when some place marker lies off screen or under a
  // control, to show as many of them as it can clear of the controls.
  void frameMarkers();
  // Moves the camera the least it can when OK would cover the tile on its place.
  void keepTileClearOfOk();
  void pressOk();
  void pressCancel();
  const std::vector<std::shared_ptr<MarkerImage>>& placeMarkers() const { return markers_; }
  const std::vector<MeepleMarkerImage*>& meepleMarkers() const { return meepleMarkers_; }
  // Fit board, hand-over banner, move preview, hint, game-over extras.
  TableComforts* comforts() const { return comforts_.get(); }
  void layOutFieldTile();

 private:
  void buildLayers();
  void buildButtons();
  void buildDialogs();
  // Everything placed from W × H, in the order built.
  void layOut();
  void layOutLayers();
  void layOutButtons();
  void layOutDialogs();
  void layOutFollowersList();
  // The overlay layer (the view itself when the shell has none).
  Node& overlay();
  std::shared_ptr<DrawnTile> makeTile(int pic, int id);
  void addToBoard(const std::shared_ptr<DrawnTile>& tile);
  void removeFromBoard(const DrawnTile& tile);
  void moveFrameTo(DrawnTile& tile, const std::string& colour);
  // The turn's steps.
  void firstOk();
  void secondOk();
  void chooseMeeple(const MeepleMarkerImage& marker);
  void removeChosenMeeple();
  void showMeepleMarkers();
  void removeMeepleMarkers();
  void dropTile();
  // Turns the tile to its next fitting way round; false when it has only one.
  bool turnToNextFit();
  // The controls hideAll and showAll act on (null before they exist).
  std::array<Node*, 6> tableControls() const;
  void parkField();
  void restoreField();
  bool onFrame(double ms);
  void onGesture(const struct GestureReport& report);
  void onBoardTouch(TouchEvent& e);
  void cancelTurnTimeout();

  std::unique_ptr<BoardCamera> camera_;
  std::shared_ptr<PanPinchGesture> gesture_;
  std::vector<std::shared_ptr<Image>> fieldPictures_;
  std::shared_ptr<FieldImage> fieldImage_;
  // On the overlay layer, above the player row: the table's dialogs.
  std::shared_ptr<Container> dialogLayer_;
  Board board_;
  std::vector<std::shared_ptr<MarkerImage>> markers_;
  std::vector<MeepleMarkerImage*> meepleMarkers_;
  std::unique_ptr<ScoreTurn> scoreTurn_;
  Subscription frameHook_;
  Subscription keyHook_;
  PointF lastTouchPoint_;
  double lastDx_ = 0;
  double lastDy_ = 0;
  bool tileTouchActive_ = false;
  bool markerLayerListening_ = false;
  std::unique_ptr<TableComforts> comforts_;
};

}  // namespace tessaland
