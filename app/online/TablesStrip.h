#pragma once
// The table list's rows side by side in one strip that the player drags
// sideways with a finger (or moves with the wheel). A touch that begins on
// a button is the button's and does not drag.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class TablesStrip final : public Node {
 public:
  TablesStrip(double viewWidth, double viewHeight, std::string nodeName = {});
  std::string typeName() const override { return "TablesStrip"; }

  Container& content() { return *content_; }
  double scrollX() const { return scrollX_; }
  // Clamped to [0, maxScrollX()].
  void setScrollX(double x);
  double maxScrollX() const;

  // Stage pixels a finger moves before the strip takes the touch.
  double dragThreshold = 8;
  double wheelStep = 60;

  std::optional<RectF> contentBounds() const override { return RectF{0, 0, viewW_, viewH_}; }
  void handleTouch(TouchEvent& e) override;
  bool handleWheel(WheelEvent& e) override;

 private:
  bool onButton(const Node* target) const;

  std::shared_ptr<Container> content_;
  double viewW_;
  double viewH_;
  double scrollX_ = 0;
  int touchId_ = -1;
  bool dragging_ = false;
  double startScroll_ = 0;
  PointF startLocal_;
  PointF startStage_;
};

}  // namespace tessaland
