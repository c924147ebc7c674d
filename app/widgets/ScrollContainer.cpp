#include "app/widgets/ScrollContainer.h"

#include <algorithm>
#include <cmath>

namespace tessaland {

ScrollContainer::ScrollContainer(double viewWidth, double viewHeight, std::string nodeName)
    : content_(std::make_shared<Container>("content")), viewW_(viewWidth), viewH_(viewHeight) {
  name = std::move(nodeName);
  clipRect = RectF{0, 0, viewW_, viewH_};
  addChild(content_);
}

void ScrollContainer::setViewSize(double w, double h) {
  viewW_ = w;
  viewH_ = h;
  clipRect = RectF{0, 0, viewW_, viewH_};
  setScrollY(scrollY_);
}

double ScrollContainer::maxScrollY() const {
  // The content's extent with the scrolling taken out.
  const RectF b = content_->bounds(content_.get());
  const double bottom = content_->localTransform().mapRect(b).bottom() + scrollY_;
  return std::max(0.0, bottom - viewH_);
}

void ScrollContainer::setScrollY(double y) {
  scrollY_ = std::clamp(y, 0.0, maxScrollY());
  content_->y = -scrollY_;
}

void ScrollContainer::handleTouch(TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      if (touchId_ < 0) {
        touchId_ = e.touchId;
        dragging_ = false;
        startStage_ = e.stage;
        startLocal_ = e.localTo(*this);
        startScroll_ = scrollY_;
      }
      break;
    case TouchPhase::Moved:
      if (e.touchId != touchId_) break;
      if (!dragging_ && std::abs(e.stage.y - startStage_.y) > dragThreshold && maxScrollY() > 0) {
        dragging_ = true;
        e.claim();
      }
      if (dragging_) setScrollY(startScroll_ - (e.localTo(*this).y - startLocal_.y));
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

bool ScrollContainer::handleWheel(WheelEvent& e) {
  if (Node::handleWheel(e)) return true;
  if (maxScrollY() <= 0) return false;
  setScrollY(scrollY_ - e.notches * wheelStep);
  return true;
}

}  // namespace tessaland
