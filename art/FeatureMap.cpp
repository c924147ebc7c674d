/*
 * Paints labels as flat colours through Cairo, copies the pixels into a map and works out the
 * farmland from what is left unpainted. Features go down in a fixed order, later ones covering
 * earlier ones. The gaps are then flooded into patches, and samples along the tile's edge give
 * each patch its quadrant mask. Painting must be finished before the flood, because the features
 * are what separate the patches.
 */
#include "art/FeatureMap.h"

#include <array>
#include <cstring>

#include "art/Canvas.h"

namespace tessaland::art {

namespace {

void setLabel(cairo_t* cr, MapLabel l) {
  // The kind goes into red and the mask into green, each as n / 255, so that Cairo rounds it back
  // to the same byte: a road with mask 5 becomes 0xFF020500.
  const std::uint32_t w = encodeLabel(l);
  cairo_set_source_rgb(cr, ((w >> 16) & 0xFFu) / 255.0, ((w >> 8) & 0xFFu) / 255.0, (w & 0xFFu) / 255.0);
}

void tracePolygon(cairo_t* cr, const Polyline& poly) {
  cairo_new_path(cr);
  for (std::size_t i = 0; i < poly.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, poly[i].x, poly[i].y);
    } else {
      cairo_line_to(cr, poly[i].x, poly[i].y);
    }
  }
  cairo_close_path(cr);
}

void traceLine(cairo_t* cr, const Polyline& line) {
  cairo_new_path(cr);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, line[i].x, line[i].y);
    } else {
      cairo_line_to(cr, line[i].x, line[i].y);
    }
  }
}

}  // namespace

std::vector<EdgeSample> farmEdgeSamples(const TileRow& row) {
  std::vector<EdgeSample> out;
  for (int s = 0; s < 4; ++s) {
    if (row.farmWalls[static_cast<std::size_t>(s)]) continue;
    const bool road = featureFamily(row.features[static_cast<std::size_t>(s)]) == 1;
    for (double t = 4; t < TILE - 2; t += 6) {
      // ROAD_HALF_WIDTH plus 8 pixels on either side of the middle is left out, since a sample on
      // the road would find no farmland patch.
      if (road && std::abs(t - HALF) < ROAD_HALF_WIDTH + 8) continue;
      const Vec p = sidePoint(s, t, 1.5);
      out.push_back({static_cast<int>(p.x), static_cast<int>(p.y), t < HALF ? firstHalfQuadrant(s) : secondHalfQuadrant(s)});
    }
  }
  return out;
}

FeatureMap paintFeatureMap(const TileLayout& layout) {
  const int n = FeatureMap::SIZE;
  Canvas canvas(n, n, CAIRO_FORMAT_RGB24);
  cairo_t* cr = canvas.cr();
  // Smoothed edges would blend two colours into a third, which would decode as a label that was
  // never painted.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setLabel(cr, {});
  cairo_paint(cr);

  for (const FieldShape& f : layout.fields) {
    setLabel(cr, {MapKind::Field, static_cast<std::uint8_t>(f.sideMask)});
    tracePolygon(cr, f.outline);
    cairo_fill(cr);
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const RoadShape& r : layout.roads) {
    setLabel(cr, {MapKind::Road, static_cast<std::uint8_t>(r.sideMask)});
    cairo_set_line_width(cr, 2 * r.halfWidth);
    cairo_set_line_cap(cr, r.code == Feature::RE ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    traceLine(cr, r.centre);
    cairo_stroke(cr);
  }
  if (layout.hub) {
    setLabel(cr, {MapKind::Hamlet, 0});
    tracePolygon(cr, layout.hub->outline);
    cairo_fill(cr);
  }
  if (layout.building) {
    setLabel(cr, {MapKind::Building, static_cast<std::uint8_t>(sideBit(4))});
    tracePolygon(cr, layout.building->outline);
    cairo_fill(cr);
  }

  FeatureMap map;
  canvas.flush();
  const unsigned char* data = canvas.data();
  for (int y = 0; y < n; ++y) {
    // Cairo may pad its rows, so each one is found by the stride and copied into the tightly
    // packed map.
    std::memcpy(&map.words()[static_cast<std::size_t>(y) * n], data + static_cast<std::ptrdiff_t>(y) * canvas.stride(),
                static_cast<std::size_t>(n) * 4);
  }
  // The top byte of an RGB24 pixel is unused, so it is set here as encodeLabel sets it; otherwise
  // equal labels could compare as different words.
  for (auto& w : map.words()) w |= 0xFF000000u;

  // Farmland patches: flood the unlabelled pixels, then name each patch by the
  // quadrants of the open edge stretches it reaches.
  std::vector<int> patch(static_cast<std::size_t>(n) * n, -1);
  std::vector<int> stack;
  int patches = 0;
  for (int start = 0; start < n * n; ++start) {
    if (patch[static_cast<std::size_t>(start)] >= 0 || decodeLabel(map.words()[static_cast<std::size_t>(start)]).kind != MapKind::None) continue;
    stack.push_back(start);
    // Marking a pixel when it is pushed, not when it is popped, keeps it from entering the stack
    // twice.
    patch[static_cast<std::size_t>(start)] = patches;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % n, y = i / n;
      // The column tests stop the flood from wrapping: pixel 511 ends the first row and 512 starts
      // the second. Only side neighbours count, so patches that touch at a corner stay apart.
      const std::array<int, 4> next = {x > 0 ? i - 1 : -1, x + 1 < n ? i + 1 : -1, y > 0 ? i - n : -1, y + 1 < n ? i + n : -1};
      for (int j : next) {
        if (j < 0 || patch[static_cast<std::size_t>(j)] >= 0) continue;
        if (decodeLabel(map.words()[static_cast<std::size_t>(j)]).kind != MapKind::None) continue;
        patch[static_cast<std::size_t>(j)] = patches;
        stack.push_back(j);
      }
    }
    ++patches;
  }
  std::vector<std::uint8_t> quadrants(static_cast<std::size_t>(patches), 0);
  for (const EdgeSample& e : farmEdgeSamples(layout.row)) {
    const int p = patch[static_cast<std::size_t>(e.y) * n + static_cast<std::size_t>(e.x)];
    // A sample on a painted feature has patch -1 and is passed over. A patch met by samples of
    // quadrants 0 and 1 gets 1 | 2 = 3.
    if (p >= 0) quadrants[static_cast<std::size_t>(p)] |= static_cast<std::uint8_t>(1u << e.quadrant);
  }
  for (int i = 0; i < n * n; ++i) {
    const int p = patch[static_cast<std::size_t>(i)];
    if (p >= 0) map.words()[static_cast<std::size_t>(i)] = encodeLabel({MapKind::Farmland, quadrants[static_cast<std::size_t>(p)]});
  }
  return map;
}

std::vector<std::uint32_t> featureMapColours(const FeatureMap& map) {
  std::vector<std::uint32_t> out(map.words().size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const MapLabel l = decodeLabel(map.words()[i]);
    const std::uint32_t m = l.mask;
    std::uint32_t r = 0, g = 0, b = 0;
    switch (l.kind) {
      // The low two mask bits vary red and the high two vary blue, so the 16 masks stay distinct:
      // mask 5 gives 60, 150, 80.
      case MapKind::Farmland: r = 40 + 20 * (m & 3u); g = 110 + 8 * m; b = 40 + 40 * (m >> 2); break;
      case MapKind::Road: r = 150 + 6 * m; g = 90 + 9 * m; b = 40; break;
      case MapKind::Field: r = 200 + 3 * m; g = 170 + 5 * m; b = 30 + 12 * m; break;
      case MapKind::Building: r = g = b = 150; break;
      case MapKind::Hamlet: r = 120; g = 60; b = 110; break;
      case MapKind::None: r = 255; g = 0; b = 255; break;
    }
    out[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
  }
  return out;
}

}  // namespace tessaland::art
