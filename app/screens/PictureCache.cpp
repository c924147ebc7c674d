/*
 * Renders a tall node tree into a stack of textures and returns them as images in one container.
 * The column is cut into strips of at most STRIP_PIXELS rows; each is drawn by running the whole
 * content through a shifted transform, so that only its own rows land in the target. Sizes are
 * pixels while drawing and are divided by the scale again when the images are placed.
 */
#include "app/screens/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/display/Image.h"
#include "app/display/RenderContext.h"
#include "app/display/Renderer.h"
#include "app/display/Texture.h"

namespace tessaland {

namespace {

// Draws rows [top, top + rows) of the column into a texture of their own.
TexturePtr drawStrip(const Renderer& renderer, const Node& content, int widthPx, int top, int rows, double sx,
                     double sy, Color background) {
  TexturePtr target = renderer.createTargetTexture(widthPx, rows);
  if (!target) return target;
  SDL_Renderer* r = renderer.get();
  // Remembered so that later drawing goes where it went before; it is put back even when the
  // switch fails.
  SDL_Texture* before = SDL_GetRenderTarget(r);
  const bool drawn = SDL_SetRenderTarget(r, target.get()) == 0;
  if (drawn) {
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
    SDL_RenderClear(r);
    RenderContext ctx(renderer);
    // The shift is in pixels and so applies after the scaling. With sy 1.5 and top 1024, unit 700
    // becomes pixel 1050 and lands on row 26.
    content.draw(ctx, Affine::translation(0, -top) * Affine::scaling(sx, sy), 1);
  }
  SDL_SetRenderTarget(r, before);
  if (!drawn) target.reset();
  return target;
}

}  // namespace

std::shared_ptr<Container> PictureCache::draw(const Renderer& renderer, const Node& content, double width,
                                              double height, double scaleX, double scaleY, Color background,
                                              std::string nodeName) {
  SDL_Renderer* r = renderer.get();
  if (!SDL_RenderTargetSupported(r) || width <= 0 || height <= 0 || scaleX <= 0 || scaleY <= 0) return nullptr;
  const int widthPx = static_cast<int>(std::ceil(width * scaleX));
  // Rounded up so that a last part of a pixel is not cut off. 1500 units at 1.5 make 2250 pixels,
  // in strips of 1024, 1024 and 202 rows.
  const int heightPx = static_cast<int>(std::ceil(height * scaleY));
  auto out = std::make_shared<Container>(std::move(nodeName));
  for (int top = 0; top < heightPx; top += STRIP_PIXELS) {
    const int rows = std::min(STRIP_PIXELS, heightPx - top);
    TexturePtr texture = drawStrip(renderer, content, widthPx, top, rows, scaleX, scaleY, background);
    // One failed strip gives up the whole column, so a caller never gets a picture with a gap.
    if (!texture) return nullptr;
    std::vector<Texture::Level> levels;
    levels.push_back({std::move(texture), widthPx, rows});
    // The name is read from the container because nodeName was moved into it.
    auto strip = std::make_shared<Image>(std::make_shared<Texture>(out->name, std::move(levels)), "strip");
    strip->width = widthPx / scaleX;
    strip->height = rows / scaleY;
    strip->setPosition(0, top / scaleY);
    out->addChild(strip);
  }
  return out;
}

}  // namespace tessaland
