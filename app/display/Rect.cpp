/*
 * Paints a rectangle's fill first, then its outline on top.
 */
#include "app/display/Rect.h"

#include "app/display/RenderContext.h"

namespace tessaland {

Rect::Rect(double w, double h, Color fillColor, std::string nodeName) : width(w), height(h), fill(fillColor) {
  name = std::move(nodeName);
}

void Rect::drawContent(RenderContext& ctx, const Affine& world, double alpha) const {
  if (width <= 0 || height <= 0) return;
  if (filled) ctx.fillRect(world, {0, 0, width, height}, fill, alpha);
  // Lies inside the bounds, capped at half the shorter side: outlineWidth 3 on a 10 × 4 rectangle
  // draws 2 thick.
  if (outlineWidth > 0) ctx.strokeRect(world, {0, 0, width, height}, outlineWidth, outline, alpha);
}

}  // namespace tessaland
