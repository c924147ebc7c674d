/*
 * Keeps a text placed in its box: each setter stores its change and then runs layout(), which sets
 * the wrapping, finds a scale and positions the text. A label in a group leaves the last two steps
 * to the group, which places all its living members at one scale.
 */
#include "app/widgets/Label.h"

#include <algorithm>

namespace tessaland {

// The labels own the group and the group holds them weakly, so there is no ownership cycle, and
// labels that are gone are skipped.
struct Label::ShrinkGroup {
  std::vector<std::weak_ptr<Label>> members;

  void layOut() const {
    // Starting at 1 means that a group never enlarges. Members needing 1, 0.8 and 0.6 are all
    // drawn at 0.6.
    double k = 1;
    for (const auto& m : members) {
      if (const auto l = m.lock()) k = std::min(k, l->fitScale());
    }
    for (const auto& m : members) {
      if (const auto l = m.lock()) l->place(k);
    }
  }
};

void Label::shrinkAlike(const std::vector<Label*>& labels) {
  auto group = std::make_shared<ShrinkGroup>();
  for (Label* l : labels) {
    l->group_ = group;
    group->members.push_back(std::static_pointer_cast<Label>(l->shared_from_this()));
  }
  group->layOut();
}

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
  // Must come before the scale is worked out, since fitScale() reads the width and height of the
  // wrapped text.
  text_->setWrapWidth(wrap_ && boxW_ > 0 ? boxW_ : 0);
  if (group_) {
    group_->layOut();
  } else {
    place(fitScale());
  }
}

double Label::fitScale() const {
  if (!shrink_) return 1;
  const double w = text_->width();
  const double h = text_->height();
  double k = 1;
  if (boxW_ > 0 && w > boxW_) k = boxW_ / w;
  // The height is tested after the shrinking by width. A text of 300 × 40 in a box of 200 × 20
  // gets 2/3 from its width, is still about 27 high, and so ends at 0.5.
  if (boxH_ > 0 && h * k > boxH_) k = std::min(k, boxH_ / h);
  return k;
}

void Label::place(double k) {
  const double w = text_->width();
  const double h = text_->height();
  text_->setScale(k);
  double x = 0;
  if (boxW_ > 0) {
    switch (text_->style().align) {
      case HAlign::Left:
        break;
      case HAlign::Center:
        // A text wider than the box gets a negative x and sticks out equally on both sides.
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
