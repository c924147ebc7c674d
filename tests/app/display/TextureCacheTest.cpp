#include "display/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "AppTestSupport.h"
#include "display/Mipmaps.h"

namespace tessaland {
namespace {

using test::SoftwareCanvas;
using test::TempDir;
using test::writeSolidPng;

const std::uint8_t* pixel(SDL_Surface* s, int x, int y) {
  return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

SurfacePtr rgba(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

void put(SDL_Surface* s, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

TEST(TextureCacheTest, MakesOneTexturePerNameWhateverTheLaterFlags) {
  TempDir dir;
  writeSolidPng(dir.path / "tile1.png", 64, 64, {200, 10, 10, 255});
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);

  const auto first = cache.get("tile1", true);
  const auto again = cache.get("tile1");
  const auto third = cache.get("tile1", true);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(first.get(), third.get());
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(first->width(), 64);
  EXPECT_EQ(first->levelCount(), 7u) << "64, 32, 16, 8, 4, 2, 1";
  EXPECT_FALSE(first->placeholder());

  // The flags of the first request decide: a plain texture stays plain.
  writeSolidPng(dir.path / "marker.png", 32, 32, {0, 0, 0, 255});
  EXPECT_EQ(cache.get("marker")->levelCount(), 1u);
  EXPECT_EQ(cache.get("marker", true)->levelCount(), 1u);
}

TEST(TextureCacheTest, AMissingPictureBecomesAPlaceholderOnce) {
  TempDir dir;
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);
  const auto t = cache.get("nothing_here");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->placeholder());
  EXPECT_EQ(t->width(), 64);
  EXPECT_EQ(cache.get("nothing_here").get(), t.get());
  EXPECT_EQ(cache.missing(), (std::vector<std::string>{"nothing_here"}));
}

TEST(TextureCacheTest, SurfacesShareTheCacheByName) {
  TempDir dir;
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);
  auto s = rgba(10, 6);
  const auto t = cache.fromSurface("paper_bg", s.get());
  auto other = rgba(99, 99);
  EXPECT_EQ(cache.fromSurface("paper_bg", other.get()).get(), t.get());
  EXPECT_EQ(cache.get("paper_bg").get(), t.get());
  EXPECT_EQ(t->width(), 10);
  EXPECT_EQ(t->height(), 6);
}

TEST(MipmapTest, EachLevelHalvesTheOneBeforeDownToOnePixel) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {8, 8, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
      {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
      {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
      {1, 1, {{1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto src = rgba(c.w, c.h);
    const auto chain = buildMipChain(src.get());
    ASSERT_EQ(chain.size(), c.sizes.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(chain[i]->w, c.sizes[i].first);
      EXPECT_EQ(chain[i]->h, c.sizes[i].second);
    }
  }
}

TEST(MipmapTest, HalvingAveragesEachBlockWeightedByAlpha) {
  auto src = rgba(4, 2);
  // Left block: four opaque pixels of different greys.
  put(src.get(), 0, 0, 0, 0, 0, 255);
  put(src.get(), 1, 0, 100, 100, 100, 255);
  put(src.get(), 0, 1, 200, 200, 200, 255);
  put(src.get(), 1, 1, 100, 100, 100, 255);
  // Right block: one opaque red pixel and three transparent (black) ones.
  put(src.get(), 2, 0, 255, 0, 0, 255);
  put(src.get(), 3, 0, 0, 0, 0, 0);
  put(src.get(), 2, 1, 0, 0, 0, 0);
  put(src.get(), 3, 1, 0, 0, 0, 0);
  const auto half = halveSurface(src.get());
  ASSERT_EQ(half->w, 2);
  ASSERT_EQ(half->h, 1);
  const std::uint8_t* left = pixel(half.get(), 0, 0);
  EXPECT_EQ(left[0], 100);
  EXPECT_EQ(left[3], 255);
  const std::uint8_t* right = pixel(half.get(), 1, 0);
  // Transparent pixels lend no black to the edge: the colour stays pure red.
  EXPECT_EQ(right[0], 255);
  EXPECT_EQ(right[1], 0);
  EXPECT_EQ(right[3], 64);
}

TEST(MipmapTest, PicksTheLevelNearestTheDrawnSize) {
  struct Case {
    double drawn;
    std::size_t level;
  };
  // A 512-pixel tile with 10 levels (512 … 1).
  const Case cases[] = {
      {1024, 0}, {512, 0}, {400, 0}, {362, 1}, {256, 1}, {160, 2},
      // The board zoomed out to 0.1 on an 800-pixel screen.
      {51.2, 3}, {10, 6}, {1, 9}, {0.1, 9}, {0, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mipLevelFor(512, 512, 10, c.drawn, c.drawn), c.level) << c.drawn;
  }
  // A stretched picture keeps the detail its longer axis needs.
  EXPECT_EQ(mipLevelFor(512, 512, 10, 512, 64), 0u);
  EXPECT_EQ(mipLevelFor(512, 512, 1, 10, 10), 0u);
}

}  // namespace
}  // namespace tessaland
