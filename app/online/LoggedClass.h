#pragma once
// The lobby's art: the landscape under a wooden panel, the title, the
// status line with the player's nickname (the offline mark and
// "Connecting.." take its place while the line is down), the two ways to
// the tables, logout and the version.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Image;
class Label;
class TextureCache;

class LoggedClass final : public Node {
 public:
  explicit LoggedClass(TextureCache& textures);
  std::string typeName() const override { return "LoggedClass"; }

  Label& title_txt() const { return *title_; }
  Label& status_txt() const { return *status_; }
  Image& offline_mark() const { return *offline_; }
  Label& connecting_txt() const { return *connecting_; }
  Button& show_rooms_btn() const { return *showRooms_; }
  Button& create_room_btn() const { return *createRoom_; }
  Button& logout_btn() const { return *logout_; }
  Label& version_txt() const { return *version_; }

 private:
  std::shared_ptr<Label> title_, status_, connecting_, version_;
  std::shared_ptr<Image> offline_;
  std::shared_ptr<Button> showRooms_, createRoom_, logout_;
};

}  // namespace tessaland
