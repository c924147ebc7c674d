/*
 * Builds tiles from catalogue rows, turns them, copies them and converts them to and from wire
 * records. A turn shifts the per-side and per-quadrant arrays themselves, so lookups answer for
 * the tile as it now lies, and rotation only records how far it has gone. The tile holds its
 * meeple through a shared pointer while the meeple points back with a plain one, so the code that
 * drops a meeple or a tile clears that back pointer.
 */
#include "core/model/Tile.h"

#include <stdexcept>

namespace tessaland {

MeepleRaw Meeple::getRaw() const {
  MeepleRaw raw;
  raw.playerID = playerID;
  raw.quadrantOnTile = quadrantOnTile;
  raw.regionOnTile = regionOnTile;
  if (parentTile != nullptr) {
    raw.tileIndexes = PosCmd{parentTile->indexes.x, parentTile->indexes.y};
    raw.picID = parentTile->picID;
  } else {
    raw.tileIndexes = PosCmd{OFF_BOARD, OFF_BOARD};
    raw.picID = -1;
  }
  return raw;
}

Tile::Tile(const TileRow& row, int tileId, bool onlyModel)
    : picID(row.pic),
      id(tileId),
      features(row.features),
      farms(row.farms),
      farmWalls(row.farmWalls),
      quadMarkerOverrides(row.quadLoc),
      featureMarkerOverrides(row.featLoc),
      modelOnly(onlyModel) {
  for (std::size_t i = 0; i < 5; ++i) featureObjs[i] = tileFeatureInfo(features[i]);
}

Tile::~Tile() {
  // The meeple may be shared and outlive this tile. The test spares one that already points at
  // another tile.
  if (meeple && meeple->parentTile == this) meeple->parentTile = nullptr;
}

TilePtr Tile::fromPic(int pic, int tileId, bool onlyModel) {
  const TileRow* row = tileRowForPic(pic);
  if (row == nullptr) throw std::out_of_range("no tile picture " + std::to_string(pic));
  return std::make_shared<Tile>(*row, tileId, onlyModel);
}

namespace {
// Side i moves to side i + d round the four; a centre stays where it is.
template <class T, std::size_t N>
void turnSides(std::array<T, N>& a, int d) {
  // Reads from a copy, since writing in place would overwrite sides not yet moved. With d = 1 the
  // left value (0) lands on top (1) and the bottom one (3) wraps to left (0).
  const std::array<T, 4> was{a[0], a[1], a[2], a[3]};
  for (std::size_t i = 0; i < 4; ++i) a[(i + static_cast<std::size_t>(d)) % 4] = was[i];
}
}  // namespace

void Tile::rotate(int d, bool withPictures) {
  // Brings any count into 0..3, negatives too: -1 becomes 3, as one turn back equals three
  // forward.
  d = ((d % 4) + 4) % 4;
  if (d == 0) return;
  turnSides(features, d);
  turnSides(featureObjs, d);
  turnSides(farmWalls, d);
  turnSides(featureMarkerOverrides, d);
  turnSides(farms, d);
  turnSides(quadMarkerOverrides, d);
  rotation = (rotation + d) % 4;
  // The slots have moved to their new sides by now; here the points inside them move too.
  if (withPictures && !modelOnly) {
    for (int k = 0; k < d; ++k) {
      for (auto& slot : featureMarkerOverrides) {
        if (slot) slot = turnPointClockwise(*slot);
      }
      for (auto& slot : quadMarkerOverrides) {
        if (slot) slot = turnPointClockwise(*slot);
      }
    }
  }
}

TilePtr Tile::clone(bool withPictures, bool withCell, bool withMeeple) const {
  TileRow row;
  row.pic = picID;
  row.features = features;
  row.farms = farms;
  row.farmWalls = farmWalls;
  row.quadLoc = quadMarkerOverrides;
  row.featLoc = featureMarkerOverrides;
  // The arrays are already turned, so the rotation is copied as a number; calling rotate() would
  // turn them a second time.
  auto copy = std::make_shared<Tile>(row, id, !withPictures);
  copy->rotation = rotation;
  if (withCell) copy->indexes = indexes;
  if (withMeeple && meeple) {
    // A separate meeple that points at the copy, so removing either one leaves the other in place.
    copy->meeple = std::make_shared<Meeple>(meeple->playerID, copy.get(), meeple->regionOnTile,
                                            meeple->quadrantOnTile);
  }
  return copy;
}

Meeple* Tile::meepleInRegion(int region) const {
  return (meeple && meeple->regionOnTile == region) ? meeple.get() : nullptr;
}

Meeple* Tile::meepleInQuadrant(int quadrant) const {
  return (meeple && meeple->quadrantOnTile == quadrant) ? meeple.get() : nullptr;
}

bool Tile::isComplexRoad() const {
  for (Feature f : features) {
    if (f == Feature::RE) return true;
  }
  return false;
}

void Tile::setModelMeeple(int region, int quadrant, int playerID) {
  if (region > -1 || quadrant > -1) {
    removeModelMeeple();
    meeple = std::make_shared<Meeple>(playerID, this, region, quadrant);
  }
}

void Tile::removeModelMeeple() {
  if (meeple) {
    if (meeple->parentTile == this) meeple->parentTile = nullptr;
    meeple.reset();
  }
}

TileServerSerialize Tile::getSerializableTile() const {
  TileServerSerialize s;
  s.pic = picID;
  s.id = id;
  s.rotation = rotation;
  s.indexes = Vector2Cmd{indexes.x, indexes.y};
  if (meeple) s.meeple = meeple->getRaw();
  return s;
}

TilePtr Tile::toTileServer(const TileServerSerialize& record) {
  auto tile = fromPic(record.pic, record.id, true);
  // Turns before placing the meeple: its side is recorded as the tile lies after turning, and
  // rotate() does not move it.
  tile->rotate(record.rotation, false);
  tile->position(record.indexes.x, record.indexes.y);
  if (record.meeple) {
    tile->setModelMeeple(record.meeple->regionOnTile, record.meeple->quadrantOnTile,
                         record.meeple->playerID);
  }
  return tile;
}

std::vector<TilePtr> Tile::toTilesServer(const std::vector<TileServerSerialize>& records) {
  std::vector<TilePtr> tiles;
  tiles.reserve(records.size());
  for (const auto& r : records) tiles.push_back(toTileServer(r));
  return tiles;
}

Tile* getTileAt(const std::vector<TilePtr>& list, int x, int y) {
  for (const auto& t : list) {
    if (t->indexes.x == x && t->indexes.y == y) return t.get();
  }
  return nullptr;
}

}  // namespace tessaland
