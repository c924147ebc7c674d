/*
 * Slides one container behind a fixed clip rectangle. Dragging, the wheel and a new view size all
 * end in setScroll(), which clamps the offset and writes it negated into the content's position. A
 * drag is measured from where it began, not from one move to the next.
 */
#include "app/widgets/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/Button.h"

namespace tessaland {

ScrollContainer::ScrollContainer(double viewWidth, double viewHeight, std::string nodeName, ScrollAxis axis)
    : content_(std::make_shared<Container>("content")), viewW_(viewWidth), viewH_(viewHeight), axis_(axis) {
  name = std::move(nodeName);
  clipRect = RectF{0, 0, viewW_, viewH_};
  addChild(content_);
}

void ScrollContainer::setViewSize(double w, double h) {
  viewW_ = w;
  viewH_ = h;
  clipRect = RectF{0, 0, viewW_, viewH_};
  // A larger view shortens the range, so the old offset has to be clamped again.
  setScroll(scroll_);
}

double ScrollContainer::maxScroll() const {
  // The content's extent with the scrolling taken out.
  const RectF b = content_->localTransform().mapRect(content_->bounds(content_.get()));
  // Content 500 high, scrolled by 100 in a view of 300, has its bottom at 400, and 400 + 100 - 300
  // gives 200. This holds only while scroll_ matches the content's position, so the two must
  // change together.
  if (axis_ == ScrollAxis::Vertical) return std::max(0.0, b.bottom() + scroll_ - viewH_);
  return std::max(0.0, b.right() + scroll_ - viewW_);
}

void ScrollContainer::setScroll(double offset) {
  scroll_ = std::clamp(offset, 0.0, maxScroll());
  (axis_ == ScrollAxis::Vertical ? content_->y : content_->x) = -scroll_;
}

// Walks up from the touched node, so a picture or label inside a button counts as the button.
bool ScrollContainer::onButton(const Node* target) const {
  for (const Node* n = target; n && n != this; n = n->parent()) {
    if (dynamic_cast<const Button*>(n)) return true;
  }
  return false;
}

void ScrollContainer::handleTouch(TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      if (touchId_ < 0 && !(buttonsKeepTouch && onButton(e.target))) {
        touchId_ = e.touchId;
        dragging_ = false;
        startStage_ = e.stage;
        startLocal_ = e.localTo(*this);
        startScroll_ = scroll_;
      }
      break;
    case TouchPhase::Moved:
      if (e.touchId != touchId_) break;
      // The threshold is in stage pixels, while the scrolling below uses local units, so the
      // content keeps up with the finger when the container is scaled.
      if (!dragging_ && std::abs(along(e.stage) - along(startStage_)) > dragThreshold && maxScroll() > 0) {
        dragging_ = true;
        e.claim();
      }
      if (dragging_) setScroll(startScroll_ - (along(e.localTo(*this)) - along(startLocal_)));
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
  // With nothing to scroll, the wheel event is reported as unhandled.
  if (maxScroll() <= 0) return false;
  setScroll(scroll_ - e.notches * wheelStep);
  return true;
}

}  // namespace tessaland
