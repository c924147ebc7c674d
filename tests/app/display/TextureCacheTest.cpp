/*
 * Checks the texture cache and the mipmap functions that give its textures their smaller levels.
 * Pictures enter a cache by name through get(), fromSurface() or prefetch(), and later requests
 * for that name share the one texture. The cache tests write small PNG files into a temporary
 * directory and draw with a software renderer. The mipmap tests need no renderer: they halve
 * surfaces in memory or compute level numbers from sizes.
 */
#include "app/display/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "tests/app/AppTestSupport.h"
#include "app/display/Mipmaps.h"

namespace tessaland {
namespace {

using test::SoftwareCanvas;
using test::TempDir;
using test::writeSolidPng;

// Rows are stepped by pitch because a surface may pad them. The factor 4 holds only for four-byte
// formats such as the one rgba() makes, and the coordinates are not checked.
const std::uint8_t* pixel(SDL_Surface* s, int x, int y) {
  return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

SurfacePtr rgba(int w, int h) {
  // RGBA32 puts the bytes in the order R, G, B, A on any byte order of the machine, so put() and
  // the checks can index channels directly.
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
  // The canvas is declared before the cache so that it is destroyed after it: textures must not
  // outlive their renderer.
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);

  const auto first = cache.get("tile1", true);
  const auto again = cache.get("tile1");
  const auto third = cache.get("tile1", true);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(first.get(), third.get());
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(first->width(), 64);
  EXPECT_EQ(first->levelCount(), 4u) << "64, 32, 16, 8: down to a tenth of its size, no smaller";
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
  // The placeholder is stored under the name like a real picture, so the second request returns it
  // and missing() lists the name once.
  EXPECT_EQ(cache.get("nothing_here").get(), t.get());
  EXPECT_EQ(cache.missing(), (std::vector<std::string>{"nothing_here"}));
}

TEST(TextureCacheTest, SurfacesShareTheCacheByName) {
  TempDir dir;
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);
  auto s = rgba(10, 6);
  const auto t = cache.fromSurface("paper_bg", s.get());
  // The size differs on purpose: if the second surface replaced the first, the width and height
  // checks below would show it.
  auto other = rgba(99, 99);
  EXPECT_EQ(cache.fromSurface("paper_bg", other.get()).get(), t.get());
  EXPECT_EQ(cache.get("paper_bg").get(), t.get());
  EXPECT_EQ(t->width(), 10);
  EXPECT_EQ(t->height(), 6);
}

// The colour of the canvas at (x, y) after clearing it and drawing `t` at its own size.
SDL_Color drawnAt(SoftwareCanvas& canvas, const Texture& t, int x, int y) {
  SDL_Renderer* r = canvas.renderer->get();
  // Clearing wipes what an earlier call drew, so the results of two calls can be compared.
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  // The target has the size of the full level, so pixel (x, y) of the picture lands on (x, y) of
  // the canvas. The canvas must be large enough to contain that point.
  const SDL_Rect dst{0, 0, t.width(), t.height()};
  SDL_RenderCopy(r, t.level(0).texture.get(), nullptr, &dst);
  SDL_Color c{};
  const auto* row = static_cast<const std::uint8_t*>(canvas.surface->pixels) + y * canvas.surface->pitch;
  SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], canvas.surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

Uint32 formatOf(const Texture& t) {
  Uint32 format = 0;
  SDL_QueryTexture(t.level(0).texture.get(), &format, nullptr, nullptr, nullptr);
  return format;
}

// Reads ahead until nothing is left or `seconds` have passed; what is left.
std::size_t makeAllReadAhead(TextureCache& cache, double seconds = 20) {
  // The deadline keeps a read that never finishes from hanging the test. A result of 0 means
  // everything was made; anything else is what was left when time ran out.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until && cache.makeReadAhead(5) > 0) continue;
  return cache.readingAhead();
}

TEST(TextureCacheTest, AReadAheadPictureIsTheTextureGetWouldHaveMade) {
  TempDir dir;
  // Opaque and with alpha: each keeps the texture format SDL picks for its file.
  writeSolidPng(dir.path / "half.png", 40, 30, {20, 200, 90, 128});
  {
    // A 24-bit surface has no alpha channel, so this file differs from half.png in its pixel
    // layout and not just in its colour.
    SurfacePtr opaque(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 24, SDL_PIXELFORMAT_RGB24));
    SDL_FillRect(opaque.get(), nullptr, SDL_MapRGB(opaque->format, 200, 120, 10));
    IMG_SavePNG(opaque.get(), (dir.path / "solid.png").string().c_str());
  }
  SoftwareCanvas canvas(64, 64);
  TextureCache plain(*canvas.renderer, dir.path);
  // Both caches use the same files and renderer; one reads on request, the other ahead, so any
  // difference comes from the read-ahead path.
  TextureCache ahead(*canvas.renderer, dir.path);
  ahead.prefetch({{"half"}, {"solid"}});
  // prefetch() only queues. The count stays at 2 until makeReadAhead() or get() turns the pictures
  // into textures.
  EXPECT_EQ(ahead.readingAhead(), 2u);
  EXPECT_EQ(makeAllReadAhead(ahead), 0u);
  for (const char* name : {"half", "solid"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ahead.has(name));
    const auto a = ahead.get(name);
    const auto p = plain.get(name);
    SurfacePtr file(IMG_Load((dir.path / (std::string(name) + ".png")).string().c_str()));
    // The texture SDL itself makes from the decoded file is the reference for the format. The
    // deleter frees it at the end of each round.
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> sdlMade(
        SDL_CreateTextureFromSurface(canvas.renderer->get(), file.get()), SDL_DestroyTexture);
    Uint32 sdlFormat = 0;
    SDL_QueryTexture(sdlMade.get(), &sdlFormat, nullptr, nullptr, nullptr);
    EXPECT_EQ(formatOf(*a), sdlFormat) << SDL_GetPixelFormatName(formatOf(*a));
    EXPECT_EQ(formatOf(*p), sdlFormat);
    const SDL_Color ca = drawnAt(canvas, *a, 10, 10);
    const SDL_Color cp = drawnAt(canvas, *p, 10, 10);
    EXPECT_EQ(ca.r, cp.r);
    EXPECT_EQ(ca.g, cp.g);
    EXPECT_EQ(ca.b, cp.b);
  }
  EXPECT_EQ(drawnAt(canvas, *ahead.get("solid"), 5, 5).r, 200);
}

TEST(TextureCacheTest, AReadAheadIsTheFirstRequestOfItsName) {
  TempDir dir;
  writeSolidPng(dir.path / "tile1.png", 64, 64, {1, 2, 3, 255});
  writeSolidPng(dir.path / "tile2.png", 64, 64, {1, 2, 3, 255});
  writeSolidPng(dir.path / "marker.png", 16, 16, {1, 2, 3, 255});
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);
  const auto made = cache.get("marker");
  // The first request for tile1 asks for mip levels and the later plain one does not. The first
  // wins, which is why tile1 has four levels further down.
  cache.prefetch({{"tile1", true}, {"tile2", true}, {"tile1"}, {"marker", true}, {"nothing_here"}});
  // Made already, queued twice, without a file: read once or not at all.
  EXPECT_EQ(cache.readingAhead(), 2u);
  EXPECT_TRUE(cache.missing().empty()) << "a read-ahead reports nothing";
  EXPECT_FALSE(cache.has("nothing_here"));

  // get() waits for a picture still being read; its mip levels come with it.
  const auto t = cache.get("tile2");
  // get() was called without the mipmap flag, yet there are four levels: the flag given to
  // prefetch() counted.
  EXPECT_EQ(t->levelCount(), 4u);
  EXPECT_EQ(cache.get("tile2", true).get(), t.get());
  EXPECT_EQ(cache.get("marker", true).get(), made.get());
  EXPECT_EQ(cache.get("tile1")->levelCount(), 4u);
  // The two get() calls took their pictures out of the queue, so makeReadAhead() was never needed.
  EXPECT_EQ(cache.readingAhead(), 0u);
  // The name is reported only now, when a draw would really need the picture.
  EXPECT_TRUE(cache.get("nothing_here")->placeholder());
  EXPECT_EQ(cache.missing(), (std::vector<std::string>{"nothing_here"}));
}

// Draw passes asking for the full level until the full level is made or `seconds` pass; the pass reached.
std::uint64_t passesUntilMade(Texture& t, std::uint64_t pass, double seconds = 20) {
  // Each round passes a new, higher pass number, as successive frames would. The returned value is
  // the last pass that asked for level 0, so callers can count release passes from it. If time
  // runs out it returns all the same, so callers check made(0) themselves.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!t.made(0) && std::chrono::steady_clock::now() < until) t.levelToDraw(0, ++pass);
  return pass;
}

TEST(TextureCacheTest, AMipmappedFileKeepsItsFullLevelOnlyWhileDrawsWantIt) {
  TempDir dir;
  writeSolidPng(dir.path / "tile1.png", 64, 64, {200, 10, 10, 255});
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);
  const auto t = cache.get("tile1", true);
  ASSERT_EQ(t->levelCount(), 4u);
  EXPECT_EQ(t->width(), 64);
  // Right after loading, only the smaller levels exist. width() still reports the full 64 pixels,
  // so layout does not depend on which level is in memory.
  EXPECT_FALSE(t->made(0));
  EXPECT_TRUE(t->made(1));
  // Asked for, the next level stands in while the file is read again.
  EXPECT_EQ(t->levelToDraw(0, 1), 1u);
  EXPECT_EQ(t->levelToDraw(2, 1), 2u);
  const std::uint64_t made = passesUntilMade(*t, 1);
  ASSERT_TRUE(t->made(0));
  EXPECT_EQ(t->level(0).width, 64);
  EXPECT_EQ(drawnAt(canvas, *t, 5, 5).r, 200);
  // Drawn smaller, it stays for a while, then goes; asked for again, it comes back.
  EXPECT_EQ(t->levelToDraw(1, made + Texture::RELEASE_PASSES), 1u);
  EXPECT_TRUE(t->made(0));
  // The count starts at the last pass that wanted level 0. A distance of exactly RELEASE_PASSES
  // still keeps the level, and one more drops it.
  t->levelToDraw(1, made + Texture::RELEASE_PASSES + 1);
  EXPECT_FALSE(t->made(0));
  // Pass numbers go on from the last one used, so they never run backwards for this texture.
  passesUntilMade(*t, made + Texture::RELEASE_PASSES + 1);
  EXPECT_TRUE(t->made(0));
  // Dropping and remaking the full level happens inside the same Texture, so pointers held
  // elsewhere stay valid.
  EXPECT_EQ(cache.get("tile1").get(), t.get());
}

TEST(TextureCacheTest, PicturesMadeFromSurfacesOrWithoutMipmapsKeepEveryLevel) {
  TempDir dir;
  writeSolidPng(dir.path / "marker.png", 64, 64, {1, 2, 3, 255});
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);
  auto s = rgba(64, 64);
  const auto drawn = cache.fromSurface("rules_art", s.get(), true);
  ASSERT_EQ(drawn->levelCount(), 4u);
  EXPECT_TRUE(drawn->made(0));
  // A surface has no file to read level 0 from again, so it is kept and can be drawn from the
  // first pass on.
  EXPECT_FALSE(drawn->fullLevelOnDemand());
  EXPECT_EQ(drawn->levelToDraw(0, 1), 0u);
  // Without mipmaps there is no smaller level to stand in, so the only level is made at once.
  EXPECT_TRUE(cache.get("marker")->made(0));
}

TEST(TextureCacheTest, AReleasedPictureIsMadeAgainFromItsFile) {
  TempDir dir;
  writeSolidPng(dir.path / "intro_bg.png", 32, 32, {10, 20, 30, 255});
  SoftwareCanvas canvas;
  TextureCache cache(*canvas.renderer, dir.path);
  // A weak pointer leaves the cache as the only owner. With a shared one, the texture would
  // survive release() and expired() could not show that it was freed.
  std::weak_ptr<Texture> first = cache.get("intro_bg");
  auto s = rgba(8, 8);
  const auto fromSurface = cache.fromSurface("paper_bg", s.get());

  cache.release("intro_bg");
  cache.release("paper_bg");
  // Releasing a name the cache does not know must do nothing, not even add it to missing().
  cache.release("never_made");
  EXPECT_TRUE(first.expired()) << "nothing else held it";
  EXPECT_FALSE(cache.has("intro_bg"));
  EXPECT_EQ(cache.get("paper_bg").get(), fromSurface.get()) << "no file to make it again from";
  const auto again = cache.get("intro_bg");
  EXPECT_FALSE(again->placeholder());
  EXPECT_EQ(drawnAt(canvas, *again, 3, 3).b, 30);
  EXPECT_TRUE(cache.missing().empty());
}

TEST(MipmapTest, EachLevelHalvesTheOneBeforeDownToOnePixel) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  // Odd sides round down and no side falls below 1: 5x3 becomes 2x1, then 1x1. In 8x2 the height
  // reaches 1 first and stays there while the width goes on halving.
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
  // Four by two pixels make two blocks of 2x2, so the result is one pixel for each block.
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
  // (0 + 100 + 200 + 100) / 4 = 100.
  EXPECT_EQ(left[0], 100);
  EXPECT_EQ(left[3], 255);
  const std::uint8_t* right = pixel(half.get(), 1, 0);
  // Transparent pixels lend no black to the edge: the colour stays pure red.
  EXPECT_EQ(right[0], 255);
  EXPECT_EQ(right[1], 0);
  // Alpha itself is a plain average: 255 / 4 = 63.75, rounded to 64. Only the colour is weighted,
  // 255 * 255 / 255 = 255 for red.
  EXPECT_EQ(right[3], 64);
}

TEST(MipmapTest, KeepsTheLevelsDrawsDownToTheSmallestScaleChoose) {
  struct Case {
    double smallestScale;
    std::size_t levels;
  };
  // The counts follow log2(1 / scale), rounded to the nearest whole number, plus one for the full
  // level. For 0.75 that is 0.42, so 1 level; for 0.7 it is 0.51, so 2; for 0.1 it is 3.32, so 4.
  // A scale of 0 has no logarithm and gives one level.
  const Case cases[] = {{1, 1}, {0.75, 1}, {0.7, 2}, {0.5, 2}, {0.3, 3}, {0.25, 3}, {0.1, 4}, {0.01, 8}, {0, 1}};
  for (const auto& c : cases) EXPECT_EQ(mipLevelsNeeded(c.smallestScale), c.levels) << c.smallestScale;

  // Every size a tile is drawn at, from a tenth to the full 512 pixels, picks
  // a level the chain holds, and the same one the full chain would give.
  const std::size_t kept = mipLevelsNeeded(SMALLEST_MIPMAPPED_SCALE);
  // The smallest size is the critical one: 512 / 51.2 = 10 and log2(10) = 3.32, so it wants level
  // 3, the last of the four kept.
  for (double drawn = 51.2; drawn <= 512; drawn += 0.5) {
    const std::size_t wanted = mipLevelFor(512, 512, 10, drawn, drawn);
    ASSERT_LT(wanted, kept) << drawn;
    EXPECT_EQ(mipLevelFor(512, 512, kept, drawn, drawn), wanted) << drawn;
  }

  auto src = rgba(512, 512);
  const auto chain = buildMipChain(src.get(), kept);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain.back()->w, 64);
  // A limit of 0 gives an empty chain, without even the full level.
  EXPECT_TRUE(buildMipChain(src.get(), 0).empty());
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
  // The level is log2(512 / drawn), rounded and held between 0 and the last level. 400 gives 0.36
  // and stays at 0, while 362 gives just over 0.5 and moves to 1. 1024 would be -1 and becomes 0;
  // 0.1 and 0 end at level 9.
  for (const auto& c : cases) {
    EXPECT_EQ(mipLevelFor(512, 512, 10, c.drawn, c.drawn), c.level) << c.drawn;
  }
  // A stretched picture keeps the detail its longer axis needs.
  EXPECT_EQ(mipLevelFor(512, 512, 10, 512, 64), 0u);
  // With a single level the answer is 0, although 10 pixels would pick level 6 from the full
  // chain.
  EXPECT_EQ(mipLevelFor(512, 512, 1, 10, 10), 0u);
}

}  // namespace
}  // namespace tessaland
