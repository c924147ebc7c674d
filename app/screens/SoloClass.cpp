/*
 * Builds the set-up screen's nodes once, in the constructor, and hands them out through getters;
 * it holds no game logic. Each seat's nodes are named from its colour, and SoloView cuts the
 * colour back out of the tick box's name to find the seat, so the names must keep the form colour,
 * underscore, part.
 */
#include "app/screens/SoloClass.h"

#include <stdexcept>

#include "app/screens/MenuArt.h"
#include "app/screens/RobotLevelControl.h"
#include "app/shell/Game.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/TextInput.h"
#include "core/session/commands/PlayerRecord.h"

namespace tessaland {

namespace {

using Kind = MenuArt::ButtonKind;

constexpr double SEAT_W = 220;
constexpr double SEAT_H = 264;
constexpr double SEAT_GAP = 12;
constexpr double SEATS_TOP = 190;
// The name plate of the seat pictures.
constexpr RectF NAME_BOX{22, 208, 176, 42};
constexpr double TICK_SIZE = 64;
// 190 + 264 + 16 = 470: the level controls start 16 below the cards.
constexpr double LEVEL_TOP = SEATS_TOP + SEAT_H + 16;
// A saved game refuses longer names, so the field must not allow them.
constexpr std::size_t NAME_MAX_LENGTH = MAX_NICKNAME_CHARS;

}  // namespace

SoloClass::SoloClass(TextureCache& textures) {
  name = "SoloClass";
  addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  auto panel = MenuArt::picture(textures, "menu_panel", 1220, 730, "panel");
  panel->setPosition(30, 36);
  panel->touchable = false;
  addChild(panel);

  title_ = MenuArt::label("title", MenuArt::textStyle(56, MenuArt::TITLE_INK, true, HAlign::Center), 140, 76, 1000,
                          72);
  addChild(title_);

  // Centres the row: five cards and four gaps take 5 * 220 + 4 * 12 = 1148, and half of what the
  // stage has left goes on each side. Neighbouring seats start 232 apart.
  const double left = (Game::STAGE_WIDTH - (5 * SEAT_W + 4 * SEAT_GAP)) / 2;
  for (std::size_t i = 0; i < COLOURS.size(); ++i) {
    Seat& s = seats_[i];
    s.colour = COLOURS[i];
    const double x = left + static_cast<double>(i) * (SEAT_W + SEAT_GAP);

    s.avatar = std::make_shared<Container>(s.colour + "_avatar");
    s.avatar->setPosition(x, SEATS_TOP);
    s.avatar->addChild(MenuArt::picture(textures, "seat_avatar_" + s.colour, SEAT_W, SEAT_H, "picture"));
    s.nameField = std::make_shared<TextInput>(NAME_BOX.width, NAME_BOX.height,
                                              MenuArt::textStyle(24, MenuArt::INK, true), false, s.colour + "_txt");
    // The plate painted on the card is the field's frame.
    s.nameField->background().fill = Color{0, 0, 0, 0};
    s.nameField->background().outlineWidth = 0;
    s.nameField->setMaxLength(NAME_MAX_LENGTH);
    // Relative to the card, as the field is its child: 22 from the left and 176 wide leaves 22 on
    // the right of 220.
    s.nameField->setPosition(NAME_BOX.x, NAME_BOX.y);
    s.avatar->addChild(s.nameField);
    addChild(s.avatar);

    s.select = Checkbox::fromTextures(textures, s.colour + "_select", "checkbox_unchecked", "checkbox_checked");
    s.select->setScale(TICK_SIZE / 72);
    // The box starts at x + 166 and is 64 wide, so it juts 10 past the card's right edge, 2 short
    // of the next card.
    s.select->setPosition(x + SEAT_W - TICK_SIZE + 10, SEATS_TOP - 12);
    addChild(s.select);

    // Seat 0 keeps a null robots pointer, so code that walks the seats must test it first.
    if (i > 0) {
      s.robots = std::make_shared<RobotLevelControl>(textures, s.colour + "_robots");
      s.robots->setScale(SEAT_W / RobotLevelControl::WIDTH);
      s.robots->setPosition(x, LEVEL_TOP);
      addChild(s.robots);
    }
  }

  restore_ = MenuArt::button(textures, Kind::Wide, "restore_btn", Game::STAGE_WIDTH / 2.0 - 20 - 384, 586, 0.8);
  start_ = MenuArt::button(textures, Kind::Wide, "start_btn", Game::STAGE_WIDTH / 2.0 + 20, 586, 0.8);
  back_ = MenuArt::button(textures, Kind::Back, "back_btn", 60, 640, 0.9);
  addChild(restore_);
  addChild(start_);
  addChild(back_);
}

const SoloClass::Seat& SoloClass::seat(const std::string& colour) const {
  for (const Seat& s : seats_) {
    if (s.colour == colour) return s;
  }
  throw std::out_of_range("no seat of colour " + colour);
}

}  // namespace tessaland
