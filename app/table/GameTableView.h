#pragma once
// The screen on which a game is played, in every mode: the board on a layer
// the player pans and pinches, the next-tile area, OK and cancel, the button
// column, the followers list and the row of player panels above it all. The
// command handler writes the game's state (TableState) and drives the
// table's operations from the game's commands, which the picture carries
// out reading that state; the player's touches drive the turn (TableTurn),
// which the table owns and whose operations it hands on.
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

#include "app/display/Geometry.h"
#include "app/display/TouchEvent.h"
#include "app/platform/HookList.h"
#include "app/table/MultiplayerGame.h"
#include "core/model/Board.h"
#include "core/model/MarkerPoint.h"
#include "core/model/Point.h"

namespace tessaland {

class AvatarsContainer;
class Background;
class BagTiles;
class BoardCamera;
class BugPanel;
class Button;
class ChatPanel;
class DrawnTile;
class FollowersList;
class GameOverPanel;
class Image;
class MarkerImage;
class MeepleMarkerImage;
class PanPinchGesture;
class PlayerView;
class Rect;
class ScoreTurn;
class SettingsPanel;
class TableTurn;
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

  // ----- the picture's own measures and the tiles on the board
  std::vector<std::shared_ptr<DrawnTile>> tilesBoard;
  int ENSURE_VISIBLE = 0;
  double fieldsScaleFactor = 1;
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
  // Online only, from the game's start (GameTableChat.cpp).
  std::shared_ptr<ChatPanel> chatPanel;
  std::shared_ptr<Button> chatButton;
  // Adds the chat button to the column and the chat dialog to the overlay, once.
  void initChat();
  // A line of the room's chat: into the dialog, and onto the sender's panel while the dialog is hidden.
  void chatMessage(int senderID, const std::string& text);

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
  PanPinchGesture* gesture() const { return gesture_.get(); }
  // The model of the board as the view holds it (the same tiles as tilesBoard).
  const Board& board() const { return board_; }
  void addToBoard(const std::shared_ptr<DrawnTile>& tile);
  // Takes the tile off again when it is the last one laid.
  void removeFromBoard(const DrawnTile& tile);
  // The frame of that colour moves to the tile.
  void moveFrameTo(DrawnTile& tile, const std::string& colour);
  // The turn's tile while it waits in the field, not yet on the board.
  void layOutFieldTile();

  // ----- what the command handler calls
  void initAvatars();
  void initHolderList(int farmers, int tractors);
  PlayerView* getPlayerViewByID(int id) const;
  void clearTurns();
  void hideAvatars();
  void showAvatars();
  // The followers list shows the model's player's pieces left.
  void showOwnPieces();
  // Lays the start tile on a board cleared of whatever was laid before.
  void putStartTile(int startTileIndex);
  void presentTurn(const nlohmann::json& command);
  void placeTileResponse(int errorCode);
  void showPlaceUpdate(const nlohmann::json& command);
  void restoreBoard(const nlohmann::json& boardList);
  void playScoreAnimations(const nlohmann::json& animations);
  void bagTilesResponse(const nlohmann::json& bagTiles);
  void showGameOver(const nlohmann::json& outcomes);
  void sendBugMsg(const std::string& text);

  // ----- the turn, handed on to TableTurn
  TableTurn& turn() const { return *turn_; }
  const std::shared_ptr<DrawnTile>& currentTile() const;
  bool selectingMeeple() const;
  // The tile is being dragged.
  bool moving() const;
  void showMarkers();
  void removeMarkers();
  void tileTouchHandler(TouchEvent& e);
  void onMyTimeout();
  bool isMyTurn() const;
  std::vector<MarkerPoint> candidatePlaces() const;
  std::vector<int> turningOptions() const;
  void putTileOnPlace(const MarkerPoint& place, bool fixed);
  void frameMarkers();
  void keepTileClearOfOk();
  void pressOk();
  void pressCancel();
  const std::vector<std::shared_ptr<MarkerImage>>& placeMarkers() const;
  const std::vector<MeepleMarkerImage*>& meepleMarkers() const;
  // Fit board, hand-over banner, move preview, hint, game-over extras.
  TableComforts* comforts() const { return comforts_.get(); }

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
  // The controls hideAll and showAll act on (null before they exist).
  std::array<Node*, 6> tableControls() const;
  void onGesture(const struct GestureReport& report);
  // Takes every tile off the board, with the turn in hand.
  void clearBoard();

  std::unique_ptr<BoardCamera> camera_;
  std::shared_ptr<PanPinchGesture> gesture_;
  std::vector<std::shared_ptr<Image>> fieldPictures_;
  // On the overlay layer, above the player row: the table's dialogs.
  std::shared_ptr<Container> dialogLayer_;
  Board board_;
  std::unique_ptr<TableTurn> turn_;
  std::unique_ptr<ScoreTurn> scoreTurn_;
  Subscription frameHook_;
  Subscription keyHook_;
  std::unique_ptr<TableComforts> comforts_;
};

}  // namespace tessaland
