#include "app/table/BugPanel.h"

#include <utility>

#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/display/Utf8.h"
#include "app/platform/App.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"
#include "core/text/Texts.h"

namespace tessaland {

namespace {

constexpr RectF PANEL{140, 70, 1000, 660};
constexpr double TITLE_Y = 125;
constexpr double TITLE_SIZE = 50;
constexpr RectF TEXT_AREA_BOX{240, 215, 800, 330};
constexpr Color AREA_FILL = Color::rgb(0xFFFBEE);
constexpr double AREA_OUTLINE = 3;
constexpr double TEXT_SIZE = 32;
constexpr double SEND_Y = 585;
constexpr double CLOSE_X = 1050;
constexpr double CLOSE_Y = 35;

}  // namespace

BugPanel::BugPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend)
    : Container("BugPanel"), onClose_(std::move(onClose)), onSend_(std::move(onSend)) {
  TextureCache& textures = app.textures();
  const Texts& texts = Texts::inst();

  auto veil = std::make_shared<Rect>(WIDTH, HEIGHT, Color{0, 0, 0, 255}, "veil");
  veil->alpha = VEIL_ALPHA;
  addChild(veil);
  auto panel = MenuArt::picture(textures, "menu_panel", PANEL.width, PANEL.height, "panel");
  panel->setPosition(PANEL.x, PANEL.y);
  addChild(panel);

  auto title = MenuArt::label("title", MenuArt::textStyle(TITLE_SIZE, MenuArt::TITLE_INK, true, HAlign::Center),
                              PANEL.x + 120, TITLE_Y, PANEL.width - 240, TITLE_SIZE * 1.5);
  title->setText(texts.get(TITLE));
  title->touchable = false;
  addChild(title);

  text_ = std::make_shared<TextInput>(TEXT_AREA_BOX.width, TEXT_AREA_BOX.height,
                                      MenuArt::textStyle(TEXT_SIZE, MenuArt::INK), true, TEXT_AREA);
  // A plain sheet: the one-line field's picture would stretch out of shape this tall.
  text_->background().fill = AREA_FILL;
  text_->background().outline = MenuArt::INK;
  text_->background().outlineWidth = AREA_OUTLINE;
  text_->setPosition(TEXT_AREA_BOX.x, TEXT_AREA_BOX.y);
  addChild(text_);

  send_ = MenuArt::button(textures, MenuArt::ButtonKind::Small, SEND_BUTTON, 0, SEND_Y);
  send_->x = (WIDTH - send_->width()) / 2;
  send_->setButtonLabel(texts.get(SEND_LABEL));
  send_->onPress = [this] { send(); };
  addChild(send_);

  close_ = MenuArt::button(textures, MenuArt::ButtonKind::Close, CLOSE_BUTTON, CLOSE_X, CLOSE_Y);
  close_->onPress = [this] {
    if (onClose_) onClose_();
  };
  addChild(close_);

  fitToScreen();
}

void BugPanel::fitToScreen() {
  scaleX = Game::artScaleX();
  scaleY = Game::artScaleY();
}

void BugPanel::show() {
  fitToScreen();
  visible = true;
  text_->focus();
}

void BugPanel::hide() {
  text_->blur();
  visible = false;
}

void BugPanel::send() {
  const std::string text = text_->text();
  if (text.empty()) return;
  if (onSend_) onSend_(cutText(text));
  if (onClose_) onClose_();
}

std::string BugPanel::cutText(const std::string& text) {
  if (utf8Length(text) <= MAX_TEXT_CHARS) return text;
  return std::string(utf8Prefix(text, MAX_TEXT_CHARS)) + ELLIPSIS;
}

}  // namespace tessaland
