#pragma once
// A long, still column of art (the rules) drawn once into pictures, so that
// scrolling it moves a few textures instead of every text and tile in it. The
// pictures are made at the size the column shows on screen, in strips the
// graphics card can hold, over an opaque background (so that the edges of
// its texts blend as they would on screen). Each strip is the texture it was
// drawn into: no copy of its pixels is read back or kept.

#include <memory>
#include <string>

#include "app/display/Color.h"
#include "app/display/Node.h"

namespace tessaland {

class Renderer;

struct PictureCache {
  // The tallest strip, in pixels.
  static constexpr int STRIP_PIXELS = 1024;

  // The column `content` (width × height design units from its origin) as a
  // container of pictures in design units, drawn at scaleX × scaleY pixels a
  // unit; null when the renderer cannot draw into a texture.
  static std::shared_ptr<Container> draw(const Renderer& renderer, const Node& content, double width, double height,
                                         double scaleX, double scaleY, Color background, std::string nodeName);
};

}  // namespace tessaland
