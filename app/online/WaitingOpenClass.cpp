/*
 * Builds the fixed pieces of the waiting screen and keeps a pointer to those that the view fills
 * in or listens to later. The background is added first so that everything else lies over it.
 */
#include "app/online/WaitingOpenClass.h"

#include "app/online/TableRow.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"

namespace tessaland {

WaitingOpenClass::WaitingOpenClass(TextureCache& textures) {
  name = "WaitingOpenClass";
  addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  title_ = MenuArt::label("title_txt", MenuArt::textStyle(56, MenuArt::TITLE_INK, true, HAlign::Center), 140, 28,
                          1000, 70);
  status_ = MenuArt::label("status_txt", MenuArt::textStyle(28, MenuArt::INK, true, HAlign::Center), 90, 104, 1100,
                           50);
  // The labels are wide, so they are closed to touches to keep them from catching presses.
  for (const auto& l : {title_, status_}) {
    l->touchable = false;
    addChild(l);
  }
  rowHolder_ = std::make_shared<Container>("row_holder");
  // The row sits 160 left of centre to make room for the robot button, whose x is 40 past the
  // row's right edge (160 - 120).
  rowHolder_->setPosition((Game::STAGE_WIDTH - TableRow::WIDTH) / 2 - 160, 170);
  addChild(rowHolder_);
  addRobot_ = MenuArt::button(textures, MenuArt::ButtonKind::Small, "add_robot_btn",
                              (Game::STAGE_WIDTH + TableRow::WIDTH) / 2 - 120, 380);
  back_ = MenuArt::button(textures, MenuArt::ButtonKind::Back, "back_btn", 36, Game::STAGE_HEIGHT - 120 - 16, 0.9);
  addChild(addRobot_);
  addChild(back_);
}

}  // namespace tessaland
