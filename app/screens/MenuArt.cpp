/*
 * Makes the pictures, buttons and labels from which the menu screens are put together. Each
 * factory returns a new node that has no parent yet, so the caller has to add it to its own tree.
 * A button's kind picks both its set of textures and its label size, which keeps the screens
 * alike.
 */
#include "app/screens/MenuArt.h"

#include "app/display/TextureCache.h"

namespace tessaland {

std::shared_ptr<Image> MenuArt::picture(TextureCache& textures, const std::string& texture,
                                        const std::string& nodeName) {
  return std::make_shared<Image>(textures.get(texture), nodeName.empty() ? texture : nodeName);
}

std::shared_ptr<Image> MenuArt::picture(TextureCache& textures, const std::string& texture, double width,
                                        double height, const std::string& nodeName) {
  // The overload above settles the node's name; the size set next replaces the picture's own,
  // without keeping its proportions.
  auto image = picture(textures, texture, nodeName);
  image->width = width;
  image->height = height;
  return image;
}

std::shared_ptr<Button> MenuArt::button(TextureCache& textures, ButtonKind kind, const std::string& nodeName,
                                        double x, double y, double scale) {
  std::string base;
  double labelSize = 0;
  // A new kind needs a case here: without one base stays empty and the textures asked for are
  // "_up", "_down" and "_over". Wide, for example, asks for "button_up", "button_down" and
  // "button_over".
  switch (kind) {
    case ButtonKind::Wide:
      base = "button";
      labelSize = 44;
      break;
    case ButtonKind::Small:
      base = "small_button";
      labelSize = 36;
      break;
    case ButtonKind::Language:
      base = "lang_button";
      labelSize = 40;
      break;
    case ButtonKind::Back:
      base = "back_btn";
      break;
    case ButtonKind::Close:
      base = "close_btn";
      break;
  }
  auto b = Button::fromTextures(textures, base + "_up", base + "_down", base + "_over", nodeName);
  // Back and Close leave the size at 0 and so get no label style.
  if (labelSize > 0) b->setLabelStyle(textStyle(labelSize, BUTTON_INK, true, HAlign::Center));
  b->setScale(scale);
  b->setPosition(x, y);
  return b;
}

TextStyle MenuArt::textStyle(double size, Color color, bool bold, HAlign align) {
  TextStyle style;
  style.size = size;
  style.color = color;
  style.bold = bold;
  style.align = align;
  return style;
}

std::shared_ptr<Label> MenuArt::label(const std::string& nodeName, const TextStyle& style, double x, double y,
                                      double width, double height) {
  auto l = std::make_shared<Label>(std::string{}, style, width, height, nodeName);
  // Translations differ in length, so the text is made smaller when it would not fit the box. It
  // starts empty and is set later.
  l->setShrinkToFit(true);
  l->setPosition(x, y);
  return l;
}

}  // namespace tessaland
