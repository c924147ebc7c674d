#pragma once
// Board geometry and the camera over the board layer. The board node carries
// board units (one tile picture is 512 × 512) to the screen by its scale and
// offset; the ground under it follows the offset but never scales. The camera
// centres and zooms on a place, pans and pinches from the transform gesture,
// keeps a margin of the board on screen, and scrolls while a tile is dragged
// beyond a screen edge.
//
// The board's parent is taken to lie unscaled at the screen's origin (the
// table's layer does), so screen pixels move the board's offset one to one.

#include <memory>

#include "app/display/Geometry.h"
#include "app/display/Node.h"
#include "app/display/PanPinchGesture.h"
#include "app/display/Tween.h"
#include "app/table/BoardFraming.h"
#include "core/model/Point.h"

namespace tessaland {

class BoardCamera {
 public:
  static constexpr int TILE_SIZE = tessaland::TILE_SIZE;
  static constexpr int TILES_PADDING = tessaland::TILES_PADDING;
  // Centre-to-centre distance of neighbouring places.
  static constexpr int TILE_STEP = TILE_SIZE + TILES_PADDING;
  static constexpr int HALF_TILE = TILE_SIZE / 2;
  // Screen pixels the board moves per frame while scrolling at an edge.
  static constexpr int DRAG_SCROLL_STEP = 5;
  // Share of the screen width that must stay covered by the board.
  static constexpr double ENSURE_VISIBLE_SHARE = 0.1;
  static constexpr double ZOOM_OUT_NUM_VERTICAL_TILES = 5;
  static constexpr double ZOOM_IN_NUM_VERTICAL_TILES = 2;
  static constexpr double CENTRE_MS = 300;
  // Pinching stops enlarging above the first and shrinking below the second.
  static constexpr double MAX_SCALE = 1;
  static constexpr double MIN_SCALE = 0.1;
  // Framing the places of a turn zooms out no further than this many tiles
  // in the screen's height, where a place is still easy to tap.
  static constexpr double FRAMING_MAX_VERTICAL_TILES = 10;

  // The centre of board place (x, y) in board units.
  static PointF getPointByIndex(int x, int y);
  // The board scale at which verticalCount tiles fill a screen H pixels high.
  static double zoomScale(int H, double verticalCount);

  // board and ground must be made with std::make_shared and outlive the camera.
  BoardCamera(Node& board, Node& ground, TweenManager& tweens, int W, int H);
  BoardCamera(const BoardCamera&) = delete;
  BoardCamera& operator=(const BoardCamera&) = delete;

  int width() const { return W_; }
  int height() const { return H_; }
  // How many pixels of the board must stay on screen: int(W × 0.1).
  int ensureVisible() const { return ensureVisible_; }

  // Animates board offset and scale, and the ground's offset, to centre
  // boardPoint at the zoom for verticalCount tiles; replaces a running centring.
  void zoomAndCenter(PointF boardPoint, double verticalCount = ZOOM_OUT_NUM_VERTICAL_TILES);
  // Where the board will be once the running move ends (where it is when none runs).
  CameraView target() const;
  // Animates to the view (whole pixels) as centring does; replaces a running move.
  void moveTo(CameraView view);
  // The view moved, where needed, so that at least ensureVisible() pixels of
  // the board would stay on screen.
  CameraView limited(CameraView view) const;
  // One report of the pan-and-pinch gesture.
  void onGesture(const GestureReport& r);
  // Moves the board back so that at least ensureVisible() pixels of it stay on screen.
  void applyLimits();
  // One frame of scrolling while a dragged tile's leading corner is beyond an edge.
  void edgeScroll(PointF scrollCornerPoint);
  // The ground at the board's offset.
  void updateBackground();
  // Cancels the centring animation.
  void stop();
  bool centring() const;

 private:
  RectF boardBox() const;
  // The board's box on screen as it would be seen through the view.
  RectF boardBoxAt(const CameraView& view) const;
  // How far to move a box so that it keeps ensureVisible() pixels on screen.
  PointF intoLimits(const RectF& box) const;

  Node& board_;
  Node& ground_;
  TweenManager& tweens_;
  int W_;
  int H_;
  int ensureVisible_;
  std::shared_ptr<Tween> boardTween_;
  std::shared_ptr<Tween> groundTween_;
  CameraView target_;
};

}  // namespace tessaland
