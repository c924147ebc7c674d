#pragma once
// One copy of a catalogue kind: possibly turned, possibly on a board cell,
// possibly carrying one meeple. This is the model-only tile shared by the
// rules, the game server and the robot; the app's drawn tile holds one of
// these and adds the pictures.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/model/Feature.h"
#include "core/model/Meeple.h"
#include "core/model/Point.h"
#include "core/model/TileCatalogue.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/util/Cell.h"

namespace tessaland {

class Tile;
using TilePtr = std::shared_ptr<Tile>;

class Tile {
 public:
  // Builds a tile from a catalogue row (copied). A tile that is not model-only
  // keeps its marker points turned with it, as the drawn tile needs.
  Tile(const TileRow& row, int id, bool modelOnly = true);
  ~Tile();
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  // A tile of picture `pic` (1..35); throws std::out_of_range otherwise.
  static TilePtr fromPic(int pic, int id, bool modelOnly = true);

  int picID = 0;
  int id = 0;
  int rotation = 0;
  // The cell and the piece come first: scans over the board's tiles read
  // them, and they share a cache line with the codes.
  Cell indexes{OFF_BOARD, OFF_BOARD};
  MeeplePtr meeple;
  std::array<Feature, 5> features{};
  std::array<std::optional<TileFeature>, 5> featureObjs{};
  std::array<int, 4> farms{};
  std::array<bool, 4> farmWalls{};
  std::array<MarkerSlot, 4> quadMarkerOverrides{};
  std::array<MarkerSlot, 5> featureMarkerOverrides{};
  bool modelOnly = true;

  // d clockwise quarter turns. Marker points turn about the centre only with
  // pictures on a tile that is not model-only.
  void rotate(int d, bool withPictures = true);
  void rotateRight() { rotate(1); }

  // A new tile in the same rotation; cell and meeple copied only when asked.
  TilePtr clone(bool withPictures = false, bool withCell = false, bool withMeeple = false) const;

  // Side and quadrant access.
  const std::optional<TileFeature>& featureInRegion(int region) const { return featureObjs[static_cast<std::size_t>(region)]; }
  Feature featureIdentifierInRegion(int region) const { return features[static_cast<std::size_t>(region)]; }
  int farmInQuadrant(int quadrant) const { return farms[static_cast<std::size_t>(quadrant)]; }
  bool farmWallInRegion(int region) const { return farmWalls[static_cast<std::size_t>(region)]; }
  void setFeatureInRegion(int region, std::optional<TileFeature> f) { featureObjs[static_cast<std::size_t>(region)] = f; }
  void setFeatureIdentifierInRegion(int region, Feature code) { features[static_cast<std::size_t>(region)] = code; }
  void setFarmInQuadrant(int quadrant, int farm) { farms[static_cast<std::size_t>(quadrant)] = farm; }
  void setFarmWallInRegion(int region, bool wall) { farmWalls[static_cast<std::size_t>(region)] = wall; }
  Feature LEFT_FEATURE_ID() const { return features[0]; }
  Feature TOP_FEATURE_ID() const { return features[1]; }
  Feature RIGHT_FEATURE_ID() const { return features[2]; }
  Feature BOTTOM_FEATURE_ID() const { return features[3]; }
  Feature CENTER_FEATURE_ID() const { return features[4]; }

  // The meeple when it stands on that side (or quadrant), else null.
  Meeple* meepleInRegion(int region) const;
  Meeple* meepleInQuadrant(int quadrant) const;

  bool positioned() const { return indexes.x > OFF_BOARD && indexes.y > OFF_BOARD; }
  void position(int x, int y) { indexes = Cell{x, y}; }
  bool isComplexRoad() const;

  // Puts a new meeple on the tile when region or quadrant is above -1
  // (replacing any); else does nothing.
  void setModelMeeple(int region, int quadrant, int playerID);
  // Takes the meeple off; it no longer stands on a tile.
  void removeModelMeeple();

  // Wire record of this tile; and a model-only tile rebuilt from one.
  TileServerSerialize getSerializableTile() const;
  static TilePtr toTileServer(const TileServerSerialize& record);
  static std::vector<TilePtr> toTilesServer(const std::vector<TileServerSerialize>& records);
};

// First tile of the list on cell (x, y), or null.
Tile* getTileAt(const std::vector<TilePtr>& list, int x, int y);

// Neighbour cells of a cell.
inline Cell leftPos(Cell c) { return {c.x - 1, c.y}; }
inline Cell rightPos(Cell c) { return {c.x + 1, c.y}; }
inline Cell upPos(Cell c) { return {c.x, c.y - 1}; }
inline Cell downPos(Cell c) { return {c.x, c.y + 1}; }
inline Cell upLeftPos(Cell c) { return {c.x - 1, c.y - 1}; }
inline Cell upRightPos(Cell c) { return {c.x + 1, c.y - 1}; }
inline Cell downLeftPos(Cell c) { return {c.x - 1, c.y + 1}; }
inline Cell downRightPos(Cell c) { return {c.x + 1, c.y + 1}; }

// The cell across side 0..3 of a cell.
inline Cell acrossSide(Cell c, int side) {
  switch (side) {
    case 0: return leftPos(c);
    case 1: return upPos(c);
    case 2: return rightPos(c);
    default: return downPos(c);
  }
}

// The eight cells around a cell in the order cloisters count them: right,
// lower right, below, lower left, left, upper left, above, upper right.
inline std::array<Cell, 8> ringAround(Cell c) {
  return {rightPos(c), downRightPos(c), downPos(c), downLeftPos(c),
          leftPos(c),  upLeftPos(c),    upPos(c),   upRightPos(c)};
}

}  // namespace tessaland
