#pragma once
// Where everything lies on a tile picture, worked out from its catalogue row:
// the fields with their hedges, the roads, the yard or crossing where road
// ends meet, and the cloister or windmill. The painter and the feature map
// both draw from this one layout, so a piece's place on the art and on the
// map can never disagree.
//
// The catalogue's marker points are given data: each shape is sized and bent
// until the points of its own slots lie well inside it and every other point
// (tractor places, the other features' places) lies well outside.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/TileGeometry.h"
#include "core/model/TileCatalogue.h"

namespace tessaland::art {

inline constexpr double ROAD_HALF_WIDTH = 28.0;
// Where a field side leaves the tile edge, measured from each corner.
inline constexpr double FIELD_EDGE_INSET = 44.0;
// How far a piece's place keeps from the border of its own shape, and from
// the borders of the shapes it must not stand on.
inline constexpr double MARKER_CLEARANCE = 24.0;

struct FieldShape {
  Feature code = Feature::F;
  unsigned sideMask = 0;          // sides of this field, in the row's orientation
  Polyline outline;               // closed
  std::vector<Polyline> hedges;   // where the field meets farmland (open lines)
  std::optional<Vec> emblem;      // bonus fields: where the sheaf stands
  double furrowAngle = 0;         // direction of the crop rows, radians
};

struct RoadShape {
  Feature code = Feature::R;
  unsigned sideMask = 0;
  Polyline centre;                // from the edge inward
  double halfWidth = ROAD_HALF_WIDTH;
};

enum class HubKind : std::uint8_t {
  Crossing,   // several road ends meet on a village green
  Farmstead,  // a lone road end leads to a farmhouse
  Cottage,    // a road end runs up to a field and stops at a cottage there
};

struct HubShape {
  HubKind kind = HubKind::Crossing;
  Vec centre;
  double radius = 0;
  Polyline outline;  // closed
};

struct BuildingShape {
  Feature code = Feature::C;  // C cloister or C2 windmill
  Vec centre;
  Polyline outline;           // closed footprint
};

struct TileLayout {
  TileRow row;
  std::vector<FieldShape> fields;
  std::vector<RoadShape> roads;
  std::optional<HubShape> hub;
  std::optional<BuildingShape> building;
  // Seeds the wobble of every line. Taken from the row's data, never from its
  // picture number, so rows with equal data get equal shapes.
  std::uint32_t shapeSeed = 0;
};

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The layout of a catalogue row in rotation 0. Throws LayoutError when no
// shapes satisfy the row's marker points.
TileLayout layoutTile(const TileRow& row);

// The layouts of all 35 rows, made once.
const std::vector<TileLayout>& allTileLayouts();

// Bit of a side (0..3) or of the centre (4) in a side mask.
inline unsigned sideBit(int side) { return 1u << side; }

// The sides of the feature that holds `side` on this row: roads and fields
// that do not end traversal join all their sides of one family; road ends,
// field caps and the centre stand alone. 0 when the side holds nothing.
unsigned featureSides(const std::array<Feature, 5>& features, int side);

}  // namespace tessaland::art
