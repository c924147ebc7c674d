#pragma once
// The art of the three alerts: a paper panel with a title, a text and its
// buttons (and, on the prompt, one text field). They are laid out in design
// units about their own centre; Game stretches and centres them on the stage
// and attaches what their buttons do. While one shows it takes the keyboard:
// Enter presses OK or Yes, the back key presses No or the OK alert's button.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Image;
class InputRouter;
class Label;
class TextInput;
class TextureCache;

class AlertBox : public Node {
 public:
  static constexpr double PANEL_WIDTH = 720;
  static constexpr double PANEL_HEIGHT = 460;
  static constexpr const char* TITLE_NAME = "title";
  static constexpr const char* TEXT_NAME = "text";

  Label& title() const { return *title_; }
  Label& text() const { return *text_; }
  void setTexts(const std::string& title, const std::string& text);

  // Visible from show until hide. shows() counts the shows, so that a
  // handler can tell whether its callback showed the alert again.
  void show();
  void hide();
  bool showing() const { return visible; }
  unsigned shows() const { return shows_; }

  // Routes the keys to the alert while it shows, in front of everything else.
  void bindKeys(InputRouter& input);

 protected:
  AlertBox(TextureCache& textures, std::string nodeName, double textTop, double textHeight);
  // A button of the alerts' kind, centred on x at the panel's foot.
  std::shared_ptr<Button> addButton(TextureCache& textures, const std::string& nodeName, double centreX);
  // The button that answers Enter, and the one that answers the back key (or none).
  virtual Button* enterButton() const = 0;
  virtual Button* backButton() const = 0;

 private:
  std::shared_ptr<Label> title_;
  std::shared_ptr<Label> text_;
  unsigned shows_ = 0;
};

// The OK alert.
class Alert final : public AlertBox {
 public:
  static constexpr const char* NAME = "Alert";
  static constexpr const char* OK_BUTTON = "ok_btn";

  explicit Alert(TextureCache& textures);
  std::string typeName() const override { return NAME; }
  Button& okButton() const { return *ok_; }

 protected:
  Button* enterButton() const override { return ok_.get(); }
  Button* backButton() const override { return ok_.get(); }

 private:
  std::shared_ptr<Button> ok_;
};

// The Yes/No alert; callback is the one given on its latest show.
class YesNoAlert final : public AlertBox {
 public:
  static constexpr const char* NAME = "YesNoAlert";
  static constexpr const char* YES_BUTTON = "yes_btn";
  static constexpr const char* NO_BUTTON = "no_btn";

  explicit YesNoAlert(TextureCache& textures);
  std::string typeName() const override { return NAME; }
  Button& yesButton() const { return *yes_; }
  Button& noButton() const { return *no_; }

  std::function<void(bool)> callback;

 protected:
  Button* enterButton() const override { return yes_.get(); }
  Button* backButton() const override { return no_.get(); }

 private:
  std::shared_ptr<Button> yes_;
  std::shared_ptr<Button> no_;
};

// The prompt: one text field and OK, no cancel. The field keeps its text
// from one use to the next.
class Prompt final : public AlertBox {
 public:
  static constexpr const char* NAME = "Prompt";
  static constexpr const char* OK_BUTTON = "ok_btn";
  static constexpr const char* INPUT_NAME = "input";
  // The label of its button, the same in every language.
  static constexpr const char* OK_LABEL = "OK";

  explicit Prompt(TextureCache& textures);
  std::string typeName() const override { return NAME; }
  Button& okButton() const { return *ok_; }
  TextInput& input() const { return *input_; }

  std::function<void(const std::string&)> callback;

 protected:
  Button* enterButton() const override { return ok_.get(); }
  // It has no cancel: the back key does nothing while it shows.
  Button* backButton() const override { return nullptr; }

 private:
  std::shared_ptr<Button> ok_;
  std::shared_ptr<TextInput> input_;
};

}  // namespace tessaland
