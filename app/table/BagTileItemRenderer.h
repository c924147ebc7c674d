#pragma once
// One cell of the remaining-tiles grid: a tile picture with the number of
// its tiles still in the bag below it, darkened once none is left.

#include <memory>
#include <string>

#include "app/display/Node.h"

namespace tessaland {

class App;
class Label;
class Rect;

class BagTileItemRenderer : public Container {
 public:
  static constexpr double TILE_SIZE = 159.24;
  // The count is drawn this far up into the picture.
  static constexpr double COUNT_OVERLAP = 10;
  static constexpr double COUNT_SIZE = 40;
  static constexpr double EXTRA_HEIGHT = 17;
  static constexpr double WIDTH = TILE_SIZE;
  static constexpr double HEIGHT = TILE_SIZE + EXTRA_HEIGHT;
  static constexpr double COVER_ALPHA = 0.5;

  // pic is the tile's picture number, now the tiles of it left in the bag.
  BagTileItemRenderer(App& app, int pic, int now);

  std::string typeName() const override { return "BagTileItemRenderer"; }

  int pic() const { return pic_; }
  int now() const { return now_; }
  // Whether the picture is darkened (none left).
  bool covered() const { return cover_ != nullptr; }
  const std::string& countText() const;

 private:
  int pic_;
  int now_;
  std::shared_ptr<Rect> cover_;
  std::shared_ptr<Label> count_;
};

}  // namespace tessaland
