// A still column drawn once into strips of pictures shows what the column
// itself would, across the strips' seams, and holds nothing else.

#include "app/screens/PictureCache.h"

#include <gtest/gtest.h>

#include "app/display/Rect.h"
#include "app/display/RenderContext.h"
#include "tests/app/AppTestSupport.h"

namespace tessaland {
namespace {

using test::SoftwareCanvas;

Uint32 pixelAt(const SoftwareCanvas& c, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(c.surface->pixels) + y * c.surface->pitch;
  return reinterpret_cast<const Uint32*>(row)[x];
}

void drawOn(SoftwareCanvas& c, const Node& n, const Affine& at) {
  SDL_SetRenderDrawColor(c.renderer->get(), 0, 0, 0, 255);
  SDL_RenderClear(c.renderer->get());
  RenderContext ctx(*c.renderer);
  n.draw(ctx, at, 1);
}

TEST(PictureCacheTest, TheStripsShowTheColumnAcrossTheirSeams) {
  // Bands of colour whose edges fall inside strips and on no seam.
  Container column("column");
  const Color bands[] = {Color::rgb(0xC03020), Color::rgb(0x20A040), Color::rgb(0x3050D0)};
  for (int i = 0; i < 3; ++i) {
    auto band = std::make_shared<Rect>(100, 1500, bands[i]);
    band->setPosition(0, i * 1500.0);
    column.addChild(band);
  }
  constexpr double SCALE = 0.5;
  constexpr int HEIGHT_PX = 2250;
  SoftwareCanvas canvas(50, HEIGHT_PX);
  const auto strips =
      PictureCache::draw(*canvas.renderer, column, 100, 4500, SCALE, SCALE, Color::rgb(0xFFFFFF), "cached");
  ASSERT_TRUE(strips);
  EXPECT_EQ(strips->name, "cached");
  ASSERT_EQ(strips->numChildren(), 3u) << "1024 + 1024 + 202 rows";

  drawOn(canvas, column, Affine::scaling(SCALE, SCALE));
  std::vector<Uint32> live;
  for (int y = 0; y < HEIGHT_PX; ++y) live.push_back(pixelAt(canvas, 25, y));
  drawOn(canvas, *strips, Affine::scaling(SCALE, SCALE));
  for (int y = 0; y < HEIGHT_PX; ++y) {
    ASSERT_EQ(pixelAt(canvas, 25, y), live[y]) << "row " << y;
    ASSERT_EQ(pixelAt(canvas, 0, y), pixelAt(canvas, 49, y)) << "row " << y;
  }
}

}  // namespace
}  // namespace tessaland
