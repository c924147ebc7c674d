/*
 * Follows one touch from press to release and turns it into a call of onPress. The touch that
 * pressed the button is kept in pressedBy_, and moves and releases of other touches leave the look
 * alone. Every change of look goes through show(), which picks the visible picture and scales the
 * content. After the button has dealt with an event, it passes it on to Node.
 */
#include "app/widgets/Button.h"

#include "app/display/Image.h"

namespace tessaland {

namespace {

// A static inside the function is built at the first call, so the hook exists however early it is
// set. Until then it is empty, which is why handleTouch tests it before calling.
std::function<void(Button&)>& downHook() {
  static std::function<void(Button&)> hook;
  return hook;
}

}  // namespace

void Button::setDownHook(std::function<void(Button&)> hook) { downHook() = std::move(hook); }

Button::Button(std::shared_ptr<Node> up, std::shared_ptr<Node> down, std::shared_ptr<Node> over,
               std::string nodeName)
    : content_(std::make_shared<Container>()),
      up_(up ? std::move(up) : std::make_shared<Container>()),
      down_(std::move(down)),
      over_(std::move(over)) {
  name = std::move(nodeName);
  // Taken in the button's own coordinates, with the up picture's position and scale counted in. It
  // is measured once, here, and serves both the layout and the hit test in inside().
  size_ = up_->localTransform().mapRect(up_->bounds(up_.get()));
  // Pressing without a down picture shrinks about the centre.
  content_->setPivot(size_.x + size_.width / 2, size_.y + size_.height / 2);
  // Position equals pivot, so scale 1 moves nothing. A picture 200 wide at x 0 has its pivot at
  // 100, and at 0.95 it spans 5 to 195.
  content_->setPosition(content_->pivotX, content_->pivotY);
  addChild(content_);
  content_->addChild(up_);
  if (over_) content_->addChild(over_);
  if (down_) content_->addChild(down_);
  TextStyle style;
  style.align = HAlign::Center;
  style.bold = true;
  // A picture 50 high gives letters of size 20; one without height falls back to 24.
  style.size = size_.height > 0 ? size_.height * 0.4 : 24;
  // A margin keeps a shrunk label off the picture's rim.
  const double margin = size_.width * LABEL_MARGIN;
  label_ = std::make_shared<Label>(std::string{}, style, size_.width - 2 * margin, size_.height);
  label_->setPosition(size_.x + margin, size_.y);
  label_->setShrinkToFit(true);
  label_->touchable = false;
  content_->addChild(label_);
  show(ButtonState::Up);
}

std::shared_ptr<Button> Button::fromTextures(TextureCache& cache, const std::string& up, const std::string& down,
                                             const std::string& over, std::string nodeName) {
  const auto picture = [&](const std::string& n) -> std::shared_ptr<Node> {
    if (n.empty()) return nullptr;
    return std::make_shared<Image>(cache.get(n), n);
  };
  return std::make_shared<Button>(picture(up), picture(down), picture(over), std::move(nodeName));
}

void Button::setButtonLabel(const std::string& text) { label_->setText(text); }

void Button::setLabelStyle(const TextStyle& style) { label_->setStyle(style); }

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  alpha = enabled ? 1 : DISABLED_ALPHA;
  if (!enabled) {
    pressedBy_ = -1;
    show(ButtonState::Up);
  }
}

void Button::show(ButtonState state) {
  state_ = state;
  // Up is the fallback: a state whose picture is missing keeps showing it.
  const Node* shown = up_.get();
  if (state == ButtonState::Down && down_) shown = down_.get();
  if (state == ButtonState::Over && over_) shown = over_.get();
  up_->visible = shown == up_.get();
  if (down_) down_->visible = shown == down_.get();
  if (over_) over_->visible = shown == over_.get();
  content_->setScale(state == ButtonState::Down && !down_ ? PRESSED_SCALE : 1);
}

bool Button::inside(PointF stagePoint) const {
  const PointF local = globalToLocal(stagePoint);
  return size_.contains(local);
}

void Button::handleTouch(TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      // A second finger is ignored while the first still holds the button.
      if (enabled_ && pressedBy_ < 0) {
        pressedBy_ = e.touchId;
        show(ButtonState::Down);
        if (const auto hook = downHook()) hook(*this);
      }
      break;
    case TouchPhase::Moved:
      // Sliding off lifts the look but keeps pressedBy_, so sliding back in presses the button
      // again.
      if (e.touchId == pressedBy_) show(inside(e.stage) ? ButtonState::Down : ButtonState::Up);
      break;
    case TouchPhase::Ended:
      if (e.touchId == pressedBy_) {
        pressedBy_ = -1;
        // Decided here, before show() and onPress run. A cancelled touch, or one that ends
        // outside, restores the look and fires nothing.
        const bool fire = enabled_ && !e.cancelled && inside(e.stage);
        show(hovered_ ? ButtonState::Over : ButtonState::Up);
        if (fire && onPress) {
          // The handler runs from a copy, so it may replace or clear onPress while it is running.
          const auto press = onPress;
          press();
        }
      }
      break;
  }
  Node::handleTouch(e);
}

void Button::handleHover(bool over) {
  hovered_ = over;
  // The hover is noted even during a press, so that the release can return to the right picture.
  if (pressedBy_ < 0 && enabled_) show(over ? ButtonState::Over : ButtonState::Up);
  Node::handleHover(over);
}

std::optional<std::string> Button::dumpText() const {
  if (label_->text().empty()) return std::nullopt;
  return label_->text();
}

}  // namespace tessaland
