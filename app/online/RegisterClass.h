#pragma once
// The registration screen's art: the board with its title, the fields for
// the name, the e-mail and the password twice (both hidden as typed), the
// terms tick box with its words and the link to the terms, the message
// line, Register and back.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Checkbox;
class Label;
class TextInput;
class TextureCache;

class RegisterClass final : public Node {
 public:
  explicit RegisterClass(TextureCache& textures);
  std::string typeName() const override { return "RegisterClass"; }

  Label& title() const { return *title_; }
  Node& username() const { return *username_; }
  Node& password() const { return *password_; }
  Node& password2() const { return *password2_; }
  Node& email() const { return *email_; }
  TextInput& usernameInput() const;
  TextInput& passwordInput() const;
  TextInput& password2Input() const;
  TextInput& emailInput() const;
  // Frame 1 unticked, frame 2 ticked.
  Checkbox& terms_mc() const { return *termsBox_; }
  Label& terms_txt() const { return *termsText_; }
  Button& terms() const { return *termsLink_; }
  Button& register_btn() const { return *register_; }
  Label& error() const { return *error_; }
  Button& back_btn() const { return *back_; }

 private:
  std::shared_ptr<Label> title_, termsText_, error_;
  std::shared_ptr<Node> username_, password_, password2_, email_;
  std::shared_ptr<Checkbox> termsBox_;
  std::shared_ptr<Button> termsLink_, register_, back_;
};

}  // namespace tessaland
