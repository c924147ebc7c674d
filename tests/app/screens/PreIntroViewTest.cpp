// The splash: its 500 ms, the textures it makes and the back key.

#include <gtest/gtest.h>

#include "app/display/TextureCache.h"
#include "app/screens/PreIntroView.h"
#include "app/screens/TextureCatalogue.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland {
namespace {

using test::ScreensRig;
using test::ScreensTest;

class PreIntroViewTest : public ScreensTest {};

TEST_F(PreIntroViewTest, TheCatalogueListsTheTablePicturesInLoadOrder) {
  const auto& entries = TextureCatalogue::entries();
  ASSERT_EQ(entries.size(), 3u + 10 + 4 + 5 + 5 + 13 + 35);
  EXPECT_EQ(entries.front().name, "background");
  EXPECT_EQ(entries[1].name, "paper_bg");
  EXPECT_EQ(entries[2].name, "marker");
  EXPECT_EQ(entries[3].name, "blue_follower");
  EXPECT_EQ(entries[4].name, "blue_farmer");
  EXPECT_EQ(entries[12].name, "purple_farmer");
  EXPECT_EQ(entries[16].name, "points_badge");
  EXPECT_EQ(entries[17].name, "blue_frame");
  EXPECT_EQ(entries[22].name, "blue_field");
  EXPECT_EQ(entries[40].name, "tile1");
  EXPECT_EQ(entries.back().name, "tile35");
  // The board's 512 pictures have their smaller levels, nothing else.
  for (const auto& e : entries) {
    const bool board = e.name.rfind("tile", 0) == 0 || e.name == "marker" ||
                       e.name.find("_frame") != std::string::npos;
    EXPECT_EQ(e.mipmaps, board) << e.name;
  }
}

TEST_F(PreIntroViewTest, OpensTheIntroAfterHalfASecondWithEveryTextureMade) {
  ScreensRig rig(dir.path);
  ASSERT_NE(rig.viewAs<PreIntroView>(), nullptr);
  EXPECT_FALSE(TextureCatalogue::ready(rig.app().textures()));
  rig.advance(480);
  EXPECT_NE(rig.viewAs<PreIntroView>(), nullptr);
  rig.advance(40);
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
  EXPECT_EQ(ModelLocator::getInstance().currentViewClassName, "IntroView");
  TextureCache& textures = rig.app().textures();
  EXPECT_TRUE(TextureCatalogue::ready(textures));
  // Every picture was found, and the tile art has its mip levels.
  for (const auto& e : TextureCatalogue::entries()) {
    EXPECT_FALSE(textures.get(e.name)->placeholder()) << e.name;
  }
  EXPECT_GT(textures.get("tile12")->levelCount(), 1u);
  // Its art left with it.
  EXPECT_EQ(rig.app().screenHolder().findByName("PreIntroClass"), nullptr);
}

TEST_F(PreIntroViewTest, BackOpensTheIntroAtOnceAndTheTexturesStillCome) {
  ScreensRig rig(dir.path);
  rig.advance(100);
  rig.back();
  auto* intro = rig.viewAs<IntroView>();
  ASSERT_NE(intro, nullptr);
  rig.advance(450);
  EXPECT_TRUE(TextureCatalogue::ready(rig.app().textures()));
  EXPECT_EQ(rig.app().textures().readingAhead(), 0u);
  // The intro stays the one opened by the key.
  EXPECT_EQ(rig.viewAs<IntroView>(), intro);
}

TEST_F(PreIntroViewTest, TheSplashIsDrawnBeforeAnyTableTextureIsMade) {
  ScreensRig rig(dir.path);
  TextureCache& textures = rig.app().textures();
  const auto made = [&] {
    std::size_t n = 0;
    for (const auto& e : TextureCatalogue::entries()) n += textures.has(e.name) ? 1 : 0;
    return n;
  };
  // Everything is being read on helper threads, nothing waits for it.
  EXPECT_EQ(made(), 0u);
  EXPECT_GE(textures.readingAhead(), TextureCatalogue::entries().size());
  // What the first frame shows is settled when its frame hooks run.
  std::vector<std::size_t> madeAtFrame;
  Subscription probe = rig.app().onFrame([&](double) {
    madeAtFrame.push_back(made());
    return false;
  });
  rig.app().step(true);
  ASSERT_EQ(madeAtFrame.size(), 1u);
  EXPECT_EQ(madeAtFrame[0], 0u) << "the first frame shows the splash without waiting";
  EXPECT_NE(rig.visible("PreIntroClass"), nullptr);
}

TEST_F(PreIntroViewTest, TheIntroOpensOnPicturesReadWhileTheSplashShowed) {
  ScreensRig rig(dir.path);
  rig.advance(520);
  ASSERT_NE(rig.viewAs<IntroView>(), nullptr);
  TextureCache& textures = rig.app().textures();
  // Nothing read stays waiting in memory, and no name of the menu art was wrong.
  EXPECT_EQ(textures.readingAhead(), 0u);
  EXPECT_TRUE(textures.missing().empty());
  for (const auto& e : TextureCatalogue::menuEntries()) EXPECT_TRUE(textures.has(e.name)) << e.name;
}

}  // namespace
}  // namespace tessaland
