/*
 * Turns touches, wheel notches and mouse drags into one stream of reports sent through emit.
 * touchMoved measures against refCentre_ and refSpread_ and then moves them forward, so each
 * report holds only the change since the last. When a finger joins or leaves, the references are
 * taken anew while recognised_ stays set until the last one is gone. Mouse panning keeps its own
 * flags and leaves recognised_ alone.
 */
#include "app/display/PanPinchGesture.h"

#include <cmath>
#include <iterator>

namespace tessaland {

void PanPinchGesture::emit(GesturePhase phase, double dx, double dy, double scale, PointF at) {
  if (!enabled || !onGesture) return;
  // Called through a copy so that the handler may replace onGesture while it runs.
  const auto fn = onGesture;
  fn(GestureReport{phase, dx, dy, scale, at});
}

PointF PanPinchGesture::centroid() const {
  // The first two touches make the gesture; a third finger is ignored.
  PointF sum;
  int n = 0;
  // The map is sorted by id, so the two lowest ids count, whatever order the fingers came down in.
  for (auto it = touches_.begin(); it != touches_.end() && n < 2; ++it, ++n) {
    sum.x += it->second.x;
    sum.y += it->second.y;
  }
  return n == 0 ? PointF{} : PointF{sum.x / n, sum.y / n};
}

double PanPinchGesture::spread() const {
  if (touches_.size() < 2) return 0;
  const PointF a = touches_.begin()->second;
  const PointF b = std::next(touches_.begin())->second;
  return std::hypot(b.x - a.x, b.y - a.y);
}

void PanPinchGesture::resetReference() {
  refCentre_ = centroid();
  refSpread_ = spread();
  slopOrigin_ = refCentre_;
}

void PanPinchGesture::touchBegan(int id, PointF p) {
  touches_[id] = p;
  // A finger more or less changes the centre: start measuring afresh so the
  // board does not jump.
  resetReference();
}

void PanPinchGesture::touchMoved(int id, PointF p) {
  const auto it = touches_.find(id);
  if (it == touches_.end()) return;
  it->second = p;
  const bool inGesture = std::distance(touches_.begin(), it) < 2;
  if (!inGesture) return;
  const PointF c = centroid();
  if (touches_.size() == 1 && !recognised_) {
    // refCentre_ stays put on this return: with slop 10, moves to 6 and then 14 pixels give a
    // single Began with dx 14.
    if (std::hypot(c.x - slopOrigin_.x, c.y - slopOrigin_.y) <= slop) return;
  }
  const double s = spread();
  // A spread going from 100 to 150 and then 165 reports 1.5 and then 1.1. Fingers on the same
  // point give no usable ratio, so the factor is 1 and the last nonzero spread is kept.
  const double scale = (touches_.size() >= 2 && refSpread_ > 0 && s > 0) ? s / refSpread_ : 1;
  const double dx = c.x - refCentre_.x;
  const double dy = c.y - refCentre_.y;
  refCentre_ = c;
  if (touches_.size() >= 2 && s > 0) refSpread_ = s;
  const GesturePhase phase = recognised_ ? GesturePhase::Changed : GesturePhase::Began;
  recognised_ = true;
  emit(phase, dx, dy, scale, c);
}

void PanPinchGesture::endIfIdle(PointF at) {
  if (!touches_.empty()) {
    resetReference();
    return;
  }
  if (recognised_) {
    // Cleared before the report, so a handler asking active() during Ended gets false.
    recognised_ = false;
    emit(GesturePhase::Ended, 0, 0, 1, at);
  }
}

void PanPinchGesture::touchEnded(int id, PointF p) {
  if (touches_.erase(id) == 0) return;
  endIfIdle(p);
}

void PanPinchGesture::touchCancelled(int id) {
  const auto it = touches_.find(id);
  if (it == touches_.end()) return;
  const PointF at = it->second;
  touches_.erase(it);
  endIfIdle(at);
}

void PanPinchGesture::wheel(PointF at, double notches) {
  if (notches == 0) return;
  // With a step of 1.1, two notches give 1.21 and minus one gives about 0.91.
  const double factor = std::pow(wheelStep, notches);
  emit(GesturePhase::Began, 0, 0, factor, at);
  emit(GesturePhase::Ended, 0, 0, 1, at);
}

void PanPinchGesture::mousePanBegan(PointF p) {
  mousePanning_ = true;
  mouseMoved_ = false;
  mouseLast_ = p;
}

void PanPinchGesture::mousePanMoved(PointF p) {
  if (!mousePanning_) return;
  const double dx = p.x - mouseLast_.x;
  const double dy = p.y - mouseLast_.y;
  if (dx == 0 && dy == 0) return;
  mouseLast_ = p;
  emit(mouseMoved_ ? GesturePhase::Changed : GesturePhase::Began, dx, dy, 1, p);
  mouseMoved_ = true;
}

void PanPinchGesture::mousePanEnded(PointF p) {
  if (!mousePanning_) return;
  mousePanning_ = false;
  // A press released without movement never sent a Began, so it sends no Ended either.
  if (mouseMoved_) emit(GesturePhase::Ended, 0, 0, 1, p);
  mouseMoved_ = false;
}

}  // namespace tessaland
