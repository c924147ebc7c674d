#pragma once
// The feature map of a tile: the tile's layout painted flat, one label per
// pixel, so that what a piece stands on can be read back at any point. Roads
// and fields carry the sides of their feature; farmland carries the quadrants
// whose tile edges its patch reaches, found by flooding the patches left
// between the features.

#include <cstdint>
#include <vector>

#include "art/TileLayout.h"

namespace tessaland::art {

enum class MapKind : std::uint8_t { None = 0, Farmland = 1, Road = 2, Field = 3, Building = 4, Hamlet = 5 };

struct MapLabel {
  MapKind kind = MapKind::None;
  // Road, Field: side mask in the row's orientation (bit 4 for the centre).
  // Farmland: quadrant mask of the edge stretches the patch reaches; 0 for a
  // pocket that reaches no open edge.
  std::uint8_t mask = 0;
  bool operator==(const MapLabel&) const = default;
};

// One label packed in a pixel word (0xAARRGGBB with opaque alpha), so a map
// can be drawn through Cairo like any picture and still be read back.
constexpr std::uint32_t encodeLabel(MapLabel l) {
  return 0xFF000000u | (static_cast<std::uint32_t>(l.kind) << 16) | (static_cast<std::uint32_t>(l.mask) << 8);
}
constexpr MapLabel decodeLabel(std::uint32_t word) {
  return MapLabel{static_cast<MapKind>((word >> 16) & 0xFFu), static_cast<std::uint8_t>((word >> 8) & 0xFFu)};
}

class FeatureMap {
 public:
  static constexpr int SIZE = 512;

  FeatureMap() : words_(static_cast<std::size_t>(SIZE) * SIZE, encodeLabel({})) {}

  MapLabel at(int x, int y) const { return decodeLabel(word(x, y)); }
  std::uint32_t word(int x, int y) const { return words_[static_cast<std::size_t>(y) * SIZE + static_cast<std::size_t>(x)]; }
  void set(int x, int y, MapLabel l) { words_[static_cast<std::size_t>(y) * SIZE + static_cast<std::size_t>(x)] = encodeLabel(l); }
  // Rows of SIZE words, top to bottom.
  const std::vector<std::uint32_t>& words() const { return words_; }
  std::vector<std::uint32_t>& words() { return words_; }
  bool operator==(const FeatureMap&) const = default;

 private:
  std::vector<std::uint32_t> words_;
};

// Paints the layout's feature map (rotation 0).
FeatureMap paintFeatureMap(const TileLayout& layout);

// Edge stretches where farmland meets the tile's edge and so decides which
// quadrants a patch belongs to: both halves of every side that is no farm
// wall, leaving out the road at the side's middle.
struct EdgeSample {
  int x = 0;
  int y = 0;
  int quadrant = 0;
};
std::vector<EdgeSample> farmEdgeSamples(const TileRow& row);

// A viewable rendering of a map (one colour per label), for contact sheets.
std::vector<std::uint32_t> featureMapColours(const FeatureMap& map);

}  // namespace tessaland::art
