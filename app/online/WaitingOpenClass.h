#pragma once
// The waiting screen's art: the title, the status line, the table's row,
// "Add Robot" and back.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class TextureCache;

class WaitingOpenClass final : public Node {
 public:
  explicit WaitingOpenClass(TextureCache& textures);
  std::string typeName() const override { return "WaitingOpenClass"; }

  Label& title_txt() const { return *title_; }
  Label& status_txt() const { return *status_; }
  // Where the table's row goes.
  Container& row_holder() const { return *rowHolder_; }
  Button& add_robot_btn() const { return *addRobot_; }
  Button& back_btn() const { return *back_; }

 private:
  std::shared_ptr<Label> title_, status_;
  std::shared_ptr<Container> rowHolder_;
  std::shared_ptr<Button> addRobot_, back_;
};

}  // namespace tessaland
