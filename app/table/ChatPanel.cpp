#include "app/table/ChatPanel.h"

#include <cstdio>
#include <utility>

#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/display/Text.h"
#include "app/display/Utf8.h"
#include "app/platform/App.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/ScrollContainer.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace {

constexpr RectF PANEL{140, 50, 1000, 700};
constexpr RectF HISTORY{230, 120, 820, 440};
constexpr Color AREA_FILL = Color::rgb(0xFFFBEE);
constexpr double TEXT_SIZE = 28;
constexpr double INPUT_Y = 590;
constexpr double INPUT_W = 560;
constexpr double CLOSE_X = 1050;
constexpr double CLOSE_Y = 20;

}  // namespace

ChatPanel::ChatPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend)
    : Container("ChatPanel"), onClose_(std::move(onClose)), onSend_(std::move(onSend)) {
  TextureCache& textures = app.textures();
  auto veil = std::make_shared<Rect>(WIDTH, HEIGHT, Color{0, 0, 0, 255}, "veil");
  veil->alpha = VEIL_ALPHA;
  addChild(veil);
  auto panel = MenuArt::picture(textures, "menu_panel", PANEL.width, PANEL.height, "panel");
  panel->setPosition(PANEL.x, PANEL.y);
  addChild(panel);

  auto sheet = std::make_shared<Rect>(HISTORY.width, HISTORY.height, AREA_FILL, "historySheet");
  sheet->outline = MenuArt::INK;
  sheet->outlineWidth = 3;
  sheet->setPosition(HISTORY.x, HISTORY.y);
  addChild(sheet);
  scroll_ = std::make_shared<ScrollContainer>(HISTORY.width - 24, HISTORY.height - 16, "chatHistory");
  scroll_->setPosition(HISTORY.x + 12, HISTORY.y + 8);
  lines_ = std::make_shared<Text>("", MenuArt::textStyle(TEXT_SIZE, MenuArt::INK), "chat_history_txt");
  lines_->setWrapWidth(HISTORY.width - 24);
  scroll_->content().addChild(lines_);
  addChild(scroll_);

  input_ = std::make_shared<TextInput>(INPUT_W, 70, MenuArt::textStyle(TEXT_SIZE, MenuArt::INK), false, INPUT);
  input_->background().fill = AREA_FILL;
  input_->background().outline = MenuArt::INK;
  input_->background().outlineWidth = 3;
  input_->setPosition(HISTORY.x, INPUT_Y);
  input_->onEnter = [this] { send(); };
  addChild(input_);

  send_ = MenuArt::button(textures, MenuArt::ButtonKind::Small, SEND_BUTTON, HISTORY.x + INPUT_W + 30, INPUT_Y - 10);
  send_->setButtonLabel(Texts::inst().get(SEND_LABEL));
  send_->onPress = [this] { send(); };
  addChild(send_);

  close_ = MenuArt::button(textures, MenuArt::ButtonKind::Close, CLOSE_BUTTON, CLOSE_X, CLOSE_Y);
  close_->onPress = [this] {
    if (onClose_) onClose_();
  };
  addChild(close_);
  visible = false;
  fitToScreen();
}

void ChatPanel::fitToScreen() {
  scaleX = Game::artScaleX();
  scaleY = Game::artScaleY();
}

void ChatPanel::show() {
  fitToScreen();
  visible = true;
  input_->focus();
}

void ChatPanel::hide() {
  input_->blur();
  visible = false;
}

void ChatPanel::send() {
  const std::string text = input_->text();
  input_->setText("");
  if (text.empty()) return;
  if (onSend_) onSend_(cutText(text));
}

void ChatPanel::addMessage(const std::string& sender, const std::string& text,
                           std::chrono::system_clock::time_point at) {
  const std::tm local = UtilsAPI::localTime(at);
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
  history_ += "\n";
  history_ += sender;
  history_ += " (";
  history_ += clock;
  history_ += "): ";
  history_ += text;
  lines_->setText(history_);
  scroll_->setScroll(scroll_->maxScroll());
}

std::string ChatPanel::cutText(const std::string& text) {
  if (utf8Length(text) <= MAX_TEXT_CHARS) return text;
  return std::string(utf8Prefix(text, MAX_TEXT_CHARS)) + ELLIPSIS;
}

}  // namespace tessaland
