/*
 * Assembles a dialog from layered children: the constructor lays the veil and the paper, then a
 * subclass adds its field and buttons over them. A press of the send button runs the subclass's
 * send(), and deliver() cuts a text and passes it to onSend_. show() and hide() use the field
 * unchecked, so addField must have run before either.
 */
#include "app/table/PaperDialog.h"

#include <utility>

#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/display/Utf8.h"
#include "app/platform/App.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"
#include "app/widgets/Button.h"
#include "app/widgets/TextInput.h"
#include "core/text/Texts.h"

namespace tessaland {

namespace {

constexpr Color SHEET_FILL = Color::rgb(0xFFFBEE);
constexpr double SHEET_OUTLINE = 3;

}  // namespace

PaperDialog::PaperDialog(std::string nodeName, App& app, const RectF& panel, std::function<void()> onClose,
                         std::function<void(const std::string&)> onSend)
    : Container(std::move(nodeName)), textures_(app.textures()), onClose_(std::move(onClose)),
      onSend_(std::move(onSend)) {
  // The veil needs only the design size: fitToScreen scales the dialog node itself, and the veil
  // stretches with it.
  auto veil = std::make_shared<Rect>(WIDTH, HEIGHT, Color{0, 0, 0, 255}, "veil");
  veil->alpha = VEIL_ALPHA;
  addChild(veil);
  auto paper = MenuArt::picture(textures_, "menu_panel", panel.width, panel.height, "panel");
  paper->setPosition(panel.x, panel.y);
  addChild(paper);
}

void PaperDialog::addField(const RectF& box, double textSize, bool multiline, const std::string& nodeName) {
  field_ = std::make_shared<TextInput>(box.width, box.height, MenuArt::textStyle(textSize, MenuArt::INK), multiline,
                                       nodeName);
  paintSheet(field_->background());
  field_->setPosition(box.x, box.y);
  addChild(field_);
}

void PaperDialog::paintSheet(Rect& sheet) {
  sheet.fill = SHEET_FILL;
  sheet.outline = MenuArt::INK;
  sheet.outlineWidth = SHEET_OUTLINE;
}

void PaperDialog::addSendButton(const std::string& nodeName, double x, double y) {
  send_ = MenuArt::button(textures_, MenuArt::ButtonKind::Small, nodeName, x, y);
  send_->setButtonLabel(Texts::inst().get(SEND_LABEL));
  send_->onPress = [this] { send(); };
  addChild(send_);
}

void PaperDialog::addCloseButton(const std::string& nodeName, double x, double y) {
  close_ = MenuArt::button(textures_, MenuArt::ButtonKind::Close, nodeName, x, y);
  close_->onPress = [this] { close(); };
  addChild(close_);
}

void PaperDialog::fitToScreen() {
  scaleX = Game::artScaleX();
  scaleY = Game::artScaleY();
}

// The scale is taken anew at each showing, so a screen resized while the dialog was hidden is
// still covered.
void PaperDialog::show() {
  fitToScreen();
  visible = true;
  field_->focus();
}

void PaperDialog::hide() {
  field_->blur();
  visible = false;
}

// Without an onSend_ the text is dropped silently.
void PaperDialog::deliver(const std::string& text) const {
  if (text.empty()) return;
  if (onSend_) onSend_(cutText(text));
}

void PaperDialog::close() const {
  if (onClose_) onClose_();
}

// The limit counts characters, not bytes. With the limit at 200, a text of 200 characters comes
// back whole, and one of 201 becomes its first 200 plus "..", 202 in all.
std::string PaperDialog::cutText(const std::string& text) {
  if (utf8Length(text) <= MAX_TEXT_CHARS) return text;
  return std::string(utf8Prefix(text, MAX_TEXT_CHARS)) + ELLIPSIS;
}

}  // namespace tessaland
