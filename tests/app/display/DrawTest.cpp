// What the draw pass puts on screen: the mip level an image samples, clips,
// opacity and the order of the three roots.

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"
#include "app/display/Image.h"
#include "app/display/Rect.h"
#include "app/display/RenderContext.h"
#include "app/display/Screenshot.h"
#include "app/display/Stage.h"

namespace tessaland {
namespace {

using test::SoftwareCanvas;

// Reads straight from the surface's memory as 32-bit pixels, which fits the ARGB8888 format
// SoftwareCanvas creates. There is no bounds check, so x and y must lie inside the canvas.
SDL_Color at(const SoftwareCanvas& c, int x, int y) {
  SDL_Color out{};
  const auto* px = static_cast<const Uint32*>(c.surface->pixels);
  // The pitch counts bytes while px steps in four-byte pixels, hence the division by 4: with a
  // pitch of 320 bytes, pixel (2, 2) is at index 2 * 80 + 2 = 162.
  SDL_GetRGBA(px[y * c.surface->pitch / 4 + x], c.surface->format, &out.r, &out.g, &out.b, &out.a);
  return out;
}

// Leaves opaque black, which matches none of the level colours, so an image that drew nothing
// cannot pass for one that did.
void clear(const SoftwareCanvas& c) {
  SDL_SetRenderDrawColor(c.renderer->get(), 0, 0, 0, 255);
  SDL_RenderClear(c.renderer->get());
}

// A texture whose levels are each one flat colour, so a pixel tells which level was drawn.
std::shared_ptr<Texture> levelsInColours(const Renderer& r) {
  const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  std::vector<Texture::Level> levels;
  // The sides halve from 64, giving red 64, green 32, blue 16 and yellow 8.
  int side = 64;
  for (const auto& c : colours) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    levels.push_back({r.createTexture(s.get()), side, side});
    side /= 2;
  }
  return std::make_shared<Texture>("levels", std::move(levels));
}

TEST(DrawTest, AnImageSamplesTheMipLevelNearestItsSizeOnScreen) {
  struct Case {
    double scale;
    bool halfSource;
    SDL_Color colour;
  };
  // Scales 1, 0.5 and 0.25 draw the 64-pixel picture at exactly the size of a level. At 0.1 it is
  // 6.4 pixels wide, below the smallest level, so the last one has to serve.
  const Case cases[] = {
      {1, false, {255, 0, 0, 255}},     {0.5, false, {0, 255, 0, 255}}, {0.25, false, {0, 0, 255, 255}},
      {0.1, false, {255, 255, 0, 255}},
      // Showing half the picture at half scale: the whole would be drawn at 0.5.
      {0.5, true, {0, 255, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    SoftwareCanvas canvas(80, 80);
    clear(canvas);
    auto image = std::make_shared<Image>(levelsInColours(*canvas.renderer));
    // The visible part is 32 wide and lands 16 wide on screen. Picking a level by that width alone
    // would give blue (16), but green (32) is expected because the scale is still 0.5.
    if (c.halfSource) image->setSourceRect(RectF{0, 0, 32, 64});
    image->setScale(c.scale);
    RenderContext ctx(*canvas.renderer);
    image->draw(ctx, Affine{}, 1);
    // Pixel (2, 2) is inside the picture at each scale tried, even the 6.4-pixel one.
    const SDL_Color got = at(canvas, 2, 2);
    EXPECT_EQ(got.r, c.colour.r);
    EXPECT_EQ(got.g, c.colour.g);
    EXPECT_EQ(got.b, c.colour.b);
  }
}

TEST(DrawTest, ClipsFadesAndLayersTheRoots) {
  SoftwareCanvas canvas(100, 100);
  clear(canvas);
  Stage stage;
  stage.gpuLayer().addChild(std::make_shared<Rect>(100, 100, Color{255, 0, 0, 255}));
  auto& clipped = stage.screenHolder().addChild(std::make_shared<Container>());
  // The child is 100 wide, so this clip is what uncovers the red at x = 75.
  clipped.clipRect = RectF{0, 0, 50, 100};
  clipped.addChild(std::make_shared<Rect>(100, 50, Color{0, 0, 255, 255}));
  auto& cover = stage.popupHolder().addChild(std::make_shared<Rect>(100, 20, Color{0, 0, 0, 255}));
  // The cover spans y 80 to 100, below the blue rectangle that ends at y = 50, so at (50, 90) it
  // blends with plain red: 255 * 0.5 is about 128, with 2 allowed for rounding.
  cover.setPosition(0, 80);
  cover.alpha = 0.5;
  {
    RenderContext ctx(*canvas.renderer);
    stage.draw(ctx);
  }
  EXPECT_EQ(at(canvas, 10, 10).b, 255) << "the screen holder covers the GPU layer";
  EXPECT_EQ(at(canvas, 10, 10).r, 0);
  EXPECT_EQ(at(canvas, 75, 10).r, 255) << "clipped away, the layer below shows";
  const SDL_Color faded = at(canvas, 50, 90);
  EXPECT_NEAR(faded.r, 128, 2) << "half-transparent black over red";
}

TEST(DrawTest, ReadsWhatWasDrawnBackAsAPngPicture) {
  SoftwareCanvas canvas(40, 30);
  SDL_SetRenderDrawColor(canvas.renderer->get(), 10, 200, 30, 255);
  SDL_RenderClear(canvas.renderer->get());
  const SurfacePtr picture = readPixels(*canvas.renderer);
  ASSERT_TRUE(picture);
  const auto png = encodePng(picture.get());
  // Stops the test here on a short result, since the next lines index into the bytes.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  // The 1 makes SDL_image close rw, even when decoding fails, so it must not be closed again. The
  // memory stream does not copy, so png has to outlive this call.
  SurfacePtr decoded(IMG_Load_RW(rw, 1));
  ASSERT_TRUE(decoded) << IMG_GetError();
  EXPECT_EQ(decoded->w, 40);
  EXPECT_EQ(decoded->h, 30);
  // The decoder chooses its own pixel format. RGBA32 puts the bytes in r, g, b, a order in memory
  // on any platform, which the indexing below relies on.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + 5 * rgba->pitch + 5 * 4;
  EXPECT_EQ(p[0], 10);
  EXPECT_EQ(p[1], 200);
  EXPECT_EQ(p[2], 30);
  EXPECT_EQ(p[3], 255);
}

}  // namespace
}  // namespace tessaland
