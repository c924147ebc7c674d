#include "app/table/PointsIcon.h"

#include <algorithm>
#include <memory>

#include "app/display/Image.h"
#include "app/display/Text.h"

namespace tessaland {

namespace {

// The ink of the game's pictures, for the number's shadow.
constexpr Color SHADOW{74, 52, 32, 200};
// Shadow offset at full size, in the number's units.
constexpr double SHADOW_DROP = 5;
// The type's box sits a little low for figures, which have no descenders.
constexpr double RAISE_SHARE = 0.04;

}  // namespace

PointsIcon::PointsIcon(TextureCache& textures, int value) : value_(value) {
  name = NAME;
  touchable = false;
  auto badge = std::make_shared<Image>(textures.get(PICTURE), "badge");
  size_ = std::max(badge->width, badge->height);
  addChild(badge);

  // Appended rather than "+" + to_string(value): GCC 12 warns falsely
  // (-Wrestrict) on that prepend once inlined.
  std::string caption(1, '+');
  caption += std::to_string(value);
  TextStyle style;
  style.size = FONT_SIZE;
  style.bold = true;
  style.color = Color{255, 255, 255, 255};
  style.align = HAlign::Center;
  TextStyle shadowStyle = style;
  shadowStyle.color = SHADOW;
  auto shadow = std::make_shared<Text>(caption, shadowStyle, "shadow");
  auto label = std::make_shared<Text>(caption, style, "points");
  const double k = std::min(1.0, size_ * TEXT_ROOM / std::max(1.0, label->width()));
  const double x = (size_ - label->width() * k) / 2;
  const double y = (size_ - label->height() * k) / 2 - size_ * RAISE_SHARE;
  for (Text* t : {shadow.get(), label.get()}) t->setScale(k);
  label->setPosition(x, y);
  shadow->setPosition(x + SHADOW_DROP * 0.4 * k, y + SHADOW_DROP * k);
  label_ = label.get();
  addChild(shadow);
  addChild(label);
  setPivot(size_ / 2, size_ / 2);
}

const std::string& PointsIcon::text() const { return label_->text(); }

}  // namespace tessaland
