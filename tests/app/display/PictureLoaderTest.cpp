// Reading pictures ahead on helper threads: every queued picture comes back
// once, in the format its texture takes, with or without mip levels.

#include "app/display/PictureLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "tests/app/AppTestSupport.h"

namespace tessaland {
namespace {

using test::TempDir;
using test::writeSolidPng;

// Takes what has finished until nothing is queued (or a generous time has passed).
std::vector<PictureLoader::Finished> takeAll(PictureLoader& loader) {
  // Each wait is short, so the loop looks at the queue and the deadline again at least every 50 ms
  // or so. On a timeout it returns what it has, and the caller's count then fails instead of the
  // test hanging.
  std::vector<PictureLoader::Finished> out;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (loader.size() > 0 && std::chrono::steady_clock::now() < until) {
    if (auto f = loader.takeFinished(std::chrono::milliseconds(50))) out.push_back(std::move(*f));
  }
  return out;
}

// Names identify the entries, not paths: one file under six names is six entries, while the second
// "tile" adds nothing, which makes 8. The first request for a name stands, so the tile keeps its
// mip levels.
TEST(PictureLoaderTest, ReadsEveryQueuedPictureOnceInItsTextureFormat) {
  TempDir dir;
  writeSolidPng(dir.path / "clear.png", 30, 20, {10, 20, 30, 100});
  writeSolidPng(dir.path / "tile.png", 64, 64, {10, 20, 30, 255});
  // A directory under a picture's name exists but cannot be read as one. It must still come back,
  // with no levels, or the queue would never empty.
  std::filesystem::create_directories(dir.path / "broken.png");
  PictureLoader loader(2);
  for (int i = 0; i < 6; ++i) loader.add("clear" + std::to_string(i), dir.path / "clear.png", false);
  loader.add("tile", dir.path / "tile.png", true);
  loader.add("tile", dir.path / "tile.png", false);
  loader.add("broken", dir.path / "broken.png", false);
  EXPECT_EQ(loader.size(), 8u);
  EXPECT_TRUE(loader.queued("tile"));
  EXPECT_FALSE(loader.take("unknown"));

  std::set<std::string> names;
  for (auto& f : takeAll(loader)) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(names.insert(f.name).second) << "taken twice";
    if (f.name == "broken") {
      EXPECT_TRUE(f.picture.levels.empty());
    } else if (f.name == "tile") {
      EXPECT_TRUE(f.mipmaps);
      // Each level halves the one before: 64, 32, 16, 8.
      ASSERT_EQ(f.picture.levels.size(), 4u);
      EXPECT_EQ(f.picture.levels[3]->w, 8);
    } else {
      ASSERT_EQ(f.picture.levels.size(), 1u);
      EXPECT_EQ(f.picture.levels[0]->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
      EXPECT_EQ(f.picture.levels[0]->w, 30);
    }
  }
  EXPECT_EQ(names.size(), 8u);
  EXPECT_EQ(loader.size(), 0u);
}

// With a single helper thread and three entries, the last can be asked for before its turn. Taking
// it removes it from the queue and leaves the other two.
TEST(PictureLoaderTest, TakingAPictureWhoseTurnHasNotComeReadsItAtOnce) {
  TempDir dir;
  // Three bytes per pixel and no alpha channel, so the saved file is opaque.
  SurfacePtr opaque(SDL_CreateRGBSurfaceWithFormat(0, 12, 8, 24, SDL_PIXELFORMAT_RGB24));
  SDL_FillRect(opaque.get(), nullptr, SDL_MapRGB(opaque->format, 1, 2, 3));
  IMG_SavePNG(opaque.get(), (dir.path / "solid.png").string().c_str());
  PictureLoader loader(1);
  for (const char* name : {"a", "b", "c"}) loader.add(name, dir.path / "solid.png", false);
  const auto c = loader.take("c");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->picture.levels.size(), 1u);
  // Opaque art needs no alpha: the texture format SDL picks for it.
  EXPECT_EQ(c->picture.levels[0]->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
  EXPECT_EQ(loader.size(), 2u);
  EXPECT_FALSE(loader.queued("c"));
  // The one being read is waited for.
  EXPECT_EQ(loader.take("a")->picture.levels.size(), 1u);
}

TEST(PictureLoaderTest, TakingWhatHasFinishedMayWaitForIt) {
  TempDir dir;
  writeSolidPng(dir.path / "a.png", 256, 256, {1, 2, 3, 255});
  PictureLoader loader(1);
  // An empty queue has nothing to wait for, so the call returns empty.
  EXPECT_FALSE(loader.takeFinished(std::chrono::seconds(1))) << "nothing is being read: no wait";
  loader.add("a", dir.path / "a.png", true);
  const auto a = loader.takeFinished(std::chrono::seconds(20));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "a");
  // Four levels here as for the 64 px tile, ending at 32 px, so the chain does not run down to a
  // single pixel.
  EXPECT_EQ(a->picture.levels.size(), 4u);
  EXPECT_EQ(loader.size(), 0u);
}

// The inner block destroys the loader with up to twelve pictures still queued or being read, and
// before the directory they come from goes. Reaching the end without a crash or a hang is the
// whole check.
TEST(PictureLoaderTest, GoesAwaySafelyWhileReading) {
  TempDir dir;
  writeSolidPng(dir.path / "big.png", 1024, 1024, {1, 2, 3, 255});
  {
    PictureLoader loader(4);
    for (int i = 0; i < 12; ++i) loader.add("big" + std::to_string(i), dir.path / "big.png", true);
  }
  SUCCEED();
}

}  // namespace
}  // namespace tessaland
