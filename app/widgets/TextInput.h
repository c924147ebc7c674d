#pragma once
// A text field, one line or several: takes the keyboard while focused, shows
// a blinking caret, can mask its text (passwords) and cap its length. The
// line scrolls sideways (or the lines upwards) to keep the caret in view.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/display/Color.h"
#include "app/display/FocusableNode.h"
#include "app/display/Rect.h"
#include "app/display/Text.h"

namespace tessaland {

class TextInput : public FocusableNode {
 public:
  // What a password field shows for each character.
  static constexpr const char* MASK = "\u2022";

  TextInput(double width, double height, TextStyle style = {}, bool multiline = false, std::string nodeName = {});

  std::string typeName() const override { return "TextInput"; }

  const std::string& text() const { return text_; }
  // Cut to the length limit; the caret goes to the end. onChange is not called.
  void setText(std::string text);
  bool password() const { return password_; }
  void setPassword(bool on);
  // In characters; 0: no limit.
  std::size_t maxLength() const { return maxLength_; }
  void setMaxLength(std::size_t n);
  bool multiline() const { return multiline_; }
  // Shown, greyed, while the field is empty and not focused.
  void setPlaceholder(std::string text);
  bool editable = true;

  // Byte offset of the caret in text().
  std::size_t caret() const { return caret_; }
  void setCaret(std::size_t byteOffset);

  double width() const { return width_; }
  double height() const { return height_; }
  Rect& background() { return *background_; }

  void focus();
  void blur();
  bool focused() const { return focused_; }

  // After every edit by the user.
  std::function<void(const std::string&)> onChange;
  // Return in a one-line field.
  std::function<void()> onEnter;

  bool keyDown(SDL_Keycode key, Uint16 mod) override;
  void textInput(const std::string& utf8) override;
  void focusChanged(bool focused) override;
  void caretBlink() override;
  void focusTouch(PointF stagePoint) override;

  std::optional<RectF> contentBounds() const override { return RectF{0, 0, width_, height_}; }
  std::optional<std::string> dumpText() const override;

  static constexpr double PADDING = 8;

 protected:
  void removedFromStage() override;

 private:
  void insert(const std::string& utf8);
  void edited();
  void refresh();
  std::string shownText() const;
  std::size_t shownIndex(std::size_t byteOffset) const;
  std::size_t byteOffsetOfShown(std::size_t shownIndex) const;
  void moveVertically(int rows);

  double width_;
  double height_;
  bool multiline_;
  TextStyle style_;
  std::string text_;
  std::string placeholder_;
  std::size_t caret_ = 0;
  std::size_t maxLength_ = 0;
  bool password_ = false;
  bool focused_ = false;
  bool caretOn_ = false;
  double scrollX_ = 0;
  double scrollY_ = 0;

  std::shared_ptr<Rect> background_;
  std::shared_ptr<Container> viewport_;
  std::shared_ptr<Text> shown_;
  std::shared_ptr<Rect> caretRect_;
};

}  // namespace tessaland
