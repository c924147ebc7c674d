/*
 * Builds tiles from the rows of the tile table and checks what turning, cloning, placing and
 * putting a meeple on them does to their state. Side lists are indexed by region and corner lists
 * by quadrant; a turn moves the entries between slots and, on tiles with pictures, also turns the
 * marker points. Later tests cover the link between tile and meeple, which must hold in both
 * directions and be cut when the meeple is replaced or removed or the tile is destroyed, and the
 * lookup of tiles and cells by coordinates.
 */
#include "core/model/Tile.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tests/core/model/ModelPrinters.h"
#include "core/model/Region.h"

namespace tessaland {
namespace {

using F = Feature;

// Pic numbers start at 1 and the table at 0, so row(12) reads index 11. A pic of 0 would become a
// huge unsigned index, so callers must pass a pic that exists.
const TileRow& row(int pic) { return tilesInit()[static_cast<std::size_t>(pic - 1)]; }

// Expected marker slot after some quarter turns. An empty slot ends the loop at once and stays
// empty, so it is not dereferenced.
MarkerSlot turned(MarkerSlot p, int times) {
  for (int k = 0; k < times && p; ++k) p = turnPointClockwise(*p);
  return p;
}

TEST(TileTest, BuiltFromItsRow) {
  const Tile t(row(12), 40);
  EXPECT_EQ(t.picID, 12);
  EXPECT_EQ(t.id, 40);
  EXPECT_EQ(t.rotation, 0);
  EXPECT_FALSE(t.positioned());
  EXPECT_EQ(t.meeple, nullptr);
  EXPECT_EQ(t.features, row(12).features);
  // The feature info is held beside the feature ids and must match them slot by slot, centre
  // included.
  for (std::size_t s = 0; s < 5; ++s) EXPECT_EQ(t.featureObjs[s], tileFeatureInfo(t.features[s]));
  EXPECT_EQ(t.CENTER_FEATURE_ID(), F::C2);
  // The pics run from 1 to 35, and fromPic rejects the neighbours on both ends by throwing.
  EXPECT_THROW(Tile::fromPic(0, 1), std::out_of_range);
  EXPECT_THROW(Tile::fromPic(36, 1), std::out_of_range);
}

TEST(TileTest, PicOneTurnedOnce) {
  for (bool modelOnly : {true, false}) {
    SCOPED_TRACE(modelOnly ? "model only" : "with pictures");
    Tile t(row(1), 1, modelOnly);
    t.rotate(1);
    EXPECT_EQ(t.rotation, 1);
    // Row 1 reads N, R, FC, R, N. One clockwise turn moves each side entry to the next slot, the
    // last one wrapping to LEFT, so FC goes from RIGHT (2) to BOTTOM (3) while the centre stays.
    EXPECT_EQ(t.features, (std::array<F, 5>{F::R, F::N, F::R, F::FC, F::N}));
    EXPECT_EQ(t.farms, (std::array<int, 4>{0, 0, 1, 1}));
    EXPECT_EQ(t.farmWalls, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(t.featureObjs[Region::BOTTOM]->id, F::FC);
    EXPECT_EQ(t.featureObjs[Region::TOP], std::nullopt);
    EXPECT_EQ(t.featureMarkerOverrides[Region::TOP], std::nullopt);
    // The middle of the picture maps to itself, so this point is the same in both forms.
    EXPECT_EQ(t.featureMarkerOverrides[Region::RIGHT], (Point{256, 256}));
    if (modelOnly) {
      // Without pictures the entry changes slot but keeps its row coordinates. With pictures the
      // point turns as well: (435, 242) becomes (512 - 242, 435) = (270, 435).
      EXPECT_EQ(t.featureMarkerOverrides[Region::BOTTOM], (Point{435, 242}));
      EXPECT_EQ(t.quadMarkerOverrides[Quadrant::TOP_RIGHT], (Point{113, 142}));
    } else {
      EXPECT_EQ(t.featureMarkerOverrides[Region::BOTTOM], (Point{270, 435}));
      EXPECT_EQ(t.quadMarkerOverrides[Quadrant::TOP_RIGHT], (Point{370, 113}));
      EXPECT_EQ(t.quadMarkerOverrides[Quadrant::BOTTOM_RIGHT], (Point{96, 347}));
    }
  }
  // A drawn tile turned without pictures keeps its points.
  Tile t(row(1), 1, false);
  t.rotate(1, false);
  EXPECT_EQ(t.featureMarkerOverrides[Region::BOTTOM], (Point{435, 242}));
}

// Every row, in both forms: after k single steps each side list holds the row's
// entry from (i - k) mod 4 with the centre fixed, points turned k times with
// pictures and untouched without; four steps give the row back.
TEST(TileTest, StepwiseTurnsFollowTheRowAndFourRestoreIt) {
  for (const TileRow& r : tilesInit()) {
    for (bool modelOnly : {true, false}) {
      SCOPED_TRACE("pic " + std::to_string(r.pic) + (modelOnly ? " model only" : " with pictures"));
      Tile t(r, 1, modelOnly);
      for (int k = 1; k <= 4; ++k) {
        t.rotateRight();
        ASSERT_EQ(t.rotation, k % 4);
        const int pointTurns = modelOnly ? 0 : k;
        for (std::size_t i = 0; i < 4; ++i) {
          // Slot i was filled from k slots back: for k = 1, slot 0 holds entry 3 and slot 1 holds
          // entry 0. Adding 4 before subtracting keeps the unsigned value from wrapping below
          // zero, and k = 4 gives i itself.
          const std::size_t from = (i + 4 - static_cast<std::size_t>(k % 4)) % 4;
          EXPECT_EQ(t.features[i], r.features[from]);
          EXPECT_EQ(t.featureObjs[i], tileFeatureInfo(r.features[from]));
          EXPECT_EQ(t.farmWalls[i], r.farmWalls[from]);
          EXPECT_EQ(t.farms[i], r.farms[from]);
          EXPECT_EQ(t.featureMarkerOverrides[i], turned(r.featLoc[from], pointTurns));
          EXPECT_EQ(t.quadMarkerOverrides[i], turned(r.quadLoc[from], pointTurns));
        }
        EXPECT_EQ(t.features[4], r.features[4]);
        EXPECT_EQ(t.featureMarkerOverrides[4], turned(r.featLoc[4], pointTurns));

        // One call of k quarter turns lands on the same tile.
        Tile once(r, 1, modelOnly);
        // At k = 4 this also checks that a full turn in one call brings the rotation back to 0
        // instead of leaving it at 4.
        once.rotate(k);
        EXPECT_EQ(once.rotation, t.rotation);
        EXPECT_EQ(once.features, t.features);
        EXPECT_EQ(once.farms, t.farms);
        EXPECT_EQ(once.quadMarkerOverrides, t.quadMarkerOverrides);
        EXPECT_EQ(once.featureMarkerOverrides, t.featureMarkerOverrides);
      }
      EXPECT_EQ(t.features, r.features);
      EXPECT_EQ(t.farms, r.farms);
      EXPECT_EQ(t.farmWalls, r.farmWalls);
      EXPECT_EQ(t.quadMarkerOverrides, r.quadLoc);
      EXPECT_EQ(t.featureMarkerOverrides, r.featLoc);
    }
  }
}

// The picture is 512 units wide with y growing downwards, so a clockwise quarter turn takes (x, y)
// to (512 - y, x). The corners walk from top left to top right to bottom right, and four turns
// restore a point exactly because only integers are involved.
TEST(TileTest, TurnPointClockwise) {
  EXPECT_EQ(turnPointClockwise({256, 256}), (Point{256, 256}));
  EXPECT_EQ(turnPointClockwise({435, 242}), (Point{270, 435}));
  EXPECT_EQ(turnPointClockwise({0, 0}), (Point{512, 0}));
  EXPECT_EQ(turnPointClockwise({512, 0}), (Point{512, 512}));
  const Point p{113, 142};
  EXPECT_EQ(turnPointClockwise(turnPointClockwise(turnPointClockwise(turnPointClockwise(p)))), p);
}

TEST(TileTest, NoTractorOnRowFiveAndFourFarmersOnRowThirty) {
  for (bool modelOnly : {true, false}) {
    Tile five(row(5), 1, modelOnly);
    Tile thirty(row(30), 2, modelOnly);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      for (const auto& q : five.quadMarkerOverrides) EXPECT_EQ(q, std::nullopt);
      std::vector<Point> places;
      for (int s : Region::sidevalues) {
        const auto& p = thirty.featureMarkerOverrides[static_cast<std::size_t>(s)];
        // Stops the test before the dereferences below if a side has no place.
        ASSERT_TRUE(p.has_value()) << "side " << s;
        EXPECT_EQ(thirty.featureIdentifierInRegion(s), F::FC);
        // Each side needs a place of its own; a turn that copied one point into two slots would
        // show up as a duplicate here.
        for (const Point& other : places) EXPECT_NE(*p, other);
        places.push_back(*p);
      }
      EXPECT_EQ(thirty.featureMarkerOverrides[Region::CENTER], std::nullopt);
      five.rotateRight();
      thirty.rotateRight();
    }
  }
}

TEST(TileTest, CloneKeepsTheTurnAndCopiesCellAndMeepleOnlyWhenAsked) {
  auto original = Tile::fromPic(1, 7, /*modelOnly=*/false);
  original->rotate(2);
  original->position(3, 4);
  original->setModelMeeple(Region::BOTTOM, -1, 9);

  // By default a clone is model-only and leaves out cell and meeple, even though the original has
  // pictures and both of those. The points are copied as already turned, not taken afresh from the
  // row.
  auto plain = original->clone();
  EXPECT_EQ(plain->id, 7);
  EXPECT_EQ(plain->picID, 1);
  EXPECT_EQ(plain->rotation, 2);
  EXPECT_TRUE(plain->modelOnly);
  EXPECT_EQ(plain->features, original->features);
  EXPECT_EQ(plain->featureObjs, original->featureObjs);
  EXPECT_EQ(plain->farms, original->farms);
  EXPECT_EQ(plain->farmWalls, original->farmWalls);
  EXPECT_EQ(plain->quadMarkerOverrides, original->quadMarkerOverrides);
  EXPECT_EQ(plain->featureMarkerOverrides, original->featureMarkerOverrides);
  EXPECT_FALSE(plain->positioned());
  EXPECT_EQ(plain->meeple, nullptr);

  // Already turned: one more turn makes it the row turned three times, and the
  // original does not move with it.
  const auto before = original->features;
  plain->rotateRight();
  Tile three(row(1), 0);
  three.rotate(3);
  EXPECT_EQ(plain->rotation, 3);
  EXPECT_EQ(plain->features, three.features);
  EXPECT_EQ(plain->farms, three.farms);
  EXPECT_EQ(original->features, before);
  EXPECT_EQ(original->rotation, 2);
  // Writes to the clone must stay in the clone. The original, turned twice, still shows row entry
  // (0 - 2) mod 4 = 2 in quadrant 0.
  plain->setFarmInQuadrant(0, 3);
  plain->setFeatureIdentifierInRegion(Region::CENTER, F::C);
  EXPECT_EQ(original->farmInQuadrant(0), row(1).farms[2]);
  EXPECT_EQ(original->CENTER_FEATURE_ID(), F::N);

  auto full = original->clone(false, true, true);
  EXPECT_EQ(full->indexes, (Cell{3, 4}));
  ASSERT_NE(full->meeple, nullptr);
  // The clone gets a meeple of its own. A meeple has one parentTile, so sharing it would leave one
  // of the two tiles with a meeple that points at the other.
  EXPECT_NE(full->meeple, original->meeple);
  EXPECT_EQ(full->meeple->parentTile, full.get());
  EXPECT_EQ(full->meeple->playerID, 9);
  EXPECT_EQ(full->meeple->regionOnTile, Region::BOTTOM);
  EXPECT_EQ(full->meeple->quadrantOnTile, -1);
  EXPECT_EQ(original->meeple->parentTile, original.get());

  // A clone with pictures turns its points further, as the original would.
  auto drawn = original->clone(true);
  EXPECT_FALSE(drawn->modelOnly);
  drawn->rotateRight();
  original->rotateRight();
  EXPECT_EQ(drawn->featureMarkerOverrides, original->featureMarkerOverrides);
  EXPECT_EQ(drawn->quadMarkerOverrides, original->quadMarkerOverrides);

  // Asking for cell and meeple is allowed when the tile has neither; the clone then stays unplaced
  // and empty.
  auto empty = Tile::fromPic(2, 8)->clone(false, true, true);
  EXPECT_EQ(empty->meeple, nullptr);
  EXPECT_FALSE(empty->positioned());
}

TEST(TileTest, SetModelMeeple) {
  auto t = Tile::fromPic(12, 1);
  t->setModelMeeple(-1, -1, 9);
  EXPECT_EQ(t->meeple, nullptr);

  // A meeple stands on a region or a quadrant, and -1 marks the one not used. A region makes it a
  // farmer, a quadrant makes it a tractor.
  t->setModelMeeple(Region::CENTER, -1, 9);
  ASSERT_NE(t->meeple, nullptr);
  // Keeps the farmer alive after the tile lets go of it, so that its cleared parentTile can be
  // checked below.
  const MeeplePtr farmer = t->meeple;
  EXPECT_TRUE(farmer->isFarmer());
  EXPECT_FALSE(farmer->isTractor());
  EXPECT_EQ(farmer->parentTile, t.get());
  EXPECT_EQ(t->meepleInRegion(Region::CENTER), farmer.get());
  EXPECT_EQ(t->meepleInRegion(Region::LEFT), nullptr);
  EXPECT_EQ(t->meepleInQuadrant(0), nullptr);

  t->setModelMeeple(-1, -1, 10);  // nothing to place: the farmer stays
  EXPECT_EQ(t->meeple, farmer);

  // Placing a second piece replaces the first, which must lose its link to the tile; otherwise two
  // meeples would claim the same parent.
  t->setModelMeeple(-1, Quadrant::BOTTOM_LEFT, -2);
  ASSERT_NE(t->meeple, nullptr);
  EXPECT_NE(t->meeple, farmer);
  EXPECT_EQ(farmer->parentTile, nullptr);
  EXPECT_TRUE(t->meeple->isTractor());
  EXPECT_EQ(t->meeple->playerID, -2);
  EXPECT_EQ(t->meepleInQuadrant(Quadrant::BOTTOM_LEFT), t->meeple.get());
  EXPECT_EQ(t->meepleInQuadrant(Quadrant::TOP_LEFT), nullptr);
  EXPECT_EQ(t->meepleInRegion(Region::CENTER), nullptr);

  const MeeplePtr tractor = t->meeple;
  t->removeModelMeeple();
  EXPECT_EQ(t->meeple, nullptr);
  EXPECT_EQ(tractor->parentTile, nullptr);
}

TEST(TileTest, MeepleLeavesATileThatIsDestroyed) {
  MeeplePtr kept;
  {
    auto t = Tile::fromPic(3, 1);
    t->setModelMeeple(Region::BOTTOM, -1, 9);
    kept = t->meeple;
  }
  // The meeple outlives its tile because this pointer still holds it, so the tile has to clear
  // parentTile on destruction or the pointer would dangle.
  EXPECT_EQ(kept->parentTile, nullptr);
}

TEST(TileTest, PositionedNeedsBothCoordinates) {
  struct Case {
    int x, y;
    bool placed;
  };
  // Negative cells are valid, so a coordinate counts as unset only from -999 downwards: -998 is a
  // cell, -1000 is not. One unset coordinate is enough to make the tile unplaced.
  for (const Case& c : {Case{0, 0, true}, Case{-999, 5, false}, Case{5, -999, false},
                        Case{-999, -999, false}, Case{-998, -998, true}, Case{-1000, 0, false}}) {
    Tile t(row(1), 1);
    t.position(c.x, c.y);
    EXPECT_EQ(t.positioned(), c.placed) << c.x << "," << c.y;
  }
}

TEST(TileTest, ComplexRoadIsAnyRoadEnd) {
  for (int pic : {3, 10, 12, 17, 19, 22, 29, 32, 33, 34}) {
    EXPECT_TRUE(Tile::fromPic(pic, 1)->isComplexRoad()) << pic;
  }
  for (int pic : {1, 2, 4, 5, 9, 11, 24, 35}) EXPECT_FALSE(Tile::fromPic(pic, 1)->isComplexRoad()) << pic;
  auto t = Tile::fromPic(10, 1);
  t->rotate(3);  // wherever the road end points
  EXPECT_TRUE(t->isComplexRoad());
}

TEST(TileTest, GetTileAtFindsTheFirstOnTheCell) {
  std::vector<TilePtr> list;
  for (int i = 0; i < 3; ++i) list.push_back(Tile::fromPic(1, i + 1));
  list[0]->position(0, 0);
  list[1]->position(1, 0);
  list[2]->position(1, 0);  // a list may hold two tiles on one cell
  EXPECT_EQ(getTileAt(list, 0, 0), list[0].get());
  EXPECT_EQ(getTileAt(list, 1, 0), list[1].get());
  EXPECT_EQ(getTileAt(list, 0, 1), nullptr);
  EXPECT_EQ(getTileAt({}, 0, 0), nullptr);
}

// Moving up lowers y, so TOP of (2, -3) is (2, -4). Stepping across a side and back across its
// opposite must return to the start.
TEST(TileTest, AcrossSideAndOppositeMeet) {
  const Cell c{2, -3};
  EXPECT_EQ(acrossSide(c, Region::LEFT), (Cell{1, -3}));
  EXPECT_EQ(acrossSide(c, Region::TOP), (Cell{2, -4}));
  EXPECT_EQ(acrossSide(c, Region::RIGHT), (Cell{3, -3}));
  EXPECT_EQ(acrossSide(c, Region::BOTTOM), (Cell{2, -2}));
  for (int s : Region::sidevalues) EXPECT_EQ(acrossSide(acrossSide(c, s), Region::opposite(s)), c);
}

}  // namespace
}  // namespace tessaland
