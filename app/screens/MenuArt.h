#pragma once
// The pieces the menu screens' art is made of: pictures by name, the three
// kinds of wooden and ribbon buttons with their label style, and the inks of
// the menu texts. Everything is in design units (1280 × 800).

#include <memory>
#include <string>

#include "app/display/Color.h"
#include "app/display/Image.h"
#include "app/display/Text.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland {

class TextureCache;

struct MenuArt {
  static constexpr Color INK = Color::rgb(0x4A2E14);
  static constexpr Color TITLE_INK = Color::rgb(0x7A3E10);
  static constexpr Color BUTTON_INK = Color::rgb(0xFFF6DC);
  static constexpr Color SHADOW = Color::rgb(0x3A2410);

  enum class ButtonKind {
    Wide,      // "button": the main choices (480 × 110)
    Small,     // "small_button": secondary ones (260 × 90)
    Language,  // "lang_button": the green ribbons (420 × 104)
    Back,      // "back_btn": the round arrow (120 × 120), no label
    Close,     // "close_btn": the round cross (110 × 110), no label
  };

  // The picture `texture` named nodeName (the texture's name when empty), at
  // its own size or stretched to width × height.
  static std::shared_ptr<Image> picture(TextureCache& textures, const std::string& texture,
                                        const std::string& nodeName = {});
  static std::shared_ptr<Image> picture(TextureCache& textures, const std::string& texture, double width,
                                        double height, const std::string& nodeName = {});

  // A button of that kind at (x, y), scaled by `scale`, with the kind's label style.
  static std::shared_ptr<Button> button(TextureCache& textures, ButtonKind kind, const std::string& nodeName,
                                        double x, double y, double scale = 1);

  static TextStyle textStyle(double size, Color color = INK, bool bold = false, HAlign align = HAlign::Left);
  // A label in a box at (x, y).
  static std::shared_ptr<Label> label(const std::string& nodeName, const TextStyle& style, double x, double y,
                                      double width, double height);
};

}  // namespace tessaland
