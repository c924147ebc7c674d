#pragma once
// A viewport over a taller content: drag vertically (or turn the wheel) to
// scroll, within the content's height. What lies outside the viewport is
// neither drawn nor touchable. A drag longer than dragThreshold claims the
// touch, so a button under the finger does not fire when the list moves.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class ScrollContainer : public Node {
 public:
  ScrollContainer(double viewWidth, double viewHeight, std::string nodeName = {});

  std::string typeName() const override { return "ScrollContainer"; }

  // Put the scrolled nodes in here.
  Container& content() { return *content_; }
  double viewWidth() const { return viewW_; }
  double viewHeight() const { return viewH_; }
  void setViewSize(double w, double h);

  double scrollY() const { return scrollY_; }
  // Clamped to [0, maxScrollY()].
  void setScrollY(double y);
  // How far the content reaches below the viewport.
  double maxScrollY() const;

  // Stage pixels a finger moves before the list takes the touch.
  double dragThreshold = 8;
  // Local units per wheel notch.
  double wheelStep = 48;

  std::optional<RectF> contentBounds() const override { return RectF{0, 0, viewW_, viewH_}; }
  void handleTouch(TouchEvent& e) override;
  bool handleWheel(WheelEvent& e) override;

 private:
  std::shared_ptr<Container> content_;
  double viewW_;
  double viewH_;
  double scrollY_ = 0;
  int touchId_ = -1;
  bool dragging_ = false;
  PointF startLocal_;
  double startScroll_ = 0;
  PointF startStage_;
};

}  // namespace tessaland
