/*
 * Builds a dialog's veil and paper in fixed design units and scales the two axes separately, so
 * children keep their design coordinates whatever the screen's shape. That stretch would distort
 * the close button, so show and fitTo let shapeCloseButton correct it. Subclasses fill the paper
 * through addCloseButton, addText and addHeading.
 */
#include "app/table/TableDialogFrame.h"

#include <algorithm>

#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/platform/App.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland {

TableDialogFrame::TableDialogFrame(App& app, std::string nodeName, double paperWidthShare, double paperHeightShare)
    : Container(std::move(nodeName)),
      app_(app),
      screenRatio_(static_cast<double>(app.landscapeWidth()) / std::max(1, app.landscapeHeight())) {
  auto veil = std::make_shared<Rect>(WIDTH, HEIGHT, Color{0, 0, 0, 255}, "veil");
  veil->alpha = VEIL_ALPHA;
  addChild(veil);
  paper_ = std::make_shared<Image>(app.textures().get(PAPER), PAPER);
  paper_->width = WIDTH * paperWidthShare;
  paper_->height = HEIGHT * paperHeightShare;
  paper_->setPosition((WIDTH - paper_->width) / 2, (HEIGHT - paper_->height) / 2);
  addChild(paper_);
}

void TableDialogFrame::fitTo(int W, int H) {
  scaleX = W / WIDTH;
  scaleY = H / HEIGHT;
  // A screen without width or height keeps the last usable ratio, which shapeCloseButton divides
  // by.
  if (W > 0 && H > 0) screenRatio_ = static_cast<double>(W) / H;
  // Before the first show the new ratio is just stored; show applies it.
  if (shownOnce_) shapeCloseButton();
}

void TableDialogFrame::show() {
  if (!shownOnce_) shapeCloseButton();
  shownOnce_ = true;
  visible = true;
}

void TableDialogFrame::shapeCloseButton() {
  if (!close_) return;
  // Worked out from scaleX afresh, so repeated calls do not add up: at scaleX 1 a ratio of 1.25
  // gives scaleY 0.8, and a ratio of 1.6 gives 1.
  close_->scaleY = screenRatio_ < NARROW_RATIO ? close_->scaleX / screenRatio_ : close_->scaleX;
}

Button& TableDialogFrame::addCloseButton(double side, std::function<void()> onClose) {
  close_ = Button::fromTextures(app_.textures(), CLOSE_UP, CLOSE_DOWN, {}, CLOSE_BUTTON);
  close_->setScale(side / close_->width());
  close_->setPosition(CLOSE_X, CLOSE_Y);
  close_->onPress = std::move(onClose);
  return addChild(close_);
}

Label& TableDialogFrame::addText(const std::string& nodeName, const std::string& text, double size, HAlign align,
                                 double x, double y, double width) {
  TextStyle style;
  style.size = size;
  style.bold = true;
  style.color = INK;
  style.align = align;
  auto label = std::make_shared<Label>(text, style, width, 0, nodeName);
  label->setShrinkToFit(true);
  label->setPosition(x, y);
  label->touchable = false;
  return addChild(label);
}

Label& TableDialogFrame::addHeading(const std::string& text, double y, double width) {
  return addText("heading", text, HEADING_SIZE, HAlign::Center, (WIDTH - width) / 2, y, width);
}

}  // namespace tessaland
