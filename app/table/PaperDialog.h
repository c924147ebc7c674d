#pragma once
// What the table's paper dialogs on the overlay layer share: a veil over
// the table, the menu's paper panel, a text field drawn as a plain sheet,
// send and close buttons, all laid out at the menu art's design size and
// stretched to the screen like it. The field takes the focus while shown.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/display/Geometry.h"
#include "app/display/Node.h"

namespace tessaland {

class App;
class Button;
class Rect;
class TextInput;
class TextureCache;

class PaperDialog : public Container {
 public:
  static constexpr double WIDTH = 1280;
  static constexpr double HEIGHT = 800;
  static constexpr double VEIL_ALPHA = 0.7;
  static constexpr const char* SEND_LABEL = "SEND";
  // Longer texts are cut to this many characters and ELLIPSIS.
  static constexpr std::size_t MAX_TEXT_CHARS = 200;
  static constexpr const char* ELLIPSIS = "..";

  // Shown stretched to the screen's present size, with the field focused.
  void show();
  void hide();
  bool shown() const { return visible; }
  // Stretched to the screen's present size, as the menu art is.
  void fitToScreen();

  // text, or its first MAX_TEXT_CHARS characters and ELLIPSIS when longer.
  static std::string cutText(const std::string& text);

  Button& sendButton() const { return *send_; }
  Button& closeButton() const { return *close_; }

 protected:
  // Adds the veil and the panel at `panel`.
  PaperDialog(std::string nodeName, App& app, const RectF& panel, std::function<void()> onClose,
              std::function<void(const std::string&)> onSend);

  TextureCache& textures() const { return textures_; }
  // The field at `box`, a plain sheet: the one-line field's picture would
  // stretch out of shape on a tall area.
  void addField(const RectF& box, double textSize, bool multiline, const std::string& nodeName);
  // The paper's writing sheet: the field's and any other text area's.
  static void paintSheet(Rect& sheet);
  // The send button runs send(); the close button runs onClose.
  void addSendButton(const std::string& nodeName, double x, double y);
  void addCloseButton(const std::string& nodeName, double x, double y);

  // The send button's work.
  virtual void send() = 0;
  // Nothing for an empty text; otherwise onSend with the text, cut.
  void deliver(const std::string& text) const;
  void close() const;

  TextInput& field() const { return *field_; }

 private:
  TextureCache& textures_;
  std::function<void()> onClose_;
  std::function<void(const std::string&)> onSend_;
  std::shared_ptr<TextInput> field_;
  std::shared_ptr<Button> send_;
  std::shared_ptr<Button> close_;
};

}  // namespace tessaland
