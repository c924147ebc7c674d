/*
 * Builds the intro screen's node tree in the constructor and keeps a pointer to the parts that the
 * view works with later. The play buttons and the language ribbons hang in two containers, so that
 * each group is shown or hidden as one, while the close, share and link buttons stay outside both.
 * No words or handlers are set and neither container is hidden here; that is left to the owner of
 * the art.
 */
#include "app/screens/IntroClass.h"

#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"

namespace tessaland {

namespace {

using Kind = MenuArt::ButtonKind;

constexpr double WIDE_X = (Game::STAGE_WIDTH - 480) / 2.0;
constexpr double LANG_LEFT_X = 190;
// Mirrors the left column: on a stage 1280 wide the 420 wide ribbons cover 190 to 610 and 670 to
// 1090, which leaves 60 between them.
constexpr double LANG_RIGHT_X = Game::STAGE_WIDTH - 190 - 420;
constexpr double LINK_SCALE = 0.5;

}  // namespace

IntroClass::IntroClass(TextureCache& textures) {
  name = "IntroClass";
  addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  auto logo = MenuArt::picture(textures, "logo", "logo");
  logo->setScale(0.7);
  // The width is multiplied by the same 0.7 as the scale, or the logo would be centred by its
  // unscaled size.
  logo->setPosition((Game::STAGE_WIDTH - logo->width * 0.7) / 2, 20);
  logo->touchable = false;
  addChild(logo);

  mainSet_ = std::make_shared<Container>("mainSet");
  online_ = MenuArt::button(textures, Kind::Wide, "online_btn", WIDE_X, 255);
  solo_ = MenuArt::button(textures, Kind::Wide, "solo_btn", WIDE_X, 385);
  pass_ = MenuArt::button(textures, Kind::Wide, "pass_btn", WIDE_X, 515);
  rules_ = MenuArt::button(textures, Kind::Small, "how_to_play", (Game::STAGE_WIDTH - 260) / 2.0, 655);
  back_ = MenuArt::button(textures, Kind::Back, "back_btn", 36, 644);
  for (const auto& b : {online_, solo_, pass_, rules_, back_}) mainSet_->addChild(b);
  addChild(mainSet_);

  languageSet_ = std::make_shared<Container>("languageSet");
  english_ = MenuArt::button(textures, Kind::Language, "english_btn", LANG_LEFT_X, 300);
  german_ = MenuArt::button(textures, Kind::Language, "german_btn", LANG_RIGHT_X, 300);
  french_ = MenuArt::button(textures, Kind::Language, "french_btn", LANG_LEFT_X, 440);
  bulgarian_ = MenuArt::button(textures, Kind::Language, "bulgarian_btn", LANG_RIGHT_X, 440);
  for (const auto& b : {english_, german_, french_, bulgarian_}) languageSet_->addChild(b);
  addChild(languageSet_);

  close_ = MenuArt::button(textures, Kind::Close, "close_btn", Game::STAGE_WIDTH - 110 - 26, 22);
  addChild(close_);
  share_ = MenuArt::button(textures, Kind::Small, "share_btn", 30, 30, LINK_SCALE);
  addChild(share_);

  // The links sit in the bottom right corner, the web page rightmost.
  const double linkW = 260 * LINK_SCALE;
  // At half scale a button is 130 × 45, so on a 1280 × 800 stage the row lies at y 709 with its
  // buttons at x 1120, 980 and 840, 10 apart.
  const double linkY = Game::STAGE_HEIGHT - 90 * LINK_SCALE - 46;
  web_ = MenuArt::button(textures, Kind::Small, "web_btn", Game::STAGE_WIDTH - 30 - linkW, linkY, LINK_SCALE);
  fb_ = MenuArt::button(textures, Kind::Small, "fb_btn", Game::STAGE_WIDTH - 40 - 2 * linkW, linkY, LINK_SCALE);
  tw_ = MenuArt::button(textures, Kind::Small, "tw_btn", Game::STAGE_WIDTH - 50 - 3 * linkW, linkY, LINK_SCALE);
  for (const auto& b : {web_, fb_, tw_}) {
    // The marks on these small buttons must still read.
    b->setLabelStyle(MenuArt::textStyle(56, MenuArt::BUTTON_INK, true, HAlign::Center));
    addChild(b);
  }

  version_ = MenuArt::label("version_txt", MenuArt::textStyle(20, MenuArt::INK, true, HAlign::Right),
                            Game::STAGE_WIDTH - 330, Game::STAGE_HEIGHT - 36, 300, 28);
  version_->touchable = false;
  addChild(version_);
}

}  // namespace tessaland
