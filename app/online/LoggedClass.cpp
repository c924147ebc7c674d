/*
 * Builds the lobby's picture once, in the constructor, from back to front: background, panel,
 * labels, buttons and version. It sets only names, places and styles; LoggedLobbyView fills in the
 * texts, the button handlers and the visibility through the accessors.
 */
#include "app/online/LoggedClass.h"

#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"

namespace tessaland {

namespace {

using Kind = MenuArt::ButtonKind;
constexpr double PANEL_X = 190;
// Taking the left margin off twice leaves the same 190 on the right.
constexpr double PANEL_W = Game::STAGE_WIDTH - 2 * PANEL_X;
constexpr double WIDE_X = (Game::STAGE_WIDTH - 480) / 2.0;

}  // namespace

LoggedClass::LoggedClass(TextureCache& textures) {
  name = "LoggedClass";
  addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  auto panel = MenuArt::picture(textures, "menu_panel", PANEL_W, 700, "panel");
  panel->setPosition(PANEL_X, 50);
  panel->touchable = false;
  addChild(panel);

  title_ = MenuArt::label("title_txt", MenuArt::textStyle(60, MenuArt::TITLE_INK, true, HAlign::Center), PANEL_X,
                          92, PANEL_W, 76);
  status_ = MenuArt::label("status_txt", MenuArt::textStyle(36, MenuArt::INK, true, HAlign::Center), PANEL_X, 190,
                           PANEL_W, 48);
  // Starts at 570. The offline mark runs from 500 to 556, which leaves a gap of 14 between them on
  // the row they share with the status line.
  connecting_ = MenuArt::label("connecting_txt", MenuArt::textStyle(34, MenuArt::TITLE_INK, true), 640 - 70, 192,
                               320, 46);
  offline_ = MenuArt::picture(textures, "offline_mark", 56, 56, "offline_mark");
  offline_->setPosition(640 - 140, 186);
  for (const auto& l : {title_, status_, connecting_}) {
    l->touchable = false;
    addChild(l);
  }
  offline_->touchable = false;
  addChild(offline_);

  showRooms_ = MenuArt::button(textures, Kind::Wide, "show_rooms_btn", WIDE_X, 300);
  createRoom_ = MenuArt::button(textures, Kind::Wide, "create_room_btn", WIDE_X, 430);
  logout_ = MenuArt::button(textures, Kind::Small, "logout_btn", (Game::STAGE_WIDTH - 260) / 2.0, 584);
  for (const auto& b : {showRooms_, createRoom_, logout_}) addChild(b);

  // The right-aligned text ends 30 before the stage's right edge (330 - 300) and its box ends 8
  // above the bottom (36 - 28).
  version_ = MenuArt::label("version_txt", MenuArt::textStyle(20, MenuArt::INK, true, HAlign::Right),
                            Game::STAGE_WIDTH - 330, Game::STAGE_HEIGHT - 36, 300, 28);
  version_->touchable = false;
  addChild(version_);
}

}  // namespace tessaland
