#pragma once
// What the three account screens' art (login, registration, lost password)
// is built of, beside the menu pieces: the landscape under a wooden board
// with its title, text fields with a wooden badge in front, and text links.
// Design units (1280 × 800).

#include <memory>
#include <string>

#include "app/display/Color.h"
#include "app/display/Node.h"

namespace tessaland {

class Button;
class Label;
class TextInput;
class TextureCache;

struct AccountArt {
  static constexpr double FIELD_WIDTH = 560;
  static constexpr double FIELD_HEIGHT = 84;
  static constexpr double ICON_SIZE = 72;
  static constexpr double ICON_GAP = 16;
  static constexpr const char* INPUT_NAME = "input";
  // The message line of the forms.
  static constexpr Color ERROR_INK = Color::rgb(0xA3261B);
  static constexpr const char* LINK_LABEL_NAME = "lbl";
  // As long as the longest address the service takes; names and passwords are checked, not cut.
  static constexpr std::size_t FIELD_MAX_LENGTH = 254;

  // The landscape and the board, on `art`; the board spans [x, x + w] × [y, y + h].
  static void addBoard(Node& art, TextureCache& textures, double x, double y, double w, double h);
  // The board's heading, named "title", centred on the board's width.
  static std::shared_ptr<Label> title(double boardX, double boardY, double boardW);

  // A field named nodeName holding its input "input", with the badge
  // `icon` before it; (x, y) is the field's corner, the badge sits to its left.
  static std::shared_ptr<Node> field(TextureCache& textures, const std::string& nodeName, const std::string& icon,
                                     double x, double y, bool password, double width = FIELD_WIDTH);
  // The input inside a field made by field().
  static TextInput& input(Node& field);

  // A text link: its label "lbl", underlined, in a box of w × h at (x, y).
  static std::shared_ptr<Button> link(const std::string& nodeName, double x, double y, double w, double h,
                                      double textSize = 30);
  // Writes the link's words and fits the underline to them.
  static void setLinkText(Button& link, const std::string& text);
};

}  // namespace tessaland
