/*
 * Builds drawn tiles from picture numbers and checks that a change reaches both halves, the model
 * in tile and the nodes under image. Turning a tile moves its art together with the points where
 * pieces go; pieces and markers are then checked by their centres in the tile's own 512 by 512
 * space. Frames fade and pieces grow on the rig's clock, so a test starts the animation, advances
 * the rig and only then reads the value reached.
 */
#include "app/table/DrawnTile.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/Region.h"
#include "tests/app/table/TableTestSupport.h"

namespace tessaland {
namespace {

using test::TableApp;

// Unturned, it has piece places for TOP, RIGHT and quadrants 0 and 1, but none for BOTTOM, LEFT,
// CENTER or quadrants 2 and 3, so one picture serves both outcomes.
constexpr int PIC_ROAD_AND_CAP = 1;  // road TOP-BOTTOM, field cap on the RIGHT
constexpr int PLAYER = 9;

std::optional<PointF> pt(double x, double y) { return PointF{x, y}; }

class DrawnTileTest : public ::testing::Test {
 protected:
  DrawnTilePtr make(int pic = PIC_ROAD_AND_CAP) { return DrawnTile::fromPic(rig.textures(), rig.tweens(), pic, 1); }

  TableApp rig;
};

// Where a point of a node's own space lands in the tile group.
PointF inTile(const Node& node, const DrawnTile& t, PointF local = {}) {
  // The transform ends at the tile group, so the group's own position and pivot do not enter the
  // result.
  return node.transformTo(t.image.get()).apply(local);
}

TEST_F(DrawnTileTest, IsBuiltInLayersOnAPictureTileOnly) {
  auto t = make();
  ASSERT_EQ(t->image->numChildren(), 5u);
  std::vector<std::string> names;
  for (const auto& c : t->image->children()) names.push_back(c->name);
  EXPECT_EQ(names, (std::vector<std::string>{"tile1", "frameHolder", "markersHolder", "meepleHolder", "rotate"}));
  EXPECT_EQ(t->image->name, "tile");
  EXPECT_EQ(t->img->texture()->name(), "tile1");
  EXPECT_GT(t->img->texture()->levelCount(), 1u) << "tile art is mipmapped";
  EXPECT_FALSE(t->rotateImage->visible);
  EXPECT_TRUE(t->lastFrameColor.empty());
  // The group's pivot is the tile's centre.
  t->image->setPosition(1000, 2000);
  EXPECT_EQ(t->image->screenBounds(), (RectF{744, 1744, 512, 512}));

  EXPECT_THROW(DrawnTile(rig.textures(), rig.tweens(), Tile::fromPic(1, 1, true)), std::invalid_argument);
  EXPECT_THROW(DrawnTile::fromPic(rig.textures(), rig.tweens(), 36, 1), std::out_of_range);
}

TEST_F(DrawnTileTest, TurningMovesTheArtAndThePiecePlaces) {
  auto t = make();
  // One step is a clockwise quarter turn, taking (x, y) to (512 - y, x) and each place to the next
  // side or quadrant. The cap's (435, 242) on the RIGHT becomes (270, 435) at the BOTTOM, and
  // quadrant 0's (113, 142) becomes quadrant 1's (370, 113).
  t->rotate(1);

  EXPECT_EQ(t->tile->rotation, 1);
  // The art's top-left corner is now at the top right.
  const PointF corner = inTile(*t->img, *t);
  EXPECT_NEAR(corner.x, 512, 1e-9);
  EXPECT_NEAR(corner.y, 0, 1e-9);
  // The field cap's place moves with its side to the bottom; the road's stays at the centre.
  EXPECT_EQ(t->regionPoint(Region::BOTTOM), pt(270, 435));
  EXPECT_EQ(t->regionPoint(Region::RIGHT), pt(256, 256));
  EXPECT_EQ(t->regionPoint(Region::TOP), std::nullopt);
  EXPECT_EQ(t->quadrantPoint(1), pt(370, 113));
  EXPECT_EQ(t->quadrantPoint(2), pt(96, 347));
  EXPECT_EQ(t->quadrantPoint(0), std::nullopt);

  t->rotate(1);
  t->rotate(1);
  t->rotate(1);
  // Four turns make a full circle, so the places must equal the tile's table row exactly; only the
  // art's corner, which comes from a floating-point transform, gets a tolerance.
  const TileRow& row = *tileRowForPic(PIC_ROAD_AND_CAP);
  EXPECT_EQ(t->tile->rotation, 0);
  EXPECT_EQ(t->tile->featureMarkerOverrides, row.featLoc);
  EXPECT_EQ(t->tile->quadMarkerOverrides, row.quadLoc);
  EXPECT_EQ(t->tile->features, row.features);
  const PointF back = inTile(*t->img, *t);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(DrawnTileTest, ExternalPiecesAreDrawnOnlyWhereTheSlotHasAPlace) {
  struct Case {
    int region;
    int quadrant;
    const char* picture;  // null: neither piece nor picture
    PointF at;
  };
  // A piece goes either on a region or on a quadrant, with -1 for the one not used; the first
  // gives a follower picture, the second a farmer. BOTTOM has no place although the road reaches
  // it, as the road's single place is listed under TOP.
  const Case cases[] = {
      {Region::TOP, -1, "blue_follower", {256, 256}},
      {Region::RIGHT, -1, "blue_follower", {435, 242}},
      {Region::BOTTOM, -1, nullptr, {}},
      {Region::CENTER, -1, nullptr, {}},
      {-1, 0, "blue_farmer", {113, 142}},
      {-1, 1, "blue_farmer", {347, 416}},
      {-1, 2, nullptr, {}},
      {-1, -1, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "region " << c.region << " quadrant " << c.quadrant);
    auto t = make();
    t->setExternalMeeple(c.region, c.quadrant, PLAYER, "blue");
    if (!c.picture) {
      // Model and picture are refused together, so the tile never counts a piece that is not
      // drawn.
      EXPECT_EQ(t->tile->meeple, nullptr);
      EXPECT_EQ(t->meepleInst, nullptr);
      EXPECT_EQ(t->meepleHolder->numChildren(), 0u);
      continue;
    }
    ASSERT_NE(t->tile->meeple, nullptr);
    EXPECT_EQ(t->tile->meeple->playerID, PLAYER);
    EXPECT_EQ(t->tile->meeple->regionOnTile, c.region);
    EXPECT_EQ(t->tile->meeple->quadrantOnTile, c.quadrant);
    ASSERT_NE(t->meepleInst, nullptr);
    EXPECT_EQ(t->meepleInst->texture()->name(), c.picture);
    // Centred on the place: the picture's middle pixel sits on it.
    EXPECT_EQ(t->meepleInst->bounds(t->image.get()).centre(), c.at);
  }
}

TEST_F(DrawnTileTest, APieceReplacesThePreviousOneAndIsRemovedWithItsModel) {
  auto t = make();
  t->setMeeple(Region::TOP, -1, PLAYER, "red");
  t->setMeeple(-1, 0, PLAYER + 1, "green");
  ASSERT_EQ(t->meepleHolder->numChildren(), 1u);
  EXPECT_EQ(t->meepleInst->texture()->name(), "green_farmer");
  EXPECT_EQ(t->tile->meeple->playerID, PLAYER + 1);
  // The first piece stood on TOP, so -1 shows that the model's piece was replaced whole, not
  // merged with the old one.
  EXPECT_EQ(t->tile->meeple->regionOnTile, -1);

  EXPECT_TRUE(t->removeMeeple());
  EXPECT_EQ(t->meepleInst, nullptr);
  EXPECT_EQ(t->tile->meeple, nullptr);
  EXPECT_EQ(t->meepleHolder->numChildren(), 0u);
  EXPECT_FALSE(t->removeMeeple());
}

TEST_F(DrawnTileTest, MarkersAreTaggedWithTheirPlaceAndRemovedTogether) {
  auto t = make();
  MeepleMarkerImage* road = t->addRegionMarker(Region::TOP);
  MeepleMarkerImage* cap = t->addRegionMarker(Region::RIGHT);
  // A side without a place gives null and leaves no trace: below, the lists hold just the accepted
  // markers, and the holder has 3 children after five calls.
  EXPECT_EQ(t->addRegionMarker(Region::LEFT), nullptr);
  MeepleMarkerImage* farm = t->addQuadrantMarker(1);
  EXPECT_EQ(t->addQuadrantMarker(3), nullptr);

  ASSERT_TRUE(road && cap && farm);
  EXPECT_EQ(t->regionMarkers, (std::vector<int>{Region::TOP, Region::RIGHT}));
  EXPECT_EQ(t->quadrantMarkers, (std::vector<int>{1}));
  EXPECT_EQ(t->markersHolder->numChildren(), 3u);

  EXPECT_EQ(cap->name, "follower_marker");
  EXPECT_EQ(cap->texture()->name(), "follower_marker");
  EXPECT_EQ(cap->region, Region::RIGHT);
  EXPECT_EQ(cap->quadrant, -1);
  EXPECT_EQ(cap->bounds(t->image.get()).centre(), (PointF{435, 242}));
  EXPECT_EQ(farm->name, "farmer_marker");
  EXPECT_EQ(farm->texture()->name(), "farmer_marker");
  EXPECT_EQ(farm->region, -1);
  EXPECT_EQ(farm->quadrant, 1);
  EXPECT_EQ(farm->bounds(t->image.get()).centre(), (PointF{347, 416}));

  t->removeMarkers();
  EXPECT_TRUE(t->regionMarkers.empty());
  EXPECT_TRUE(t->quadrantMarkers.empty());
  EXPECT_EQ(t->markersHolder->numChildren(), 0u);
}

TEST_F(DrawnTileTest, AFrameFadesInAndReplacesTheLastOne) {
  auto t = make();
  t->setFrame("red");
  ASSERT_EQ(t->frameHolder->numChildren(), 1u);
  auto& red = dynamic_cast<Image&>(t->frameHolder->childAt(0));
  EXPECT_EQ(red.texture()->name(), "red_frame");
  // The fade starts from nothing and moves only with the clock: 350 ms gives about half and 700 ms
  // the full frame.
  EXPECT_EQ(red.alpha, 0);
  rig.advance(350);
  EXPECT_NEAR(red.alpha, 0.5, 0.03);
  rig.advance(350);
  EXPECT_EQ(red.alpha, 1);

  // With a duration of 0 the frame is opaque at once, without the clock moving. The red image has
  // left the holder by now, so its reference must not be read again.
  t->setFrame("blue", 0);
  ASSERT_EQ(t->frameHolder->numChildren(), 1u);
  auto& blue = dynamic_cast<Image&>(t->frameHolder->childAt(0));
  EXPECT_EQ(blue.texture()->name(), "blue_frame");
  EXPECT_EQ(blue.alpha, 1);
  EXPECT_EQ(t->lastFrameColor, "blue");

  t->clearFrame();
  EXPECT_FALSE(t->hasFrame());
  EXPECT_EQ(t->lastFrameColor, "blue");
}

TEST_F(DrawnTileTest, APlacedPieceGrowsAfterASecondUntilStopped) {
  auto t = make();
  t->setMeeple(Region::TOP, -1, PLAYER, "yellow");
  t->enlargeMeeple();
  // The piece waits 1000 ms and then grows for 800 ms, so 990 ms falls just short of the start,
  // and 1400 ms is 400 / 800 of the way.
  rig.advance(990);
  EXPECT_EQ(t->meepleInst->scaleX, 1);
  rig.advance(410);  // 1.4 s: halfway through the growth
  EXPECT_NEAR(t->meepleInst->scaleX, 1.35, 0.02);
  rig.advance(400);
  EXPECT_DOUBLE_EQ(t->meepleInst->scaleX, DrawnTile::ENLARGE_SCALE);
  EXPECT_DOUBLE_EQ(t->meepleInst->scaleY, DrawnTile::ENLARGE_SCALE);
  // It grows about its place.
  EXPECT_EQ(t->meepleInst->bounds(t->image.get()).centre(), (PointF{256, 256}));

  // Leaving the table stops what still runs on a tile.
  auto other = make();
  other->setMeeple(-1, 0, PLAYER, "yellow");
  other->enlargeMeeple();
  other->setFrame("yellow", 2000);
  rig.advance(1200);
  other->stopAnimations();
  // Left running, both would finish within this second. Instead they keep their values from 1200
  // ms: the growth at 200 of its 800 ms, the fade at 1200 / 2000 = 0.6.
  rig.advance(1000);
  EXPECT_NEAR(other->meepleInst->scaleX, 1 + (DrawnTile::ENLARGE_SCALE - 1) * 200 / 800, 1e-9);
  EXPECT_NEAR(other->frameHolder->childAt(0).alpha, 0.6, 1e-9);
}

}  // namespace
}  // namespace tessaland
