#pragma once
// A viewport over a taller (or, across, a wider) content: drag along the
// axis (or turn the wheel) to scroll, within the content's extent. What lies
// outside the viewport is neither drawn nor touchable. A drag longer than
// dragThreshold claims the touch, so a button under the finger does not fire
// when the list moves.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

enum class ScrollAxis { Vertical, Horizontal };

class ScrollContainer : public Node {
 public:
  ScrollContainer(double viewWidth, double viewHeight, std::string nodeName = {},
                  ScrollAxis axis = ScrollAxis::Vertical);

  std::string typeName() const override { return "ScrollContainer"; }

  // Put the scrolled nodes in here.
  Container& content() { return *content_; }
  double viewWidth() const { return viewW_; }
  double viewHeight() const { return viewH_; }
  void setViewSize(double w, double h);

  ScrollAxis axis() const { return axis_; }
  // How far the content is scrolled along the axis.
  double scroll() const { return scroll_; }
  // Clamped to [0, maxScroll()].
  void setScroll(double offset);
  // How far the content reaches past the viewport's end along the axis.
  double maxScroll() const;

  // Stage pixels a finger moves before the list takes the touch.
  double dragThreshold = 8;
  // Local units per wheel notch.
  double wheelStep = 48;
  // When set, a touch that begins on a button stays the button's and never
  // drags the content.
  bool buttonsKeepTouch = false;

  std::optional<RectF> contentBounds() const override { return RectF{0, 0, viewW_, viewH_}; }
  void handleTouch(TouchEvent& e) override;
  bool handleWheel(WheelEvent& e) override;

 private:
  bool onButton(const Node* target) const;
  // The coordinate along the axis.
  double along(const PointF& p) const { return axis_ == ScrollAxis::Vertical ? p.y : p.x; }

  std::shared_ptr<Container> content_;
  double viewW_;
  double viewH_;
  ScrollAxis axis_;
  double scroll_ = 0;
  int touchId_ = -1;
  bool dragging_ = false;
  PointF startLocal_;
  double startScroll_ = 0;
  PointF startStage_;
};

}  // namespace tessaland
