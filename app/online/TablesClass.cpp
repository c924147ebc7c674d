/*
 * Stacks the table list's screen from back to front: background, scrolling strip, text lines, then
 * the back button. The strip starts empty and is filled through strip() by the owner, which also
 * sets the texts.
 */
#include "app/online/TablesClass.h"

#include "app/online/TableRow.h"
#include "app/widgets/ScrollContainer.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"

namespace tessaland {

TablesClass::TablesClass(TextureCache& textures) {
  name = "TablesClass";
  addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  title_ = MenuArt::label("title_txt", MenuArt::textStyle(56, MenuArt::TITLE_INK, true, HAlign::Center), 140, 28,
                          1000, 70);
  error_ = MenuArt::label("error_txt", MenuArt::textStyle(26, Color::rgb(0xA01808), true, HAlign::Center), 140, 100,
                          1000, 60);
  empty_ = MenuArt::label("empty_txt", MenuArt::textStyle(32, MenuArt::INK, true, HAlign::Center), 140, 360, 1000,
                          80);
  // Sideways; a touch that begins on a row's button is the button's.
  strip_ = std::make_shared<ScrollContainer>(Game::STAGE_WIDTH - 60, TableRow::HEIGHT + 10, "tables_strip",
                                             ScrollAxis::Horizontal);
  strip_->wheelStep = 60;
  strip_->buttonsKeepTouch = true;
  strip_->setPosition(30, 168);
  addChild(strip_);
  // Added after the strip because the empty note lies within its area; being untouchable, the
  // labels do not block drags there.
  for (const auto& l : {title_, error_, empty_}) {
    l->touchable = false;
    addChild(l);
  }
  back_ = MenuArt::button(textures, MenuArt::ButtonKind::Back, "back_btn", 36, Game::STAGE_HEIGHT - 120 - 16, 0.9);
  addChild(back_);
}

}  // namespace tessaland
