/*
 * Stacks a tile picture, an optional dark cover and a count label into one fixed-size cell, whose
 * content is settled at construction, so a changed count needs a new cell.
 */
#include "app/table/BagTileItemRenderer.h"

#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/platform/App.h"
#include "app/table/DrawnTile.h"
#include "app/table/TableDialogFrame.h"
#include "app/widgets/Label.h"

namespace tessaland {

BagTileItemRenderer::BagTileItemRenderer(App& app, int pic, int now)
    : Container("BagTileItemRenderer"), pic_(pic), now_(now) {
  const std::string art = std::string(DrawnTile::ART_PREFIX) + std::to_string(pic);
  // Mip levels as the board asks for them: whoever loads the art first decides.
  auto picture = std::make_shared<Image>(app.textures().get(art, true), art);
  picture->width = TILE_SIZE;
  picture->height = TILE_SIZE;
  addChild(picture);
  // The cover goes in after the picture and before the label, so it darkens the art but leaves the
  // number at full strength. Whether it exists is also what covered() answers.
  if (now == 0) {
    cover_ = std::make_shared<Rect>(TILE_SIZE, TILE_SIZE, Color{0, 0, 0, 255}, "cover");
    cover_->alpha = COVER_ALPHA;
    addChild(cover_);
  }
  TextStyle style;
  style.size = COUNT_SIZE;
  style.bold = true;
  style.color = TableDialogFrame::INK;
  style.align = HAlign::Center;
  count_ = std::make_shared<Label>(std::to_string(now), style, WIDTH, 0, "count");
  count_->setPosition(0, TILE_SIZE - COUNT_OVERLAP);
  addChild(count_);
}

const std::string& BagTileItemRenderer::countText() const { return count_->text(); }

}  // namespace tessaland
