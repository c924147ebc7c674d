/*
 * Builds the login screen's art with both of its states in place at once: the start buttons and
 * the login form, each in its own container. gotoAndStop switches between them by visibility,
 * while the board, title, back button and version line stay in both. A cover with a message and a
 * wheel is added last, to lie above the rest. LoginLobbyView sets the texts and handlers and
 * decides which sign-in buttons are offered.
 */
#include "app/online/OnlineClass.h"

#include "app/display/Rect.h"
#include "app/online/AccountArt.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace {

using Kind = MenuArt::ButtonKind;

constexpr double BOARD_X = 220, BOARD_Y = 40, BOARD_W = 840, BOARD_H = 640;
constexpr double WIDE_X = (Game::STAGE_WIDTH - 480) / 2.0;
// The form's fields, with their badges, centred on the board.
constexpr double FIELD_X =
    (Game::STAGE_WIDTH - AccountArt::FIELD_WIDTH + AccountArt::ICON_SIZE + AccountArt::ICON_GAP) / 2;
constexpr double OVERLAY_ALPHA = 0.55;
// The top of the button column, shared by the constructor and closeUpStartButtons so that both
// start from the same place.
constexpr double START_BUTTONS_Y = 390;
constexpr double WHEEL_SIZE = 128;

}  // namespace

OnlineClass::OnlineClass(TextureCache& textures) {
  name = "OnlineClass";
  AccountArt::addBoard(*this, textures, BOARD_X, BOARD_Y, BOARD_W, BOARD_H);
  title_ = AccountArt::title(BOARD_X, BOARD_Y, BOARD_W);
  addChild(title_);

  startSet_ = std::make_shared<Container>("startSet");
  auto logo = MenuArt::picture(textures, "logo", "logo");
  logo->setScale(0.5);
  // The logo is drawn at half size, so half its width is used to centre it.
  logo->setPosition((Game::STAGE_WIDTH - logo->width * 0.5) / 2, 200);
  logo->touchable = false;
  startSet_->addChild(logo);
  google_ = MenuArt::button(textures, Kind::Wide, "google_btn", WIDE_X, START_BUTTONS_Y);
  loginRegister_ = MenuArt::button(textures, Kind::Wide, "login_register_btn", WIDE_X, START_BUTTONS_Y + 130);
  // Apple and guest get the same place, 650, so they would overlap if both showed;
  // closeUpStartButtons gives each visible button a place of its own.
  apple_ = MenuArt::button(textures, Kind::Wide, "apple_btn", WIDE_X, START_BUTTONS_Y + 260);
  guest_ = MenuArt::button(textures, Kind::Wide, "guest_btn", WIDE_X, START_BUTTONS_Y + 260);
  for (const auto& b : {google_, loginRegister_, apple_, guest_}) startSet_->addChild(b);
  addChild(startSet_);

  form_ = std::make_shared<Container>("form");
  username_ = AccountArt::field(textures, "username_mc", "icon_user", FIELD_X, 190, false);
  password_ = AccountArt::field(textures, "password_mc", "icon_key", FIELD_X, 296, true);
  login_ = MenuArt::button(textures, Kind::Wide, "login_btn", WIDE_X, 410);
  register_ = MenuArt::button(textures, Kind::Small, "register_btn", Game::STAGE_WIDTH / 2.0 - 260 - 10, 548);
  lost_ = AccountArt::link("lost", Game::STAGE_WIDTH / 2.0 + 10, 556, 300, 74);
  // The element type is spelled out because the list mixes pointers to different widget classes,
  // from which a bare braced list could not deduce one type.
  for (const auto& n : std::initializer_list<std::shared_ptr<Node>>{username_, password_, login_, register_, lost_}) {
    form_->addChild(n);
  }
  addChild(form_);

  back_ = MenuArt::button(textures, Kind::Back, "back_btn", 36, 644);
  addChild(back_);
  version_ = MenuArt::label("version_txt", MenuArt::textStyle(20, MenuArt::INK, true, HAlign::Right),
                            Game::STAGE_WIDTH - 330, Game::STAGE_HEIGHT - 36, 300, 28);
  version_->touchable = false;
  addChild(version_);

  // Over everything, and it takes every touch while it shows.
  loggingIn_ = std::make_shared<Container>("logging_in_mc");
  // The opacity becomes a byte by cutting off the fraction: 255 * 0.55 is 140.25, stored as 140.
  loggingIn_->addChild(std::make_shared<Rect>(Game::STAGE_WIDTH, Game::STAGE_HEIGHT,
                                              Color{0, 0, 0, static_cast<std::uint8_t>(255 * OVERLAY_ALPHA)},
                                              "cover"));
  auto board = MenuArt::picture(textures, "menu_panel", 620, 300, "board");
  board->setPosition((Game::STAGE_WIDTH - 620) / 2.0, 250);
  loggingIn_->addChild(board);
  // The picture sits in a container whose pivot is the wheel's middle, 64 by 64, so turning the
  // container spins the wheel in place. Position then means the centre: at y 330 the wheel covers
  // 266 to 394, just above the message at 408.
  auto wheel = std::make_shared<Container>("wheel");
  auto wheelPicture = MenuArt::picture(textures, "cart_wheel", WHEEL_SIZE, WHEEL_SIZE, "picture");
  wheel->addChild(wheelPicture);
  wheel->setPivot(WHEEL_SIZE / 2, WHEEL_SIZE / 2);
  wheel->setPosition(Game::STAGE_WIDTH / 2.0, 330);
  wheel_ = wheel;
  loggingIn_->addChild(wheel);
  message_ = MenuArt::label("msg_txt", MenuArt::textStyle(44, MenuArt::TITLE_INK, true, HAlign::Center),
                            (Game::STAGE_WIDTH - 540) / 2.0, 408, 540, 80);
  loggingIn_->addChild(message_);
  addChild(loggingIn_);

  // Without this both sets would be visible together, since neither container is hidden while it
  // is built.
  gotoAndStop(START_FRAME);
}

// Any frame other than FORM_FRAME shows the start buttons, so exactly one of the two sets is
// visible after each call.
void OnlineClass::gotoAndStop(int frame) {
  frame_ = frame;
  const bool form = frame == FORM_FRAME;
  form_->visible = form;
  startSet_->visible = !form;
}

// Stacks the visible start buttons from the top without gaps, 130 apart. With Google hidden, login
// moves to 390, Apple to 520 and guest to 650. Call it after the buttons' visibility is set, and
// again when that changes; hidden ones keep their old position.
void OnlineClass::closeUpStartButtons() {
  double y = START_BUTTONS_Y;
  for (Button* b : {google_.get(), loginRegister_.get(), apple_.get(), guest_.get()}) {
    if (!b->visible) continue;
    b->y = y;
    y += 130;
  }
}

// The stored nodes are whole fields with icons; both accessors reach the text input inside.
TextInput& OnlineClass::usernameInput() const { return AccountArt::input(*username_); }
TextInput& OnlineClass::passwordInput() const { return AccountArt::input(*password_); }

}  // namespace tessaland
