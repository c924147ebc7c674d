/*
 * Lays out the registration form in two equal columns centred on the stage and keeps a shared
 * pointer to each part that the accessors hand out. The constructor creates every part, so the
 * accessors can dereference without a check. Wording and press handlers are left to the owner,
 * which RegisterView supplies.
 */
#include "app/online/RegisterClass.h"

#include "app/online/AccountArt.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace {

using Kind = MenuArt::ButtonKind;

constexpr double BOARD_X = 70, BOARD_Y = 30, BOARD_W = 1140, BOARD_H = 700;
constexpr double COLUMN = AccountArt::ICON_SIZE + AccountArt::ICON_GAP;
constexpr double SMALL_FIELD = 380;
constexpr double GAP = 70;
// Half the stage width left over by both columns and the gap gives the group's left edge; adding
// COLUMN leaves room for the icon before the field.
constexpr double LEFT_X = (Game::STAGE_WIDTH - (2 * (COLUMN + SMALL_FIELD) + GAP)) / 2 + COLUMN;
constexpr double RIGHT_X = LEFT_X + SMALL_FIELD + GAP + COLUMN;
constexpr double TICK_SIZE = 64;

}  // namespace

RegisterClass::RegisterClass(TextureCache& textures) {
  name = "RegisterClass";
  AccountArt::addBoard(*this, textures, BOARD_X, BOARD_Y, BOARD_W, BOARD_H);
  title_ = AccountArt::title(BOARD_X, BOARD_Y, BOARD_W);
  addChild(title_);

  username_ = AccountArt::field(textures, "username", "icon_user", LEFT_X, 180, false, SMALL_FIELD);
  email_ = AccountArt::field(textures, "email", "icon_mail", RIGHT_X, 180, false, SMALL_FIELD);
  password_ = AccountArt::field(textures, "password", "icon_key", LEFT_X, 290, true, SMALL_FIELD);
  password2_ = AccountArt::field(textures, "password2", "icon_key", RIGHT_X, 290, true, SMALL_FIELD);
  for (const auto& f : {username_, email_, password_, password2_}) addChild(f);

  termsBox_ = Checkbox::fromTextures(textures, "terms_mc", "checkbox_unchecked", "checkbox_checked");
  // TICK_SIZE is a double, so this is about 0.89 and not an integer division giving 0.
  termsBox_->setScale(TICK_SIZE / 72);
  termsBox_->setPosition(LEFT_X - COLUMN + 4, 402);
  addChild(termsBox_);
  // The 440 width runs 60 past the field above into the 70 gap, ending 10 before the link starts.
  termsText_ = MenuArt::label("terms_txt", MenuArt::textStyle(32, MenuArt::INK, true), LEFT_X, 402, 440, TICK_SIZE);
  termsText_->touchable = false;
  addChild(termsText_);
  termsLink_ = AccountArt::link("terms", RIGHT_X - COLUMN, 397, SMALL_FIELD + COLUMN, 74);
  addChild(termsLink_);

  // Insets of 120 on both sides keep the centred message in the middle of the board.
  error_ = MenuArt::label("error", MenuArt::textStyle(30, AccountArt::ERROR_INK, true, HAlign::Center),
                          BOARD_X + 120, 486, BOARD_W - 240, 48);
  error_->touchable = false;
  addChild(error_);

  register_ = MenuArt::button(textures, Kind::Wide, "register_btn", (Game::STAGE_WIDTH - 480) / 2.0, 550);
  addChild(register_);
  back_ = MenuArt::button(textures, Kind::Back, "back_btn", BOARD_X + 40, BOARD_Y + BOARD_H - 150, 0.9);
  addChild(back_);
}

// The members hold the whole field node, icon included; these accessors reach the text input
// within it.
TextInput& RegisterClass::usernameInput() const { return AccountArt::input(*username_); }
TextInput& RegisterClass::passwordInput() const { return AccountArt::input(*password_); }
TextInput& RegisterClass::password2Input() const { return AccountArt::input(*password2_); }
TextInput& RegisterClass::emailInput() const { return AccountArt::input(*email_); }

}  // namespace tessaland
