/*
 * Builds the fixed layout of the lost-password form once, in the constructor: the board first,
 * then the widgets that lie on it. Texts, except for the names, and press handlers are left to
 * LostpassView, which reaches the widgets through the accessors.
 */
#include "app/online/LostpassClass.h"

#include "app/online/AccountArt.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace {

using Kind = MenuArt::ButtonKind;

constexpr double BOARD_X = 220, BOARD_Y = 80, BOARD_W = 840, BOARD_H = 600;
// Centres the icon, gap and field as one group: the group starts at half the space left over, and
// the field begins an icon and a gap further right, which adds half of both to a plainly centred
// field.
constexpr double FIELD_X =
    (Game::STAGE_WIDTH - AccountArt::FIELD_WIDTH + AccountArt::ICON_SIZE + AccountArt::ICON_GAP) / 2;

}  // namespace

LostpassClass::LostpassClass(TextureCache& textures) {
  name = "LostpassClass";
  AccountArt::addBoard(*this, textures, BOARD_X, BOARD_Y, BOARD_W, BOARD_H);
  title_ = AccountArt::title(BOARD_X, BOARD_Y, BOARD_W);
  addChild(title_);
  email_ = AccountArt::field(textures, "email", "icon_mail", FIELD_X, 250, false);
  addChild(email_);
  send_ = MenuArt::button(textures, Kind::Wide, "send_btn", (Game::STAGE_WIDTH - 480) / 2.0, 370);
  addChild(send_);
  // Room for two lines: the longer answers wrap.
  error_ = MenuArt::label("error", MenuArt::textStyle(30, AccountArt::ERROR_INK, true, HAlign::Center),
                          BOARD_X + 90, 500, BOARD_W - 180, 84);
  error_->setWrap(true);
  error_->touchable = false;
  addChild(error_);
  back_ = MenuArt::button(textures, Kind::Back, "back_btn", 36, 644);
  addChild(back_);
}

// The stored node is the whole field with its icon; the text input is looked up inside it.
TextInput& LostpassClass::emailInput() const { return AccountArt::input(*email_); }

}  // namespace tessaland
