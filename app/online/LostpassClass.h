#pragma once
// The lost-password screen's art: the board with its title, the e-mail
// field, SEND, the message line and back.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class TextInput;
class TextureCache;

class LostpassClass final : public Node {
 public:
  explicit LostpassClass(TextureCache& textures);
  std::string typeName() const override { return "LostpassClass"; }

  Label& title() const { return *title_; }
  Node& email() const { return *email_; }
  TextInput& emailInput() const;
  Button& send_btn() const { return *send_; }
  Label& error() const { return *error_; }
  Button& back_btn() const { return *back_; }

 private:
  std::shared_ptr<Label> title_, error_;
  std::shared_ptr<Node> email_;
  std::shared_ptr<Button> send_, back_;
};

}  // namespace tessaland
