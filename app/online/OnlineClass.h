#pragma once
// The login screen's art: the board with its title, the start set (Google,
// Apple, Login / Register, guest), the login form the art's frame 10 shows
// (the name and password fields, Login, Register and the lost-password link),
// back, the version, and the logging-in overlay over everything.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class TextInput;
class TextureCache;

class OnlineClass final : public Node {
 public:
  static constexpr int START_FRAME = 1;
  static constexpr int FORM_FRAME = 10;

  explicit OnlineClass(TextureCache& textures);
  std::string typeName() const override { return "OnlineClass"; }

  // 1: the start set; 10: the login form.
  void gotoAndStop(int frame);
  int currentFrame() const { return frame_; }
  // Moves the start set's shown buttons up under the logo, one under the other.
  void closeUpStartButtons();

  Label& title() const { return *title_; }
  Button& google_btn() const { return *google_; }
  Button& apple_btn() const { return *apple_; }
  Button& login_register_btn() const { return *loginRegister_; }
  Button& guest_btn() const { return *guest_; }
  Button& back_btn() const { return *back_; }
  Node& logging_in_mc() const { return *loggingIn_; }
  Label& msg_txt() const { return *message_; }
  Node& username_mc() const { return *username_; }
  Node& password_mc() const { return *password_; }
  TextInput& usernameInput() const;
  TextInput& passwordInput() const;
  Button& login_btn() const { return *login_; }
  Button& register_btn() const { return *register_; }
  Button& lost() const { return *lost_; }
  Label& version_txt() const { return *version_; }
  // The wheel of the overlay, turned by the screen while it shows.
  Node& wheel() const { return *wheel_; }

 private:
  int frame_ = START_FRAME;
  std::shared_ptr<Node> startSet_, form_;
  std::shared_ptr<Label> title_, message_, version_;
  std::shared_ptr<Button> google_, apple_, loginRegister_, guest_, back_;
  std::shared_ptr<Node> username_, password_;
  std::shared_ptr<Button> login_, register_, lost_;
  std::shared_ptr<Node> loggingIn_, wheel_;
};

}  // namespace tessaland
