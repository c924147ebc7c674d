/*
 * Builds the pieces of the account forms as display nodes. The board is attached to the node
 * passed in, while titles, fields and links are returned for the caller to attach. Later calls
 * find their parts again by node name, so a name set while building must match the one looked up:
 * the input inside a field, the underline inside a link. A link is built without words, and its
 * underline fits them only once the text is set.
 */
#include "app/online/AccountArt.h"

#include <algorithm>
#include <stdexcept>

#include "app/display/Rect.h"
#include "app/screens/MenuArt.h"
#include "app/shell/Game.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace {

constexpr double TITLE_TOP = 40;
constexpr double TITLE_HEIGHT = 72;
constexpr double INPUT_TEXT_SIZE = 34;
constexpr double LINK_UNDERLINE = 3;

}  // namespace

void AccountArt::addBoard(Node& art, TextureCache& textures, double x, double y, double w, double h) {
  art.addChild(MenuArt::picture(textures, "intro_bg", Game::STAGE_WIDTH, Game::STAGE_HEIGHT, "background"));
  auto panel = MenuArt::picture(textures, "menu_panel", w, h, "panel");
  panel->setPosition(x, y);
  panel->touchable = false;
  art.addChild(panel);
}

std::shared_ptr<Label> AccountArt::title(double boardX, double boardY, double boardW) {
  // The 60 units added on the left and the 120 taken from the width leave equal margins, which
  // keeps the label's box centred on the board.
  auto t = MenuArt::label("title", MenuArt::textStyle(56, MenuArt::TITLE_INK, true, HAlign::Center), boardX + 60,
                          boardY + TITLE_TOP, boardW - 120, TITLE_HEIGHT);
  t->touchable = false;
  return t;
}

std::shared_ptr<Node> AccountArt::field(TextureCache& textures, const std::string& nodeName, const std::string& icon,
                                        double x, double y, bool password, double width) {
  auto f = std::make_shared<Container>(nodeName);
  f->setPosition(x, y);
  auto frame = MenuArt::picture(textures, "input_bg", width, FIELD_HEIGHT, "frame");
  frame->touchable = false;
  f->addChild(frame);
  auto badge = MenuArt::picture(textures, icon, ICON_SIZE, ICON_SIZE, "icon");
  // The badge lies outside the field's own origin: x is -72 - 16 = -88 and y is (84 - 72) / 2 = 6.
  // A caller must leave 88 units free to the left of the field.
  badge->setPosition(-ICON_SIZE - ICON_GAP, (FIELD_HEIGHT - ICON_SIZE) / 2);
  badge->touchable = false;
  f->addChild(badge);
  // The painted frame is the field's; the input only writes into it.
  constexpr double inset = 10;
  // The inset is taken off both sides, so a 560 × 84 field holds a 540 × 64 input.
  auto in = std::make_shared<TextInput>(width - 2 * inset, FIELD_HEIGHT - 2 * inset,
                                        MenuArt::textStyle(INPUT_TEXT_SIZE, MenuArt::INK, true), false, INPUT_NAME);
  in->background().fill = Color{0, 0, 0, 0};
  in->background().outlineWidth = 0;
  in->setMaxLength(FIELD_MAX_LENGTH);
  in->setPassword(password);
  in->setPosition(inset, inset);
  f->addChild(in);
  return f;
}

TextInput& AccountArt::input(Node& field) {
  auto* in = dynamic_cast<TextInput*>(field.findByName(INPUT_NAME));
  // A missing node and a node of another type both end here as null. The returned reference is
  // valid only while the field keeps its input.
  if (!in) throw std::logic_error("a field without its input");
  return *in;
}

std::shared_ptr<Button> AccountArt::link(const std::string& nodeName, double x, double y, double w, double h,
                                         double textSize) {
  // An invisible face the size of the box, so a touch anywhere on the words counts.
  auto face = std::make_shared<Rect>(w, h, Color{0, 0, 0, 0});
  auto b = std::make_shared<Button>(face, nullptr, nullptr, nodeName);
  b->setLabelStyle(MenuArt::textStyle(textSize, MenuArt::TITLE_INK, true, HAlign::Center));
  b->labelNode().name = LINK_LABEL_NAME;
  auto underline = std::make_shared<Rect>(w * 0.6, LINK_UNDERLINE, MenuArt::TITLE_INK, "underline");
  // Until words are set, the line covers the middle 60% of the box. Its height is final, since
  // setLinkText changes only width and x: with h 40 and textSize 30 it sits at 20 + 18.6 = 38.6.
  underline->setPosition(w * 0.2, h * 0.5 + textSize * 0.62);
  underline->touchable = false;
  b->addChild(underline);
  b->setPosition(x, y);
  return b;
}

void AccountArt::setLinkText(Button& link, const std::string& text) {
  link.setButtonLabel(text);
  auto* underline = dynamic_cast<Rect*>(link.findByName("underline"));
  if (!underline) return;
  Label& label = link.labelNode();
  // Measured after the new words are in, at the scale they are drawn with, and never wider than
  // the label's box. Words 300 wide at scale 0.8 give 240; in a link 400 wide the underline then
  // starts at 80.
  const double shown = std::min(label.textNode().width() * label.textScale(), label.boxWidth());
  underline->width = shown;
  underline->x = (link.width() - shown) / 2;
}

}  // namespace tessaland
