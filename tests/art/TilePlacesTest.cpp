// Every piece place of every catalogue row, in every turn of the tile, lands
// on the painted feature it stands for: a farmer on its road, field, cloister
// or windmill, a tractor on the farmland of its own farm. The tile is turned
// the way the table turns it (Tile::rotate with pictures for the points,
// a quarter turn of the picture about its centre for the art), and the map
// is read at the place and on a ring around it.

#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "art/FeatureMap.h"
#include "art/TileLayout.h"
#include "art/TilePainter.h"
#include "core/model/Tile.h"

namespace tessaland::art {
namespace {

constexpr int N = FeatureMap::SIZE;
constexpr int RING_RADIUS = 10;

// The map turned by `turns` quarter turns clockwise, drawn through Cairo as
// the table draws the turned tile picture.
std::vector<std::uint32_t> turnedMap(const FeatureMap& map, int turns) {
  std::vector<std::uint32_t> src = map.words();
  cairo_surface_t* from = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(src.data()),
                                                              CAIRO_FORMAT_ARGB32, N, N, N * 4);
  cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, N, N);
  cairo_t* cr = cairo_create(to);
  cairo_translate(cr, N / 2.0, N / 2.0);
  cairo_rotate(cr, turns * PI / 2);
  cairo_translate(cr, -N / 2.0, -N / 2.0);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(to);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(N) * N);
  const unsigned char* data = cairo_image_surface_get_data(to);
  const int stride = cairo_image_surface_get_stride(to);
  for (int y = 0; y < N; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < N; ++x) out[static_cast<std::size_t>(y) * N + static_cast<std::size_t>(x)] = row[x];
  }
  cairo_surface_destroy(to);
  cairo_surface_destroy(from);
  return out;
}

// A mask of the row's orientation turned with the tile: bit i moves to
// bit (i + turns) mod 4; the centre's bit stays.
unsigned turnMask(unsigned mask, int turns) {
  unsigned out = mask & 0x10u;
  for (int i = 0; i < 4; ++i) {
    if (mask & (1u << i)) out |= 1u << ((i + turns) % 4);
  }
  return out;
}

MapKind kindOf(Feature code) {
  switch (code) {
    case Feature::R:
    case Feature::RE: return MapKind::Road;
    case Feature::F:
    case Feature::FC:
    case Feature::FM: return MapKind::Field;
    case Feature::C:
    case Feature::C2: return MapKind::Building;
    case Feature::N: break;
  }
  return MapKind::None;
}

bool ends(Feature code) { return code == Feature::RE || code == Feature::FC; }

// The sides of the turned tile that make one feature with side s: road ends,
// field caps and the centre alone; otherwise every side of the same kind
// that does not end.
unsigned expectedFeatureSides(const Tile& tile, int s) {
  const Feature code = tile.features[static_cast<std::size_t>(s)];
  if (s == 4) return 0x10u;
  if (ends(code)) return 1u << s;
  unsigned mask = 0;
  for (int i = 0; i < 4; ++i) {
    const Feature other = tile.features[static_cast<std::size_t>(i)];
    if (kindOf(other) == kindOf(code) && !ends(other)) mask |= 1u << i;
  }
  return mask;
}

// The quadrants of the turned tile in the farm of quadrant q that reach an
// open edge: quadrant i touches sides i and i + 1.
unsigned expectedFarm(const Tile& tile, int q) {
  unsigned mask = 0;
  for (int i = 0; i < 4; ++i) {
    if (tile.farms[static_cast<std::size_t>(i)] != tile.farms[static_cast<std::size_t>(q)]) continue;
    if (!tile.farmWalls[static_cast<std::size_t>(i)] || !tile.farmWalls[static_cast<std::size_t>((i + 1) % 4)]) mask |= 1u << i;
  }
  return mask;
}

std::string describe(MapLabel l) {
  static const char* kinds[] = {"nothing", "farmland", "road", "field", "building", "yard"};
  std::ostringstream s;
  s << kinds[static_cast<int>(l.kind)] << "/" << static_cast<int>(l.mask);
  return s.str();
}

// The first point on or around p whose label differs from `want`, if any.
std::string firstMismatch(const std::vector<std::uint32_t>& map, Point p, MapKind kind, unsigned mask, int turns) {
  std::vector<Point> probes{p};
  for (int k = 0; k < 16; ++k) {
    probes.push_back({p.x + static_cast<int>(std::lround(RING_RADIUS * std::cos(k * PI / 8))),
                      p.y + static_cast<int>(std::lround(RING_RADIUS * std::sin(k * PI / 8)))});
  }
  for (Point q : probes) {
    std::ostringstream where;
    where << "(" << q.x << "," << q.y << ")";
    if (q.x < 0 || q.y < 0 || q.x >= N || q.y >= N) return where.str() + " is off the tile";
    const MapLabel l = decodeLabel(map[static_cast<std::size_t>(q.y) * N + static_cast<std::size_t>(q.x)]);
    const unsigned turned = l.kind == MapKind::None ? 0 : turnMask(l.mask, turns);
    if (l.kind != kind || turned != mask) {
      where << " shows " << describe({l.kind, static_cast<std::uint8_t>(turned)}) << ", wants "
            << describe({kind, static_cast<std::uint8_t>(mask)});
      return where.str();
    }
  }
  return {};
}

struct Case {
  int pic;
  int turns;
};

class TilePlacesTest : public ::testing::TestWithParam<Case> {};

TEST_P(TilePlacesTest, EveryPlaceStandsOnItsFeature) {
  const auto [pic, turns] = GetParam();
  const TileRow& row = *tileRowForPic(pic);
  const std::vector<std::uint32_t> map = turnedMap(paintFeatureMap(layoutTile(row)), turns);
  const TilePtr tile = Tile::fromPic(pic, 1, /*modelOnly=*/false);
  tile->rotate(turns);

  int places = 0;
  for (int s = 0; s < 5; ++s) {
    const auto& slot = tile->featureMarkerOverrides[static_cast<std::size_t>(s)];
    if (!slot) continue;
    ++places;
    const Feature code = tile->features[static_cast<std::size_t>(s)];
    EXPECT_EQ(firstMismatch(map, *slot, kindOf(code), expectedFeatureSides(*tile, s), turns), "")
        << "farmer place of side " << s << " at (" << slot->x << "," << slot->y << ")";
  }
  for (int q = 0; q < 4; ++q) {
    const auto& slot = tile->quadMarkerOverrides[static_cast<std::size_t>(q)];
    if (!slot) continue;
    ++places;
    EXPECT_EQ(firstMismatch(map, *slot, MapKind::Farmland, expectedFarm(*tile, q), turns), "")
        << "tractor place of quadrant " << q << " at (" << slot->x << "," << slot->y << ")";
  }
  int rowPlaces = 0;
  for (const auto& m : row.featLoc) rowPlaces += m ? 1 : 0;
  for (const auto& m : row.quadLoc) rowPlaces += m ? 1 : 0;
  EXPECT_EQ(places, rowPlaces) << "turning lost or made up places";
}

std::vector<Case> allCases() {
  std::vector<Case> out;
  for (int pic = 1; pic <= TILE_KINDS; ++pic) {
    for (int turns = 0; turns < 4; ++turns) out.push_back({pic, turns});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(AllRowsAllTurns, TilePlacesTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::ostringstream name;
                           name << "pic" << info.param.pic << "_turn" << info.param.turns;
                           return name.str();
                         });

// The farmland meets the tile's edge where the catalogue says farms cross
// it, and each stretch of edge belongs to its own quadrant's farm: roads,
// fields and yards split the farms exactly as the row numbers them.
class FarmEdgesTest : public ::testing::TestWithParam<int> {};

TEST_P(FarmEdgesTest, EdgesBelongToTheirQuadrantsFarm) {
  const int pic = GetParam();
  const TileRow& row = *tileRowForPic(pic);
  const FeatureMap map = paintFeatureMap(layoutTile(row));
  const TilePtr tile = Tile::fromPic(pic, 1);
  // Points two pixels inside each open side, every 8 pixels, leaving out a
  // road's band at the side's middle.
  for (int side = 0; side < 4; ++side) {
    if (row.farmWalls[static_cast<std::size_t>(side)]) continue;
    const bool road = kindOf(row.features[static_cast<std::size_t>(side)]) == MapKind::Road;
    for (int t = 2; t < N - 2; t += 8) {
      if (road && std::abs(t - N / 2) < 40) continue;
      int x = 0, y = 0, quadrant = 0;
      switch (side) {
        case 0: x = 2; y = t; quadrant = t < N / 2 ? 0 : 3; break;
        case 1: x = t; y = 2; quadrant = t < N / 2 ? 0 : 1; break;
        case 2: x = N - 3; y = t; quadrant = t < N / 2 ? 1 : 2; break;
        default: x = t; y = N - 3; quadrant = t < N / 2 ? 3 : 2; break;
      }
      const MapLabel l = map.at(x, y);
      EXPECT_EQ(describe(l), describe({MapKind::Farmland, static_cast<std::uint8_t>(expectedFarm(*tile, quadrant))}))
          << "side " << side << " at (" << x << "," << y << ")";
    }
  }
}

TEST_P(FarmEdgesTest, NoFarmlandIsShutOffFromTheEdges) {
  // A patch of meadow walled in by roads and hedges belongs to no farm of
  // the row; a sliver between shapes is tolerated. Only a tile walled on
  // every side keeps its farm inside by design.
  const TileRow& row = *tileRowForPic(GetParam());
  if (row.farmWalls == std::array<bool, 4>{true, true, true, true}) GTEST_SKIP() << "walled on every side";
  const FeatureMap map = paintFeatureMap(layoutTile(row));
  int shutOff = 0;
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const MapLabel l = map.at(x, y);
      if (l.kind == MapKind::Farmland && l.mask == 0) ++shutOff;
    }
  }
  EXPECT_LT(shutOff, N * N / 200);
}

INSTANTIATE_TEST_SUITE_P(AllRows, FarmEdgesTest, ::testing::Range(1, TILE_KINDS + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::ostringstream name;
                           name << "pic" << info.param;
                           return name.str();
                         });

// Rows with the same data play the same: equal maps. They are told apart in
// the bag by their pictures, so the art itself must differ.
class TwinRowsTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TwinRowsTest, SameMapDifferentArt) {
  const auto [a, b] = GetParam();
  const TileRow& ra = *tileRowForPic(a);
  const TileRow& rb = *tileRowForPic(b);
  ASSERT_EQ(ra.features, rb.features);
  ASSERT_EQ(ra.farms, rb.farms);
  ASSERT_EQ(ra.farmWalls, rb.farmWalls);
  ASSERT_EQ(ra.quadLoc, rb.quadLoc);
  ASSERT_EQ(ra.featLoc, rb.featLoc);
  EXPECT_TRUE(paintFeatureMap(layoutTile(ra)) == paintFeatureMap(layoutTile(rb)));

  Canvas artA = paintTile(layoutTile(ra));
  Canvas artB = paintTile(layoutTile(rb));
  artA.flush();
  artB.flush();
  int differing = 0;
  for (int y = 0; y < N; ++y) {
    const auto* pa = reinterpret_cast<const std::uint32_t*>(artA.data() + static_cast<std::ptrdiff_t>(y) * artA.stride());
    const auto* pb = reinterpret_cast<const std::uint32_t*>(artB.data() + static_cast<std::ptrdiff_t>(y) * artB.stride());
    for (int x = 0; x < N; ++x) differing += pa[x] != pb[x] ? 1 : 0;
  }
  EXPECT_GT(differing, N * N / 20) << "pics " << a << " and " << b << " look alike";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TwinRowsTest, ::testing::Values(std::pair{9, 16}, std::pair{24, 27}),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << "pics" << info.param.first << "and" << info.param.second;
                           return name.str();
                         });

}  // namespace
}  // namespace tessaland::art
