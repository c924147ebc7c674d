#pragma once
// The rules screen's art: a title, back, and the scroll container that holds
// the rules of the current language on a page.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class ScrollContainer;
class TextureCache;

class RulesClass final : public Node {
 public:
  // Where the rules show, in design units.
  static constexpr double VIEW_X = 120;
  static constexpr double VIEW_Y = 158;
  static constexpr double VIEW_WIDTH = 1040;
  static constexpr double VIEW_HEIGHT = 574;
  // Design units a wheel notch scrolls.
  static constexpr double WHEEL_STEP = 60;

  explicit RulesClass(TextureCache& textures);
  std::string typeName() const override { return "RulesClass"; }

  Label& title() const { return *title_; }
  Button& back_btn() const { return *back_; }
  // Holds the rules in its content, dragged (or wheeled) from their top
  // down to where their last line meets the view's foot.
  ScrollContainer& scrollcontainer() const { return *scroll_; }

 private:
  std::shared_ptr<Label> title_;
  std::shared_ptr<Button> back_;
  std::shared_ptr<ScrollContainer> scroll_;
};

}  // namespace tessaland
