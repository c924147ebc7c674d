/*
 * Lays ground pictures in a grid around the origin and widens it as the board spreads. The four
 * counts say how many blocks lie on each side of the origin; extendTo adds strips at the outer
 * sides and keeps the counts in step. drawContent reports a rectangle computed from the same
 * counts, so they must match the blocks really added.
 */
#include "app/table/Background.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/display/Image.h"
#include "app/display/RenderContext.h"
#include "app/display/Texture.h"

namespace tessaland {

Background::Background(TextureCache& textures) : Container(NAME), textures_(textures) {
  addBlocks(-left_, -top_, left_ + right_, top_ + bottom_);
}

void Background::addBlocks(int bx, int by, int columns, int rows) {
  const auto texture = textures_.get(PICTURE);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      auto block = std::make_shared<Image>(texture);
      block->setPosition(static_cast<double>(bx + c) * BLOCK, static_cast<double>(by + r) * BLOCK);
      addChild(std::move(block));
    }
  }
}

void Background::drawContent(RenderContext& ctx, const Affine& world, double alpha) const {
  // A see-through ground lets what lies below show, so it may not be reported as covering.
  if (alpha < 1) return;
  // The blocks lie edge to edge over the grid; each must show unchanged.
  for (const auto& child : children()) {
    const auto* block = dynamic_cast<const Image*>(child.get());
    if (!block || !block->visible || block->alpha < 1 || !(block->tint == Color{255, 255, 255, 255}) ||
        block->width < BLOCK || block->height < BLOCK || block->scaleX != 1 || block->scaleY != 1 ||
        block->rotation != 0 || !block->texture() || !block->texture()->opaque()) {
      return;
    }
  }
  const double b = BLOCK;
  ctx.coverTarget(world, {-left_ * b, -top_ * b, (left_ + right_) * b, (top_ + bottom_) * b});
}

void Background::extendTo(Cell minIndex, Cell maxIndex) {
  const auto needed = [](int index) { return std::abs(index) / PLACES_PER_BLOCK; };

  // Only blocks beyond the starting count are added: index -9 needs 9 / 4 = 2, so a fresh grid
  // goes from 3 to 5 on the left. The count grows first because the strip begins at the new edge.
  if (const int n = needed(minIndex.x) - (left_ - START_LEFT); n > 0) {
    left_ += n;
    addBlocks(-left_, -top_, n, top_ + bottom_);
  }
  if (const int n = needed(minIndex.y) - (top_ - START_TOP); n > 0) {
    top_ += n;
    addBlocks(-left_, -top_, left_ + right_, n);
  }
  // This strip begins at the old right edge, so it is added before the count grows. Spanning the
  // rows as already extended fills the corners once.
  if (const int n = needed(maxIndex.x) - (right_ - START_RIGHT); n > 0) {
    addBlocks(right_, -top_, n, top_ + bottom_);
    right_ += n;
  }
  if (const int n = needed(maxIndex.y) - (bottom_ - START_BOTTOM); n > 0) {
    addBlocks(-left_, bottom_, left_ + right_, n);
    bottom_ += n;
  }
}

std::pair<Cell, Cell> Background::boardExtent(const std::vector<TilePtr>& tiles) {
  Cell lo{EXTENT_MIN_START, EXTENT_MIN_START};
  Cell hi{EXTENT_MAX_START, EXTENT_MAX_START};
  for (const auto& t : tiles) {
    if (!t || t->indexes.x == OFF_BOARD || t->indexes.y == OFF_BOARD) continue;
    lo.x = std::min(lo.x, t->indexes.x);
    lo.y = std::min(lo.y, t->indexes.y);
    hi.x = std::max(hi.x, t->indexes.x);
    hi.y = std::max(hi.y, t->indexes.y);
  }
  return {lo, hi};
}

}  // namespace tessaland
