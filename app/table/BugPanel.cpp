/*
 * Lays out the paper form from fixed panel coordinates and sends its text through the base
 * dialog's field and deliver. The constructor adds the title, field and buttons, then fits the
 * whole to the screen.
 */
#include "app/table/BugPanel.h"

#include "app/screens/MenuArt.h"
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
constexpr double TEXT_SIZE = 32;
constexpr double SEND_Y = 585;
constexpr double CLOSE_X = 1050;
constexpr double CLOSE_Y = 35;

}  // namespace

BugPanel::BugPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend)
    : PaperDialog("BugPanel", app, PANEL, std::move(onClose), std::move(onSend)) {
  auto title = MenuArt::label("title", MenuArt::textStyle(TITLE_SIZE, MenuArt::TITLE_INK, true, HAlign::Center),
                              PANEL.x + 120, TITLE_Y, PANEL.width - 240, TITLE_SIZE * 1.5);
  title->setText(Texts::inst().get(TITLE));
  title->touchable = false;
  addChild(title);

  addField(TEXT_AREA_BOX, TEXT_SIZE, true, TEXT_AREA);
  addSendButton(SEND_BUTTON, 0, SEND_Y);
  // The button goes in at x 0 first, since its own width is needed to centre it.
  sendButton().x = (WIDTH - sendButton().width()) / 2;
  addCloseButton(CLOSE_BUTTON, CLOSE_X, CLOSE_Y);

  fitToScreen();
}

void BugPanel::send() {
  const std::string text = field().text();
  // An empty text keeps the form open, and neither callback runs.
  if (text.empty()) return;
  deliver(text);
  close();
}

}  // namespace tessaland
