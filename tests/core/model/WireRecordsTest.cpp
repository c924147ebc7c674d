/*
 * Checks the records that carry tiles and meeples as JSON: they must survive a trip through text,
 * use exact key names and copy deeply. The second half ties them to live tiles: a tile writes its
 * record from its pic, id, rotation, cell and meeple, and rebuilding turns the table row again and
 * puts the meeple back. Features, farms and marker points are not in the record, so they depend
 * wholly on pic and rotation.
 */
#include <gtest/gtest.h>

#include "tests/core/model/RecordTestSupport.h"

#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/core/model/ModelPrinters.h"
#include "core/model/Region.h"
#include "core/model/Tile.h"
#include "core/model/serialization/MeepleRaw.h"
#include "core/model/serialization/PosCmd.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/model/serialization/Vector2Cmd.h"

namespace tessaland {
namespace {

using nlohmann::json;


// A tractor's record in which no two numbers are equal, so a field read from or written to the
// wrong key changes the result.
MeepleRaw sampleMeeple() {
  MeepleRaw m;
  m.playerID = -2;
  m.quadrantOnTile = 3;
  m.regionOnTile = -1;
  m.tileIndexes = PosCmd{-4, 17};
  m.picID = 35;
  return m;
}

TEST(WireRecordsTest, RoundTrips) {
  for (const Vector2Cmd& v : {Vector2Cmd{}, Vector2Cmd{0, 0}, Vector2Cmd{-3, 12}}) {
    EXPECT_EQ(throughText(v), v);
  }

  PosCmd withLists{2, -5};
  // The two lists hold free-form JSON, so numbers, strings, nested arrays and objects must all
  // come back unchanged.
  withLists.featureData = json::array({1, "two", json::array({3})});
  withLists.quadData = json::array({json{{"q", 0}}});
  for (const PosCmd& p : {PosCmd{}, PosCmd{7, 8}, withLists}) EXPECT_EQ(throughText(p), p);

  // The opposite case to the sample: region set, quadrant -1.
  MeepleRaw farmer = sampleMeeple();
  farmer.quadrantOnTile = -1;
  farmer.regionOnTile = Region::CENTER;
  for (const MeepleRaw& m : {sampleMeeple(), farmer}) EXPECT_EQ(throughText(m), m);

  TileServerSerialize bare;
  bare.pic = 17;
  bare.id = 50;
  bare.rotation = 3;
  bare.indexes = Vector2Cmd{1, -1};
  TileServerSerialize carrying = bare;
  carrying.meeple = sampleMeeple();
  for (const auto& t : {bare, carrying}) EXPECT_EQ(throughText(t), t);
}

TEST(WireRecordsTest, KeysAreTheFieldNames) {
  using Keys = std::set<std::string>;
  EXPECT_EQ(keysOf(json(Vector2Cmd{})), (Keys{"x", "y"}));
  EXPECT_EQ(keysOf(json(PosCmd{})), (Keys{"x", "y", "featureData", "quadData"}));
  EXPECT_EQ(keysOf(json(sampleMeeple())),
            (Keys{"playerID", "quadrantOnTile", "regionOnTile", "tileIndexes", "picID"}));
  TileServerSerialize t;
  t.pic = 1;
  const json j = t;
  // The sets must match exactly: an absent meeple is still written, as null, rather than dropping
  // its key.
  EXPECT_EQ(keysOf(j), (Keys{"pic", "id", "rotation", "meeple", "indexes"}));
  EXPECT_TRUE(j["meeple"].is_null());
  EXPECT_TRUE(j["indexes"].is_object());
  EXPECT_TRUE(json(PosCmd{}).at("featureData").is_array());

  // Field values land under their own names.
  const json m = sampleMeeple();
  EXPECT_EQ(m["playerID"], -2);
  EXPECT_EQ(m["quadrantOnTile"], 3);
  EXPECT_EQ(m["regionOnTile"], -1);
  EXPECT_EQ(m["tileIndexes"]["x"], -4);
  EXPECT_EQ(m["tileIndexes"]["y"], 17);
  EXPECT_EQ(m["picID"], 35);
}

TEST(WireRecordsTest, ClonesAreDeep) {
  PosCmd p{1, 2};
  p.featureData = json::array({json{{"a", 1}}});
  PosCmd c = p.clone();
  // Changes a value nested inside the list, since a copy that shared the inner JSON would pass a
  // check on x and y alone.
  c.featureData[0]["a"] = 2;
  EXPECT_EQ(p.featureData[0]["a"], 1);

  TileServerSerialize t;
  t.pic = 3;
  t.meeple = sampleMeeple();
  TileServerSerialize tc = t.clone();
  tc.meeple->tileIndexes.x = 99;
  EXPECT_EQ(t.meeple->tileIndexes.x, -4);
}

TEST(WireRecordsTest, BagTileSerialisesOffTheBoard) {
  const auto t = Tile::fromPic(8, 23);
  const TileServerSerialize s = t->getSerializableTile();
  EXPECT_EQ(s.pic, 8);
  EXPECT_EQ(s.id, 23);
  EXPECT_EQ(s.rotation, 0);
  EXPECT_EQ(s.meeple, std::nullopt);
  // A tile without a cell is written with -999 in both coordinates, the value that positioned()
  // treats as unset.
  EXPECT_EQ(s.indexes, (Vector2Cmd{-999, -999}));
  const json j = s;
  EXPECT_TRUE(j["meeple"].is_null());
  EXPECT_EQ(j["indexes"], (json{{"x", -999}, {"y", -999}}));
}

TEST(WireRecordsTest, PlacedTileCarriesItsMeeple) {
  auto t = Tile::fromPic(12, 31);
  t->rotate(2);
  t->position(-2, 3);
  t->setModelMeeple(-1, Quadrant::BOTTOM_RIGHT, -1);
  const TileServerSerialize s = t->getSerializableTile();
  EXPECT_EQ(s.rotation, 2);
  EXPECT_EQ(s.indexes, (Vector2Cmd{-2, 3}));
  ASSERT_TRUE(s.meeple.has_value());
  EXPECT_EQ(s.meeple->playerID, -1);
  EXPECT_EQ(s.meeple->quadrantOnTile, Quadrant::BOTTOM_RIGHT);
  EXPECT_EQ(s.meeple->regionOnTile, -1);
  // The meeple's record repeats the cell and pic of the tile it stands on, so they must agree with
  // the tile's own fields.
  EXPECT_EQ(s.meeple->tileIndexes, (PosCmd{-2, 3}));
  EXPECT_EQ(s.meeple->picID, 12);
}

TEST(WireRecordsTest, MeepleOffItsTileHasNoCellOrPicture) {
  MeeplePtr kept;
  {
    auto t = Tile::fromPic(5, 1);
    t->position(4, 4);
    t->setModelMeeple(Region::LEFT, -1, 9);
    kept = t->meeple;
    EXPECT_EQ(kept->getRaw().picID, 5);
  }
  // Player, region and quadrant belong to the meeple and survive the tile. Cell and pic come from
  // the parent tile, so without one they fall back to -999 and -1.
  const MeepleRaw raw = kept->getRaw();
  EXPECT_EQ(raw.playerID, 9);
  EXPECT_EQ(raw.regionOnTile, Region::LEFT);
  EXPECT_EQ(raw.quadrantOnTile, -1);
  EXPECT_EQ(raw.tileIndexes, (PosCmd{-999, -999}));
  EXPECT_EQ(raw.picID, -1);

  EXPECT_EQ(Meeple().getRaw().picID, -1);
}

// Rebuilding from a record turns the row by the record's rotation and gives
// the same record back, for every kind and rotation.
TEST(WireRecordsTest, RebuiltTileMatchesItsRecord) {
  for (const TileRow& r : tilesInit()) {
    for (int rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE("pic " + std::to_string(r.pic) + " rotation " + std::to_string(rotation));
      TileServerSerialize rec;
      rec.pic = r.pic;
      rec.id = 100 + r.pic;
      rec.rotation = rotation;
      rec.indexes = Vector2Cmd{rotation, -r.pic};
      // Only rotations 1 and 3 carry a meeple, so each pic is rebuilt both with and without one.
      if (rotation % 2 == 1) {
        MeepleRaw m;
        m.playerID = 9;
        m.regionOnTile = Region::CENTER;
        m.tileIndexes = PosCmd{rotation, -r.pic};
        m.picID = r.pic;
        rec.meeple = m;
      }
      const TilePtr t = Tile::toTileServer(rec);
      EXPECT_TRUE(t->modelOnly);
      Tile want(r, 0);
      for (int k = 0; k < rotation; ++k) want.rotateRight();
      EXPECT_EQ(t->features, want.features);
      EXPECT_EQ(t->farms, want.farms);
      EXPECT_EQ(t->farmWalls, want.farmWalls);
      // Model-only: the points keep the row's coordinates, moved between slots.
      EXPECT_EQ(t->featureMarkerOverrides, want.featureMarkerOverrides);
      EXPECT_EQ(t->quadMarkerOverrides, want.quadMarkerOverrides);
      if (rec.meeple) {
        ASSERT_NE(t->meeple, nullptr);
        EXPECT_EQ(t->meeple->parentTile, t.get());
      }
      EXPECT_EQ(t->getSerializableTile(), rec);
      // The same check after a trip through text, so that JSON conversion and rebuilding are also
      // tested in sequence.
      EXPECT_EQ(Tile::toTileServer(throughText(rec))->getSerializableTile(), rec);
    }
  }

  TileServerSerialize three;
  three.pic = 1;
  three.rotation = 3;
  using F = Feature;
  // Three clockwise turns equal one turn back: slot i reads row entry (i + 1) mod 4, which brings
  // FC from RIGHT (2) to TOP (1).
  EXPECT_EQ(Tile::toTileServer(three)->features, (std::array<F, 5>{F::R, F::FC, F::R, F::N, F::N}));
}

TEST(WireRecordsTest, RebuildsAListInOrder) {
  std::vector<TileServerSerialize> records(3);
  for (int i = 0; i < 3; ++i) {
    records[static_cast<std::size_t>(i)].pic = 30 + i;
    records[static_cast<std::size_t>(i)].id = i;
  }
  const auto tiles = Tile::toTilesServer(records);
  // Checked before the loop because it indexes the result by position.
  ASSERT_EQ(tiles.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->picID, 30 + i);
  EXPECT_TRUE(Tile::toTilesServer({}).empty());
}

}  // namespace
}  // namespace tessaland
