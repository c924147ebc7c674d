/*
 * Draws a texture, or a part of it, by turning the pixel rectangle into 0-to-1 texture coordinates
 * and picking a level for the size on screen. The constructor and the setters share resetSize,
 * which takes the size from the source part first, then the texture, then zero.
 */
#include "app/display/Image.h"

#include <nlohmann/json.hpp>

#include "app/display/RenderContext.h"

namespace tessaland {

Image::Image(std::shared_ptr<Texture> texture, std::string nodeName) : texture_(std::move(texture)) {
  name = std::move(nodeName);
  resetSize();
}

void Image::setTexture(std::shared_ptr<Texture> texture, bool reset) {
  texture_ = std::move(texture);
  if (reset) resetSize();
}

void Image::setSourceRect(std::optional<RectF> rect, bool reset) {
  sourceRect_ = rect;
  if (reset) resetSize();
}

void Image::resetSize() {
  if (sourceRect_) {
    width = sourceRect_->width;
    height = sourceRect_->height;
  } else if (texture_) {
    width = texture_->width();
    height = texture_->height();
  } else {
    width = height = 0;
  }
}

void Image::drawContent(RenderContext& ctx, const Affine& world, double alpha) const {
  if (!texture_ || texture_->levelCount() == 0 || width <= 0 || height <= 0) return;
  const double fullW = texture_->width();
  const double fullH = texture_->height();
  const RectF src = sourceRect_.value_or(RectF{0, 0, fullW, fullH});
  if (src.empty()) return;
  // How large the whole picture would be on screen at this transform.
  const double drawnFullW = width * world.scaleX() * fullW / src.width;
  // The level is chosen by the whole picture's size even when a part is drawn: a 100 pixel high
  // part of a 400 pixel high texture, at height 50 and scale 2, gives 50 * 2 * 400 / 100 = 400.
  const double drawnFullH = height * world.scaleY() * fullH / src.height;
  const RectF uv{src.x / fullW, src.y / fullH, src.width / fullW, src.height / fullH};
  ctx.drawLevel(texture_, texture_->levelFor(drawnFullW, drawnFullH), world, {0, 0, width, height}, uv, tint, alpha);
}

void Image::dumpFields(nlohmann::ordered_json& out) const {
  if (texture_) out["texture"] = texture_->name();
}

}  // namespace tessaland
