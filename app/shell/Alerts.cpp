/*
 * Builds the game's message boxes: a shared panel with title, text and key handling, and three
 * boxes that add one button, two buttons, or a text field with a button. A box starts hidden; its
 * owner sets the texts, binds the keys once the box is held by a shared pointer, and then shows
 * and hides it. Keys run the same onPress handler as a tap, so each action is written once.
 */
#include "app/shell/Alerts.h"

#include "app/display/Image.h"
#include "app/display/InputRouter.h"
#include "app/display/TextureCache.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace {

constexpr Color INK = Color::rgb(0x4A2E14);
constexpr Color TITLE_INK = Color::rgb(0x7A3E10);
constexpr Color BUTTON_INK = Color::rgb(0xFFF6DC);
constexpr double MARGIN = 70;
constexpr double TITLE_TOP = 48;
constexpr double TITLE_HEIGHT = 62;
constexpr double BUTTON_WIDTH = 240;
constexpr double BUTTON_TOP = 340;
constexpr double INPUT_WIDTH = 520;
constexpr double INPUT_HEIGHT = 70;
constexpr double INPUT_TOP = 240;

}  // namespace

AlertBox::AlertBox(TextureCache& textures, std::string nodeName, double textTop, double textHeight) {
  name = std::move(nodeName);
  // Position and scale apply to the middle of the panel, while the children are still placed from
  // its top-left corner.
  setPivot(PANEL_WIDTH / 2, PANEL_HEIGHT / 2);
  auto panel = std::make_shared<Image>(textures.get("menu_panel"), "panel");
  panel->width = PANEL_WIDTH;
  panel->height = PANEL_HEIGHT;
  addChild(panel);

  TextStyle titleStyle;
  titleStyle.size = 44;
  titleStyle.bold = true;
  titleStyle.color = TITLE_INK;
  titleStyle.align = HAlign::Center;
  title_ = std::make_shared<Label>(std::string{}, titleStyle, PANEL_WIDTH - 2 * MARGIN, TITLE_HEIGHT, TITLE_NAME);
  title_->setShrinkToFit(true);
  title_->setPosition(MARGIN, TITLE_TOP);
  addChild(title_);

  TextStyle textStyle;
  textStyle.size = 30;
  textStyle.color = INK;
  textStyle.align = HAlign::Center;
  text_ = std::make_shared<Label>(std::string{}, textStyle, PANEL_WIDTH - 2 * MARGIN, textHeight, TEXT_NAME);
  text_->setWrap(true);
  text_->setShrinkToFit(true);
  text_->setPosition(MARGIN, textTop);
  addChild(text_);
  visible = false;
}

void AlertBox::setTexts(const std::string& titleText, const std::string& message) {
  title_->setText(titleText);
  text_->setText(message);
}

void AlertBox::show() {
  // Counts each call, even when the box is already visible.
  ++shows_;
  visible = true;
}

void AlertBox::hide() { visible = false; }

// Must not be called from a constructor: shared_from_this works only after a shared pointer owns
// the box.
void AlertBox::bindKeys(InputRouter& input) {
  // The router holds the alert weakly and calls this only while it lives.
  input.addModal(shared_from_this(), [this](SDL_Keycode key, Uint16) {
    Button* button = nullptr;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) button = enterButton();
    if (InputRouter::isBackKey(key)) button = backButton();
    if (!button) return;
    // The handler is copied first, so it may replace or clear the button's onPress while it runs.
    // A button without a handler does nothing.
    if (const auto press = button->onPress) press();
  });
}

std::shared_ptr<Button> AlertBox::addButton(TextureCache& textures, const std::string& nodeName, double centreX) {
  auto button = Button::fromTextures(textures, "small_button_up", "small_button_down", "small_button_over", nodeName);
  TextStyle style;
  style.size = 38;
  style.bold = true;
  style.color = BUTTON_INK;
  style.align = HAlign::Center;
  button->setLabelStyle(style);
  // Scaling by the texture's own width gives 240 for any artwork: a 300 wide texture gets 0.8, and
  // its height shrinks in proportion.
  const double k = BUTTON_WIDTH / button->width();
  button->setScale(k);
  button->setPosition(centreX - BUTTON_WIDTH / 2, BUTTON_TOP);
  addChild(button);
  return button;
}

Alert::Alert(TextureCache& textures) : AlertBox(textures, NAME, 120, 200) {
  ok_ = addButton(textures, OK_BUTTON, PANEL_WIDTH / 2);
}

YesNoAlert::YesNoAlert(TextureCache& textures) : AlertBox(textures, NAME, 120, 200) {
  // Centres 300 apart leave a gap of 60 between two buttons of 240.
  yes_ = addButton(textures, YES_BUTTON, PANEL_WIDTH / 2 - 150);
  no_ = addButton(textures, NO_BUTTON, PANEL_WIDTH / 2 + 150);
}

// The text ends at 115 + 110 = 225, just above the frame, which runs from 233 to 317 and so clears
// the buttons at 340.
Prompt::Prompt(TextureCache& textures) : AlertBox(textures, NAME, 115, 110) {
  auto frame = std::make_shared<Image>(textures.get("input_bg"), "input_bg");
  frame->width = INPUT_WIDTH + 20;
  frame->height = INPUT_HEIGHT + 14;
  // The frame reaches 10 past the field at each side and 7 above and below.
  frame->setPosition((PANEL_WIDTH - frame->width) / 2, INPUT_TOP - 7);
  frame->touchable = false;
  addChild(frame);
  TextStyle style;
  style.size = 34;
  style.color = INK;
  input_ = std::make_shared<TextInput>(INPUT_WIDTH, INPUT_HEIGHT, style, false, INPUT_NAME);
  // The picture behind is the field's frame.
  input_->background().fill = Color{0, 0, 0, 0};
  input_->background().outlineWidth = 0;
  input_->setPosition((PANEL_WIDTH - INPUT_WIDTH) / 2, INPUT_TOP);
  addChild(input_);
  ok_ = addButton(textures, OK_BUTTON, PANEL_WIDTH / 2);
  ok_->setButtonLabel(OK_LABEL);
}

}  // namespace tessaland
