/*
 * Builds one button per value on a fixed pitch and shows the choice by moving a single plate
 * behind them. Button presses and outside callers both go through choose(), which keeps the plate
 * and the stored index in step.
 */
#include "app/online/OptionSelector.h"

#include <algorithm>

#include "app/display/Rect.h"
#include "app/screens/MenuArt.h"
#include "app/widgets/Button.h"

namespace tessaland {

namespace {

constexpr double OPTION_W = 260 * OptionSelector::OPTION_SCALE;
constexpr double OPTION_H = 90 * OptionSelector::OPTION_SCALE;
constexpr double MARK_PAD = 5;

}  // namespace

OptionSelector::OptionSelector(TextureCache& textures, const std::string& prefix, std::vector<int> values, int chosen)
    : values_(std::move(values)) {
  name = prefix + "_selector";
  // The chosen option stands on a golden plate.
  mark_ = std::make_shared<Rect>(OPTION_W + 2 * MARK_PAD, OPTION_H + 2 * MARK_PAD, Color::rgb(0xF2C230), "chosen");
  mark_->outlineWidth = 3;
  mark_->outline = MenuArt::SHADOW;
  mark_->touchable = false;
  addChild(mark_);
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const int v = values_[i];
    auto b = MenuArt::button(textures, MenuArt::ButtonKind::Small, prefix + "_" + std::to_string(v),
                             static_cast<double>(i) * (OPTION_W + GAP), 0, OPTION_SCALE);
    b->setLabelStyle(MenuArt::textStyle(64, MenuArt::BUTTON_INK, true, HAlign::Center));
    b->setButtonLabel(std::to_string(v));
    b->onPress = [this, v] { choose(v); };
    buttons_.push_back(b);
    addChild(b);
  }
  // An unoffered initial value falls back to the first, so values must hold at least one entry.
  if (!choose(chosen)) choose(values_.front());
}

bool OptionSelector::choose(int value) {
  const auto it = std::find(values_.begin(), values_.end(), value);
  if (it == values_.end()) return false;
  chosen_ = static_cast<std::size_t>(it - values_.begin());
  // The pitch is 109.2 + 10, so index 2 puts the plate at 238.4 - 5 = 233.4.
  mark_->setPosition(static_cast<double>(chosen_) * (OPTION_W + GAP) - MARK_PAD, -MARK_PAD);
  return true;
}

}  // namespace tessaland
