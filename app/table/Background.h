#pragma once
// The endless ground under the board: a grid of "background" pictures, one
// block of 2048 × 2048 pixels each, drawn at scale 1 whatever the board's
// zoom. It starts 6 × 4 blocks around the start tile and grows, never
// shrinks, in steps of one block per four board places the board reaches.

#include <utility>
#include <vector>

#include "app/display/Node.h"
#include "app/display/TextureCache.h"
#include "core/model/Tile.h"
#include "core/util/Cell.h"

namespace tessaland {

class Background : public Container {
 public:
  static constexpr const char* NAME = "background";
  static constexpr const char* PICTURE = "background";
  static constexpr int BLOCK = 2048;
  // The first grid's block counts left and right of x = 0, above and below y = 0.
  static constexpr int START_LEFT = 3;
  static constexpr int START_RIGHT = 3;
  static constexpr int START_TOP = 2;
  static constexpr int START_BOTTOM = 2;
  // Board places per block of needed extent.
  static constexpr int PLACES_PER_BLOCK = 4;
  // Where boardExtent starts before the tiles are looked at.
  static constexpr int EXTENT_MIN_START = 999;
  static constexpr int EXTENT_MAX_START = 0;

  explicit Background(TextureCache& textures);

  std::string typeName() const override { return "Background"; }
  // Tells the pass when the blocks cover the whole screen.
  void drawContent(RenderContext& ctx, const Affine& world, double alpha) const override;

  // Grows the grid to cover a board reaching from minIndex to maxIndex.
  void extendTo(Cell minIndex, Cell maxIndex);
  // The smallest and the largest indexes of the placed tiles.
  static std::pair<Cell, Cell> boardExtent(const std::vector<TilePtr>& tiles);

  // Block counts in the four directions.
  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }

 private:
  // columns × rows blocks with the top-left one at block (bx, by).
  void addBlocks(int bx, int by, int columns, int rows);

  TextureCache& textures_;
  int left_ = START_LEFT;
  int top_ = START_TOP;
  int right_ = START_RIGHT;
  int bottom_ = START_BOTTOM;
};

}  // namespace tessaland
