#pragma once
// The frame of the dialogs drawn in the table (remaining tiles, settings,
// game over): a dark veil over the board with the paper on it, laid out in
// design units of WIDTH × HEIGHT and stretched to the screen by fitTo. The
// veil takes every touch, so nothing behind a shown dialog reacts.
//
// It also holds what the dialogs with a close button share: the button in
// the top-right corner and its flattening on narrow screens.

#include <functional>
#include <memory>
#include <string>

#include "app/display/Color.h"
#include "app/display/Node.h"
#include "app/display/Text.h"

namespace tessaland {

class App;
class Button;
class Image;
class Label;

class TableDialogFrame : public Container {
 public:
  static constexpr double WIDTH = 1814;
  static constexpr double HEIGHT = 1327;
  static constexpr double VEIL_ALPHA = 0.7;
  static constexpr const char* PAPER = "paper_bg";
  static constexpr const char* CLOSE_UP = "cancel_btn_up";
  static constexpr const char* CLOSE_DOWN = "cancel_btn_down";
  static constexpr const char* CLOSE_BUTTON = "closeButton";
  static constexpr double CLOSE_X = 1660;
  static constexpr double CLOSE_Y = 10;
  // Screens narrower than this (width over height) get a flatter close button.
  static constexpr double NARROW_RATIO = 1.4;
  // Headings and lines: dark brown on the paper.
  static constexpr Color INK = Color::rgb(0x4A2E14);
  static constexpr double HEADING_SIZE = 62;

  // The paper covers the given shares of the frame, centred.
  TableDialogFrame(App& app, std::string nodeName, double paperWidthShare = 1, double paperHeightShare = 1);

  // Stretches the frame over a screen of W × H pixels; a dialog shown before
  // gets the close button of the new screen's shape.
  void fitTo(int W, int H);

  // The first show flattens the close button on a narrow screen.
  void show();
  void hide() { visible = false; }
  bool shown() const { return visible; }

  Image& paper() const { return *paper_; }
  // Null for a dialog without one.
  Button* closeButton() const { return close_.get(); }

 protected:
  // The close button, side × side at the top-right corner; onClose runs when
  // a touch that began on it ends on it.
  Button& addCloseButton(double side, std::function<void()> onClose);
  // A bold text in the dialogs' ink, `width` wide at (x, y), shrunk when a
  // translation is longer than the box.
  Label& addText(const std::string& nodeName, const std::string& text, double size, HAlign align, double x,
                 double y, double width);
  // A heading centred on the frame at y.
  Label& addHeading(const std::string& text, double y, double width = WIDTH);

  App& app_;

 private:
  // Flattens the close button on a narrow screen, rounds it on a wide one.
  void shapeCloseButton();

  std::shared_ptr<Image> paper_;
  std::shared_ptr<Button> close_;
  double screenRatio_;
  bool shownOnce_ = false;
};

}  // namespace tessaland
