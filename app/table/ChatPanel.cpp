/*
 * Stacks a painted sheet, a scrolling text and an input row, and keeps the chat as one growing
 * string. Input leaves through send and the base dialog's deliver. Text to show arrives through
 * addMessage, which appends to history_ and hands the whole string to the text node.
 */
#include "app/table/ChatPanel.h"

#include <cstdio>
#include <utility>

#include "app/display/Rect.h"
#include "app/display/Text.h"
#include "app/screens/MenuArt.h"
#include "core/util/UtilsAPI.h"
#include "app/widgets/ScrollContainer.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace {

constexpr RectF PANEL{140, 50, 1000, 700};
constexpr RectF HISTORY{230, 120, 820, 440};
constexpr double TEXT_SIZE = 28;
constexpr double INPUT_Y = 590;
constexpr double INPUT_W = 560;
constexpr double CLOSE_X = 1050;
constexpr double CLOSE_Y = 20;

}  // namespace

ChatPanel::ChatPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend)
    : PaperDialog("ChatPanel", app, PANEL, std::move(onClose), std::move(onSend)) {
  auto sheet = std::make_shared<Rect>(HISTORY.width, HISTORY.height, Color{}, "historySheet");
  paintSheet(*sheet);
  sheet->setPosition(HISTORY.x, HISTORY.y);
  addChild(sheet);
  scroll_ = std::make_shared<ScrollContainer>(HISTORY.width - 24, HISTORY.height - 16, "chatHistory");
  // The 12 and 8 pixel insets match the sizes above: 820 − 24 leaves 796 for both the view and the
  // wrap width, so lines wrap inside the sheet.
  scroll_->setPosition(HISTORY.x + 12, HISTORY.y + 8);
  lines_ = std::make_shared<Text>("", MenuArt::textStyle(TEXT_SIZE, MenuArt::INK), "chat_history_txt");
  lines_->setWrapWidth(HISTORY.width - 24);
  scroll_->content().addChild(lines_);
  addChild(scroll_);

  addField(RectF{HISTORY.x, INPUT_Y, INPUT_W, 70}, TEXT_SIZE, false, INPUT);
  field().onEnter = [this] { send(); };
  addSendButton(SEND_BUTTON, HISTORY.x + INPUT_W + 30, INPUT_Y - 10);
  addCloseButton(CLOSE_BUTTON, CLOSE_X, CLOSE_Y);
  visible = false;
  fitToScreen();
}

void ChatPanel::send() {
  const std::string text = field().text();
  // The text was copied above, so emptying the field cannot empty what is delivered.
  field().setText("");
  deliver(text);
}

void ChatPanel::addMessage(const std::string& sender, const std::string& text,
                           std::chrono::system_clock::time_point at) {
  const std::tm local = UtilsAPI::localTime(at);
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
  // The break comes first, so the history opens with an empty line.
  history_ += "\n";
  history_ += sender;
  history_ += " (";
  history_ += clock;
  history_ += "): ";
  history_ += text;
  lines_->setText(history_);
  // maxScroll is read after setText, so it can count the new line.
  scroll_->setScroll(scroll_->maxScroll());
}

}  // namespace tessaland
