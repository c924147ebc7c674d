#pragma once
// The bug report form: a text area for what went wrong, a send button and a
// close button, laid out at the menu art's design size and stretched to the
// screen like it. It lives on the overlay layer, above the table. Sending
// hands the text on and closes the form; the text area keeps the text, so a
// second report can start from the first.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/display/Node.h"

namespace tessaland {

class App;
class Button;
class Label;
class TextInput;

class BugPanel : public Container {
 public:
  static constexpr double WIDTH = 1280;
  static constexpr double HEIGHT = 800;
  static constexpr double VEIL_ALPHA = 0.7;
  static constexpr const char* TITLE = "Report a bug";
  static constexpr const char* SEND_LABEL = "SEND";
  static constexpr const char* TEXT_AREA = "bugText";
  static constexpr const char* SEND_BUTTON = "sendButton";
  static constexpr const char* CLOSE_BUTTON = "closeButton";
  // Longer texts are cut to this many characters and ELLIPSIS.
  static constexpr std::size_t MAX_TEXT_CHARS = 200;
  static constexpr const char* ELLIPSIS = "..";

  // onClose runs when the close button is released and after a send;
  // onSend gets the text to report.
  BugPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend);

  std::string typeName() const override { return "BugPanel"; }

  // Shown stretched to the screen's present size, with the text area focused.
  void show();
  void hide();
  bool shown() const { return visible; }
  // Stretched to the screen's present size, as the menu art is.
  void fitToScreen();

  // The send button's work: nothing for an empty text; otherwise onSend with
  // the text (cut), then onClose.
  void send();
  // text, or its first MAX_TEXT_CHARS characters and ELLIPSIS when longer.
  static std::string cutText(const std::string& text);

  TextInput& textArea() const { return *text_; }
  Button& sendButton() const { return *send_; }
  Button& closeButton() const { return *close_; }

 private:
  std::function<void()> onClose_;
  std::function<void(const std::string&)> onSend_;
  std::shared_ptr<TextInput> text_;
  std::shared_ptr<Button> send_;
  std::shared_ptr<Button> close_;
};

}  // namespace tessaland
