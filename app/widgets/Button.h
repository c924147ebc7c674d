#pragma once
// A push button made of up to three state pictures (up, over, down) and a
// label centred on them. It fires onPress when a touch that began on it ends
// on it; a disabled button shows at half opacity and fires nothing.

#include <functional>
#include <memory>
#include <string>

#include "app/display/Node.h"
#include "app/display/TextureCache.h"
#include "app/widgets/Label.h"

namespace tessaland {

enum class ButtonState { Up, Over, Down };

class Button : public Node {
 public:
  static constexpr double DISABLED_ALPHA = 0.5;
  // How far a button without a down picture shrinks while pressed.
  static constexpr double PRESSED_SCALE = 0.95;
  // Share of the width kept free on each side of the label.
  static constexpr double LABEL_MARGIN = 0.08;

  // `down` and `over` may be null: the up picture stands in (pressed, it shrinks a little).
  explicit Button(std::shared_ptr<Node> up, std::shared_ptr<Node> down = nullptr,
                  std::shared_ptr<Node> over = nullptr, std::string nodeName = {});
  // A button of pictures from the cache; empty names mean no such picture.
  static std::shared_ptr<Button> fromTextures(TextureCache& cache, const std::string& up,
                                              const std::string& down = {}, const std::string& over = {},
                                              std::string nodeName = {});

  std::string typeName() const override { return "Button"; }

  void setButtonLabel(const std::string& text);
  const std::string& label() const { return label_->text(); }
  void setLabelStyle(const TextStyle& style);
  Label& labelNode() { return *label_; }

  bool enabled() const { return enabled_; }
  // Also sets the opacity: 1, or DISABLED_ALPHA.
  void setEnabled(bool enabled);
  ButtonState state() const { return state_; }

  // The up picture's size.
  double width() const { return size_.width; }
  double height() const { return size_.height; }

  std::function<void()> onPress;
  // Every button's touch-down, app-wide (the click of the menu buttons).
  static void setDownHook(std::function<void(Button&)> hook);

  void handleTouch(TouchEvent& e) override;
  void handleHover(bool over) override;
  std::optional<std::string> dumpText() const override;

 private:
  void show(ButtonState state);
  bool inside(PointF stagePoint) const;

  std::shared_ptr<Container> content_;
  std::shared_ptr<Node> up_;
  std::shared_ptr<Node> down_;
  std::shared_ptr<Node> over_;
  std::shared_ptr<Label> label_;
  RectF size_;
  ButtonState state_ = ButtonState::Up;
  bool enabled_ = true;
  bool hovered_ = false;
  int pressedBy_ = -1;
};

}  // namespace tessaland
