#pragma once
// The transform gesture of the board: one finger pans, two fingers pan by the
// movement of their centre and pinch by the change of their distance, about
// that centre. Desktop input maps onto it: the mouse wheel pinches about the
// pointer, a right or middle drag pans.
//
// A report carries the move since the previous report (dx, dy, stage pixels),
// the scale factor since then, and where the fingers are. A one-finger pan
// begins only once the finger has left a small circle (the slop), so a tap
// never nudges the board; that first report holds the whole move so far.

#include <functional>
#include <map>

#include "app/display/Geometry.h"

namespace tessaland {

enum class GesturePhase { Began, Changed, Ended };

struct GestureReport {
  GesturePhase phase = GesturePhase::Began;
  double dx = 0;
  double dy = 0;
  double scale = 1;
  PointF location;
};

class PanPinchGesture {
 public:
  // Pixels a single finger must move before a pan begins.
  double slop = 10;
  // Scale factor of one wheel notch.
  double wheelStep = 1.1;
  // While false, touches are still tracked but nothing is reported.
  bool enabled = true;
  std::function<void(const GestureReport&)> onGesture;

  void touchBegan(int id, PointF p);
  void touchMoved(int id, PointF p);
  void touchEnded(int id, PointF p);
  // The touch went to someone else: forget it without a report of its own.
  void touchCancelled(int id);

  // Wheel notches at the pointer: a Began with the factor wheelStep^notches,
  // then an Ended.
  void wheel(PointF at, double notches);
  // A pan by the mouse (right or middle button); the first move begins it.
  void mousePanBegan(PointF p);
  void mousePanMoved(PointF p);
  void mousePanEnded(PointF p);

  bool active() const { return recognised_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }

 private:
  void emit(GesturePhase phase, double dx, double dy, double scale, PointF at);
  void resetReference();
  PointF centroid() const;
  double spread() const;
  void endIfIdle(PointF at);

  std::map<int, PointF> touches_;
  bool recognised_ = false;
  // Where the last report left off: the centre (and spread, for two fingers).
  PointF refCentre_;
  double refSpread_ = 0;
  PointF slopOrigin_;
  bool mousePanning_ = false;
  bool mouseMoved_ = false;
  PointF mouseLast_;
};

}  // namespace tessaland
