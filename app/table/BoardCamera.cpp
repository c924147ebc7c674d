/*
 * Moves the board by writing its node's offset and scale, either through tweens or directly from
 * gestures and edge scrolling. A board point p appears on screen at offset + p × scale, and the
 * centring, zooming and limiting all follow from that. Each way of moving the board gives the
 * ground the same offset but no scale. The animated path does so with a second tween, the direct
 * ones through updateBackground.
 */
#include "app/table/BoardCamera.h"

#include <algorithm>
#include <cmath>

namespace tessaland {

PointF BoardCamera::getPointByIndex(int x, int y) {
  return {static_cast<double>(static_cast<int>(x * TILE_STEP + HALF_TILE)),
          static_cast<double>(static_cast<int>(y * TILE_STEP + HALF_TILE))};
}

double BoardCamera::zoomScale(int H, double verticalCount) {
  // With H = 1440, five tiles give 288 / 512 = 0.5625; two would give about 1.41 and are capped at
  // 1.
  return std::min(MAX_SCALE, (H / verticalCount) / TILE_SIZE);
}

BoardCamera::BoardCamera(Node& board, Node& ground, TweenManager& tweens, int W, int H)
    : board_(board),
      ground_(ground),
      tweens_(tweens),
      W_(W),
      H_(H),
      ensureVisible_(static_cast<int>(W * ENSURE_VISIBLE_SHARE)) {}

void BoardCamera::stop() {
  if (boardTween_) tweens_.remove(*boardTween_);
  if (groundTween_) tweens_.remove(*groundTween_);
  boardTween_.reset();
  groundTween_.reset();
}

bool BoardCamera::centring() const {
  // The pointers stay set after a tween has ended, so the manager is asked whether it still runs.
  return (boardTween_ && tweens_.contains(*boardTween_)) || (groundTween_ && tweens_.contains(*groundTween_));
}

void BoardCamera::zoomAndCenter(PointF boardPoint, double verticalCount) {
  const double s = zoomScale(H_, verticalCount);
  moveTo({W_ / 2.0 - boardPoint.x * s, H_ / 2.0 - boardPoint.y * s, s});
}

CameraView BoardCamera::target() const {
  if (centring()) return target_;
  return {board_.x, board_.y, board_.scaleX};
}

void BoardCamera::moveTo(CameraView view) {
  // The old tweens must go first, or they would keep writing to the same nodes as the new ones.
  stop();
  const double tx = std::trunc(view.x);
  const double ty = std::trunc(view.y);
  const double s = view.scale;
  target_ = {tx, ty, s};
  // The last step lands exactly on the whole-pixel target, whatever the
  // interpolation's rounding.
  Node& board = board_;
  Node& ground = ground_;
  boardTween_ = tweens_.add(std::make_shared<Tween>(board_.shared_from_this(), CENTRE_MS));
  boardTween_->to(TweenProperty::X, tx).to(TweenProperty::Y, ty).to(TweenProperty::Scale, s);
  boardTween_->onComplete([&board, tx, ty, s] {
    board.setPosition(tx, ty);
    board.setScale(s);
  });
  groundTween_ = tweens_.add(std::make_shared<Tween>(ground_.shared_from_this(), CENTRE_MS));
  groundTween_->to(TweenProperty::X, tx).to(TweenProperty::Y, ty);
  groundTween_->onComplete([&ground, tx, ty] { ground.setPosition(tx, ty); });
}

RectF BoardCamera::boardBoxAt(const CameraView& v) const {
  // Bounds taken relative to the board itself leave out its present offset and scale, so the box
  // can be computed for a view not yet reached.
  const RectF local = board_.bounds(&board_);
  return {v.x + local.x * v.scale, v.y + local.y * v.scale, local.width * v.scale, local.height * v.scale};
}

CameraView BoardCamera::limited(CameraView view) const {
  const PointF d = intoLimits(boardBoxAt(view));
  return {view.x + d.x, view.y + d.y, view.scale};
}

RectF BoardCamera::boardBox() const { return board_.screenBounds(); }

void BoardCamera::onGesture(const GestureReport& r) {
  const double ev = ensureVisible_;
  if (r.dx != 0 || r.dy != 0) {
    const RectF b = boardBox();
    // A step that would break the margin is dropped whole, not shortened. With W = 2560 the margin
    // is 256, so the board's left edge must stay below 2304 after the step.
    if (r.dx > 0 && b.x + r.dx + ev < W_) board_.x += std::trunc(r.dx);
    if (r.dx < 0 && b.right() + r.dx - ev > 0) board_.x += std::trunc(r.dx);
    if (r.dy > 0 && b.y + r.dy + ev < H_) board_.y += std::trunc(r.dy);
    if (r.dy < 0 && b.bottom() + r.dy - ev > 0) board_.y += std::trunc(r.dy);
  }
  updateBackground();

  const double k = r.scale;
  // The scale is tested before the step, so one pinch may overshoot: 0.9 × 1.2 gives 1.08, and
  // only the next enlarging is refused. Panning has been applied by then, which is why the ground
  // was already updated.
  if (k > 1 && board_.scaleX > MAX_SCALE) return;
  if (k < 1 && board_.scaleX < MIN_SCALE) return;
  if (k == 1) return;

  // Scaling about the fingers: the point under them stays where it is.
  const PointF q{std::trunc(r.location.x), std::trunc(r.location.y)};
  // With the fingers at 1000, the offset at 400 and k = 1.5, the new offset is 1000 - 600 × 1.5 =
  // 100.
  board_.x = q.x + (board_.x - q.x) * k;
  board_.y = q.y + (board_.y - q.y) * k;
  board_.scaleX *= k;
  board_.scaleY *= k;
  applyLimits();
  updateBackground();
}

PointF BoardCamera::intoLimits(const RectF& b) const {
  const double ev = ensureVisible_;
  PointF d;
  // With a margin of 256, a box whose right side is at 200 is moved 56 to the right.
  if (b.x > W_ - ev) d.x = (W_ - ev) - b.x;
  else if (b.right() < ev) d.x = ev - b.right();
  if (b.y > H_ - ev) d.y = (H_ - ev) - b.y;
  else if (b.bottom() < ev) d.y = ev - b.bottom();
  return d;
}

void BoardCamera::applyLimits() {
  const PointF d = intoLimits(boardBox());
  board_.x += d.x;
  board_.y += d.y;
}

void BoardCamera::edgeScroll(PointF corner) {
  // The board moves against the drag, bringing places beyond that edge into view; the limits then
  // stop it from leaving the screen.
  if (corner.x < 0) board_.x += DRAG_SCROLL_STEP;
  else if (corner.x > W_) board_.x -= DRAG_SCROLL_STEP;
  if (corner.y < 0) board_.y += DRAG_SCROLL_STEP;
  else if (corner.y > H_) board_.y -= DRAG_SCROLL_STEP;
  applyLimits();
  updateBackground();
}

void BoardCamera::updateBackground() {
  ground_.x = board_.x;
  ground_.y = board_.y;
}

}  // namespace tessaland
