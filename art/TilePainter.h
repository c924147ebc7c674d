#pragma once
// Paints a tile's art (512 x 512, rotation 0) from its layout: meadow, fields
// with their hedges, roads, the yard or crossing, the cloister or windmill,
// and a scatter of trees, sheep and haystacks kept clear of every piece's
// place. The scatter follows the picture number, the shapes only the row, so
// two rows with the same data look different but play the same.

#include "art/Canvas.h"
#include "art/TileLayout.h"

namespace tessaland::art {

Canvas paintTile(const TileLayout& layout);

}  // namespace tessaland::art
