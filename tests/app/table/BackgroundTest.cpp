#include "app/table/Background.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "app/display/Image.h"
#include "tests/app/table/TableTestSupport.h"

namespace tessaland {
namespace {

using test::TableApp;

constexpr int B = Background::BLOCK;

struct Extent {
  int left, top, right, bottom;
  bool operator==(const Extent&) const = default;
};

Extent extentOf(const Background& g) { return {g.left(), g.top(), g.right(), g.bottom()}; }

// Every block covers its own square of the grid from (-L, -T) to (R, B),
// each once, and nothing lies outside: the grid has no holes or doubles.
void expectWholeGrid(const Background& g) {
  std::set<std::pair<int, int>> blocks;
  for (const auto& child : g.children()) {
    const auto& block = dynamic_cast<const Image&>(*child);
    EXPECT_EQ(block.texture()->name(), "background");
    EXPECT_EQ(block.width, B);
    EXPECT_EQ(block.scaleX, 1);
    const int bx = static_cast<int>(block.x) / B;
    const int by = static_cast<int>(block.y) / B;
    EXPECT_EQ(bx * B, block.x);
    EXPECT_EQ(by * B, block.y);
    EXPECT_TRUE(blocks.insert({bx, by}).second) << "block " << bx << ", " << by << " twice";
    EXPECT_TRUE(bx >= -g.left() && bx < g.right() && by >= -g.top() && by < g.bottom())
        << "block " << bx << ", " << by << " outside the grid";
  }
  EXPECT_EQ(blocks.size(), static_cast<std::size_t>((g.left() + g.right()) * (g.top() + g.bottom())));
}

class BackgroundTest : public ::testing::Test {
 protected:
  TableApp rig;
};

TEST_F(BackgroundTest, StartsAsSixByFourBlocksAroundTheStartTile) {
  Background g(rig.textures());
  EXPECT_EQ(extentOf(g), (Extent{3, 2, 3, 2}));
  EXPECT_EQ(g.numChildren(), 24u);
  EXPECT_EQ(g.bounds(&g), (RectF{-6144, -4096, 6 * B, 4 * B}));
  expectWholeGrid(g);
}

TEST_F(BackgroundTest, GrowsOneBlockPerFourPlacesOnEachSide) {
  struct Case {
    Cell lo, hi;
    Extent expected;
  };
  const Case cases[] = {
      {{-3, 0}, {0, 0}, {3, 2, 3, 2}},
      {{-4, 0}, {0, 0}, {4, 2, 3, 2}},
      {{-9, 0}, {0, 0}, {5, 2, 3, 2}},
      {{0, -4}, {0, 0}, {3, 3, 3, 2}},
      {{0, 0}, {4, 0}, {3, 2, 4, 2}},
      {{0, 0}, {0, 8}, {3, 2, 3, 4}},
      {{-4, -8}, {11, 12}, {4, 4, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "board " << c.lo.x << "," << c.lo.y << " .. " << c.hi.x << "," << c.hi.y);
    Background g(rig.textures());
    g.extendTo(c.lo, c.hi);
    EXPECT_EQ(extentOf(g), c.expected);
    expectWholeGrid(g);
  }
}

TEST_F(BackgroundTest, NeverShrinksNorAddsTwice) {
  Background g(rig.textures());
  g.extendTo({-8, -4}, {4, 4});
  const std::size_t blocks = g.numChildren();
  g.extendTo({-8, -4}, {4, 4});
  g.extendTo({0, 0}, {0, 0});
  EXPECT_EQ(g.numChildren(), blocks);
  EXPECT_EQ(extentOf(g), (Extent{5, 3, 4, 3}));
  g.extendTo({-12, -4}, {4, 4});
  EXPECT_EQ(extentOf(g), (Extent{6, 3, 4, 3}));
  expectWholeGrid(g);
}

TEST_F(BackgroundTest, TheBoardsExtentSkipsTilesNotOnTheBoard) {
  EXPECT_EQ(Background::boardExtent({}), (std::pair<Cell, Cell>{{999, 999}, {0, 0}}));

  std::vector<TilePtr> tiles;
  for (const Cell c : {Cell{0, 0}, Cell{-4, 2}, Cell{5, -1}, Cell{OFF_BOARD, OFF_BOARD}}) {
    tiles.push_back(Tile::fromPic(1, static_cast<int>(tiles.size()) + 1));
    tiles.back()->position(c.x, c.y);
  }
  const auto [lo, hi] = Background::boardExtent(tiles);
  EXPECT_EQ(lo, (Cell{-4, -1}));
  EXPECT_EQ(hi, (Cell{5, 2}));

  // A tile fixed at x = -4 adds one column on the left.
  Background g(rig.textures());
  g.extendTo(lo, hi);
  EXPECT_EQ(extentOf(g), (Extent{4, 2, 4, 2}));
  EXPECT_EQ(g.numChildren(), 24u + 4 + 4);
}

// The ground covers the screen, so a frame need not clear it first; where it
// does not (its edge on screen, a block gone) the frame is cleared as before,
// never showing what the last frame left.
TEST_F(BackgroundTest, AFrameIsClearedWhereTheGroundLeavesTheScreenUncovered) {
  App& app = rig.app();
  const int W = App::STAGE_WIDTH;
  const int H = App::STAGE_HEIGHT;
  const auto ground = std::make_shared<Background>(rig.textures());
  app.gpuLayer().addChild(ground);
  const auto pixel = [](const SDL_Surface& s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<const Uint32*>(s.pixels)[y * s.pitch / 4 + x], s.format, &r, &g, &b);
    return std::array<int, 3>{r, g, b};
  };
  // A frame drawn over what a red one left.
  const auto frameOverRed = [&] {
    SDL_Renderer* r = app.renderer().get();
    SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
    SDL_RenderClear(r);
    return app.capture();
  };
  const std::array<int, 3> red{255, 0, 0};
  const std::array<int, 3> black{0, 0, 0};
  // The grid's right edge 100 pixels inside the screen.
  ground->setPosition(W - 100 - 3.0 * B, 0);
  SurfacePtr shot = frameOverRed();
  ASSERT_TRUE(shot);
  EXPECT_EQ(pixel(*shot, W - 50, H / 2), black);
  EXPECT_NE(pixel(*shot, W - 150, H / 2), red);
  // Covering all of it, but for one block hidden.
  ground->setPosition(W / 2.0, H / 2.0);
  for (const auto& child : ground->children()) {
    if (child->x == 0 && child->y == 0) child->visible = false;
  }
  shot = frameOverRed();
  ASSERT_TRUE(shot);
  EXPECT_EQ(pixel(*shot, W / 2 + 10, H / 2 + 10), black);
  EXPECT_NE(pixel(*shot, W / 2 - 10, H / 2 - 10), red);
}

}  // namespace
}  // namespace tessaland
