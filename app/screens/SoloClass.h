#pragma once
// The set-up screen's art: a title, five seats side by side (blue, red,
// green, purple, yellow), each a picture card holding its name field with a
// tick box on its corner and, for the robot seats, a level control under it;
// START, RESUME and back.

#include <array>
#include <memory>
#include <string>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Checkbox;
class Label;
class RobotLevelControl;
class TextInput;
class TextureCache;

class SoloClass final : public Node {
 public:
  // The seat colours in screen order.
  static constexpr std::array<const char*, 5> COLOURS{"blue", "red", "green", "purple", "yellow"};

  struct Seat {
    std::string colour;
    std::shared_ptr<Node> avatar;             // colour + "_avatar"
    std::shared_ptr<TextInput> nameField;     // colour + "_txt", inside the avatar
    std::shared_ptr<Checkbox> select;         // colour + "_select"
    std::shared_ptr<RobotLevelControl> robots;  // colour + "_robots"; none for blue
  };

  explicit SoloClass(TextureCache& textures);
  std::string typeName() const override { return "SoloClass"; }

  Label& title() const { return *title_; }
  Button& start_btn() const { return *start_; }
  Button& restore_btn() const { return *restore_; }
  Button& back_btn() const { return *back_; }
  const std::array<Seat, 5>& seats() const { return seats_; }
  // The seat of a colour; throws std::out_of_range for another name.
  const Seat& seat(const std::string& colour) const;

 private:
  std::shared_ptr<Label> title_;
  std::shared_ptr<Button> start_, restore_, back_;
  std::array<Seat, 5> seats_;
};

}  // namespace tessaland
