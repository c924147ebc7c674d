#include "widgets/Label.h"

#include <algorithm>

namespace tessaland {

Label::Label(std::string text, TextStyle style, double boxWidth, double boxHeight, std::string nodeName)
    : text_(std::make_shared<Text>(std::move(text), style)), boxW_(boxWidth), boxH_(boxHeight) {
  name = std::move(nodeName);
  // The label is what a touch hits, not its inner text.
  text_->touchable = false;
  addChild(text_);
  layout();
}

void Label::setText(std::string text) {
  text_->setText(std::move(text));
  layout();
}

void Label::setStyle(const TextStyle& style) {
  text_->setStyle(style);
  layout();
}

void Label::setBox(double w, double h) {
  boxW_ = w;
  boxH_ = h;
  layout();
}

void Label::setVAlign(VAlign v) {
  valign_ = v;
  layout();
}

void Label::setWrap(bool wrap) {
  wrap_ = wrap;
  layout();
}

void Label::setShrinkToFit(bool shrink) {
  shrink_ = shrink;
  layout();
}

std::optional<RectF> Label::contentBounds() const {
  if (boxW_ <= 0 || boxH_ <= 0) return std::nullopt;
  return RectF{0, 0, boxW_, boxH_};
}

void Label::layout() {
  text_->setWrapWidth(wrap_ && boxW_ > 0 ? boxW_ : 0);
  const double w = text_->width();
  const double h = text_->height();
  double k = 1;
  if (shrink_ && boxW_ > 0 && w > boxW_) k = boxW_ / w;
  if (shrink_ && boxH_ > 0 && h * k > boxH_) k = std::min(k, boxH_ / h);
  text_->setScale(k);
  double x = 0;
  if (boxW_ > 0) {
    switch (text_->style().align) {
      case HAlign::Left:
        break;
      case HAlign::Center:
        x = (boxW_ - w * k) / 2;
        break;
      case HAlign::Right:
        x = boxW_ - w * k;
        break;
    }
  }
  double y = 0;
  if (boxH_ > 0) {
    switch (valign_) {
      case VAlign::Top:
        break;
      case VAlign::Middle:
        y = (boxH_ - h * k) / 2;
        break;
      case VAlign::Bottom:
        y = boxH_ - h * k;
        break;
    }
  }
  text_->setPosition(x, y);
}

}  // namespace tessaland
