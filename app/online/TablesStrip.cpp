/*
 * Scrolls by shifting one content node left inside a clipped view. Drags and wheel turns both go
 * through setScrollX(), which limits the offset and moves the content.
 */
#include "app/online/TablesStrip.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/Button.h"

namespace tessaland {

TablesStrip::TablesStrip(double viewWidth, double viewHeight, std::string nodeName)
    : content_(std::make_shared<Container>("content")), viewW_(viewWidth), viewH_(viewHeight) {
  name = std::move(nodeName);
  clipRect = RectF{0, 0, viewW_, viewH_};
  addChild(content_);
}

double TablesStrip::maxScrollX() const {
  // The mapped right edge already includes the current shift, so scrollX_ is added back. With
  // content 2000 wide, a view of 1220 and a scroll of 300, the edge is 1700 + 300 and the limit
  // 780.
  const RectF b = content_->bounds(content_.get());
  const double right = content_->localTransform().mapRect(b).right() + scrollX_;
  return std::max(0.0, right - viewW_);
}

void TablesStrip::setScrollX(double x) {
  scrollX_ = std::clamp(x, 0.0, maxScrollX());
  content_->x = -scrollX_;
}

bool TablesStrip::onButton(const Node* target) const {
  // Climbing the parents also catches touches on a button's inner parts.
  for (const Node* n = target; n && n != this; n = n->parent()) {
    if (dynamic_cast<const Button*>(n)) return true;
  }
  return false;
}

void TablesStrip::handleTouch(TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      // Only one finger is followed at a time; -1 means none.
      if (touchId_ < 0 && !onButton(e.target)) {
        touchId_ = e.touchId;
        dragging_ = false;
        startStage_ = e.stage;
        startLocal_ = e.localTo(*this);
        startScroll_ = scrollX_;
      }
      break;
    case TouchPhase::Moved:
      if (e.touchId != touchId_) break;
      if (!dragging_ && std::abs(e.stage.x - startStage_.x) > dragThreshold && maxScrollX() > 0) {
        dragging_ = true;
        e.claim();
      }
      // Measured against the strip, since the content moves during the drag: 30 to the left from
      // scroll 100 gives 130.
      if (dragging_) setScrollX(startScroll_ - (e.localTo(*this).x - startLocal_.x));
      break;
    case TouchPhase::Ended:
      if (e.touchId == touchId_) {
        touchId_ = -1;
        dragging_ = false;
      }
      break;
  }
  Node::handleTouch(e);
}

bool TablesStrip::handleWheel(WheelEvent& e) {
  if (Node::handleWheel(e)) return true;
  // Content that fits leaves the wheel event unhandled.
  if (maxScrollX() <= 0) return false;
  setScrollX(scrollX_ - e.notches * wheelStep);
  return true;
}

}  // namespace tessaland
