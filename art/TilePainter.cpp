/*
 * Paints the tile from back to front: meadow, then fields and roads on transparent layers of their
 * own, then the ground of the hub. Whatever rises above the ground is queued as a Standing closure
 * and not drawn at once. The queue is played twice, first onto a spare canvas that gives the
 * shadows and then onto the tile, so a closure must draw the same thing both times. The feature
 * map made from the same layout tells the scatter which ground it may use. The seeds here derive
 * from the picture number, so adding or reordering random draws changes the picture from that
 * point on.
 */
#include "art/TilePainter.h"

#include <algorithm>
#include <functional>

#include "art/Draw.h"
#include "art/FeatureMap.h"
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Buildings.h"
#include "art/Scenery.h"

namespace tessaland::art {

namespace pal = palette;

namespace {

using Standing = std::function<void(cairo_t*)>;

Vec toVec(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Gathers the marker points that are set, feature and quad places alike, and skips the empty ones.
// The scatter keeps its distance from these.
std::vector<Vec> placesOf(const TileRow& row) {
  std::vector<Vec> out;
  for (const auto& m : row.featLoc) if (m) out.push_back(toVec(*m));
  for (const auto& m : row.quadLoc) if (m) out.push_back(toVec(*m));
  return out;
}

// Shifts each point along the perpendicular of the line through its two neighbours; the first and
// last points use their single adjoining segment. The result has as many points as the input, and
// the sign of the distance picks the side.
Polyline offsetLine(const Polyline& line, double by) {
  Polyline out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Vec a = line[i == 0 ? 0 : i - 1];
    const Vec b = line[i + 1 < line.size() ? i + 1 : i];
    out.push_back(line[i] + perpendicular(normalized(b - a)) * by);
  }
  return out;
}

void paintMeadow(Canvas& tile, std::uint32_t seed) {
  cairo_t* cr = tile.cr();
  setColour(cr, pal::MEADOW);
  cairo_paint(cr);
  grain(tile, 140, 0.10, seed, 3);
  Rng rng(seed);
  // Soft patches of lighter and darker grass.
  for (int i = 0; i < 7; ++i) {
    // Braces evaluate from left to right, so x is drawn before y and a seed gives the same spot
    // with any compiler.
    const Vec c{rng.range(0, TILE), rng.range(0, TILE)};
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, rng.range(50, 110));
    const Colour col = i % 2 ? pal::MEADOW_LIGHT : pal::MEADOW_DARK;
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.22);
    // The outer stop has the same colour at zero alpha, so the patch fades out without a rim and
    // painting the whole canvas leaves the grass beyond its radius untouched.
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  }
  // Tufts of grass.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 520; ++i) {
    const Vec p{rng.range(0, TILE), rng.range(0, TILE)};
    const bool dark = rng.uniform() < 0.55;
    setColour(cr, dark ? pal::MEADOW_DARK.withAlpha(0.45) : pal::MEADOW_LIGHT.shade(0.1).withAlpha(0.55));
    cairo_set_line_width(cr, 1.3);
    const double len = rng.range(4, 8);
    // Three blades fan out from one root. At length 8 the outer tips land about 3.5 to the side
    // and 7.2 up, the middle one 8 straight up.
    for (double a : {-0.45, 0.0, 0.45}) {
      cairo_new_path(cr);
      cairo_move_to(cr, p.x, p.y);
      cairo_line_to(cr, p.x + std::sin(a) * len, p.y - std::cos(a) * len);
      cairo_stroke(cr);
    }
  }
  for (int i = 0; i < 45; ++i) {
    ellipsePath(cr, rng.range(4, TILE - 4), rng.range(4, TILE - 4), 1.4, 1.4);
    setColour(cr, rng.uniform() < 0.6 ? Colour::hex(0xFFFCE8, 0.85) : Colour::hex(0xF6D64A, 0.85));
    cairo_fill(cr);
  }
  grain(tile, 5, 0.05, seed + 1, 2);
}

void paintFields(Canvas& tile, const TileLayout& layout, std::uint32_t seed) {
  Canvas layer(512, 512);
  cairo_t* cr = layer.cr();
  Rng rng(seed);
  for (const FieldShape& f : layout.fields) {
    cairo_save(cr);
    tracePath(cr, f.outline, true);
    // Rows, ears and rim shading all run past the outline and rely on this clip. It lasts until
    // the outer restore; without that, the next field would be clipped to its overlap with this
    // one.
    cairo_clip(cr);
    const Colour base = f.code == Feature::FM ? pal::FIELD.mix(Colour::hex(0xF0B040), 0.35) : pal::FIELD;
    setColour(cr, base);
    cairo_paint(cr);
    // Crop rows.
    cairo_save(cr);
    // Rows are laid out around the tile centre and then turned. Half the diagonal of a 512 tile is
    // about 362, so a reach of 400 covers the corners at any furrow angle.
    cairo_translate(cr, HALF, HALF);
    cairo_rotate(cr, f.furrowAngle);
    const double phase = rng.range(0, 6);
    for (double k = -400; k <= 400; k += 15) {
      cairo_new_path(cr);
      for (double x = -400; x <= 400; x += 10) {
        const double y = k + std::sin(x / 70 + phase + k * 0.01) * 2.5;
        // Exact comparison works here because -400 and the steps of 10 are whole numbers that a
        // double holds exactly.
        if (x == -400) {
          cairo_move_to(cr, x, y);
        } else {
          cairo_line_to(cr, x, y);
        }
      }
      setColour(cr, pal::FIELD_DARK.withAlpha(0.34));
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
      cairo_new_path(cr);
      for (double x = -400; x <= 400; x += 10) {
        // The same sine as the dark row, moved by half the spacing of 15, keeps the light line
        // midway between two dark rows along its whole length.
        const double y = k + 7.5 + std::sin(x / 70 + phase + k * 0.01) * 2.5;
        if (x == -400) {
          cairo_move_to(cr, x, y);
        } else {
          cairo_line_to(cr, x, y);
        }
      }
      setColour(cr, pal::FIELD_LIGHT.withAlpha(0.55));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    // Back to tile coordinates for the ears, with the field's clip still in force.
    cairo_restore(cr);
    // Ears of wheat.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 700; ++i) {
      const Vec p{rng.range(0, TILE), rng.range(0, TILE)};
      const double a = rng.range(-0.4, 0.4);
      cairo_new_path(cr);
      cairo_move_to(cr, p.x - 2.5, p.y + 2);
      cairo_line_to(cr, p.x + std::sin(a) * 1.5, p.y - 3);
      cairo_line_to(cr, p.x + 2.5, p.y + 2);
      setColour(cr, (i % 3 == 0 ? pal::FIELD_LIGHT.shade(0.2) : pal::FIELD_DARK).withAlpha(0.55));
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
    }
    // The hedges shade the field's rim.
    for (const Polyline& h : f.hedges) {
      tracePath(cr, h, false);
      setColour(cr, pal::FIELD_DARK.shade(-0.2).withAlpha(0.18));
      // Two strokes of one faint colour overlap, so the shade deepens towards the hedge: one coat
      // of 0.18 out to 22 from the line, two coats, about 0.33 together, within 12. The clip drops
      // the half outside the field.
      cairo_set_line_width(cr, 44);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 24);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  grain(layer, 36, 0.09, seed + 2, 3);
  // Poppies just inside the hedges.
  for (const FieldShape& f : layout.fields) {
    for (const Polyline& h : f.hedges) {
      const double len = polylineLength(h);
      for (double s = rng.range(10, 40); s < len; s += rng.range(22, 60)) {
        Vec t;
        const Vec p = pointAtLength(h, s, &t);
        // Both sides of the hedge are tried and the polygon test keeps those inside the field, so
        // the direction of the hedge line does not matter. The clip is gone by now, which makes
        // that test necessary.
        for (double side : {-1.0, 1.0}) {
          const Vec q = p + perpendicular(t) * (side * rng.range(17, 26));
          if (!insidePolygon(f.outline, q) || std::min({q.x, q.y, TILE - q.x, TILE - q.y}) < 6) continue;
          ellipsePath(cr, q.x, q.y, 2.3, 2.1);
          setColour(cr, Colour::hex(0xD8322A));
          cairo_fill(cr);
          ellipsePath(cr, q.x, q.y, 0.8, 0.8);
          setColour(cr, Colour::hex(0x301010));
          cairo_fill(cr);
        }
      }
    }
  }
  cairo_set_source_surface(tile.cr(), layer.surface(), 0, 0);
  cairo_paint(tile.cr());
}

// Builds a hedge from overlapping round bumps. They are computed once and kept, since each of the
// passes below needs the same centres and radii.
void drawHedge(cairo_t* cr, const Polyline& hedge, std::uint32_t seed) {
  const double len = polylineLength(hedge);
  struct Bump {
    Vec c;
    double r;
  };
  std::vector<Bump> bumps;
  Rng rng(seed);
  // A step of 5.5 is far below the base radius of 10.5, so neighbouring bumps merge into an
  // unbroken band.
  for (double s = 0; s <= len; s += 5.5) {
    const Vec c = pointAtLength(hedge, s);
    bumps.push_back({c, 10.5 + 3.0 * periodicNoise1(s / 14, seed) + rng.range(-0.8, 0.8)});
  }
  // All dark rims go down before any green. Drawn bump by bump, each rim would cut across the one
  // before it; this way the rim shows only around the hedge as a whole.
  for (const Bump& b : bumps) {
    ellipsePath(cr, b.c.x, b.c.y, b.r + 2, b.r + 2);
    setColour(cr, pal::HEDGE_DARK.shade(-0.2));
    cairo_fill(cr);
  }
  for (const Bump& b : bumps) {
    ellipsePath(cr, b.c.x, b.c.y, b.r, b.r);
    setColour(cr, pal::HEDGE);
    cairo_fill(cr);
  }
  for (const Bump& b : bumps) {
    // The highlight sits to the upper left, matching shadows that fall to the lower right. For
    // radius 10 it is centred 3 left and 3 up.
    ellipsePath(cr, b.c.x - b.r * 0.3, b.c.y - b.r * 0.3, b.r * 0.55, b.r * 0.5);
    setColour(cr, pal::HEDGE_LIGHT.withAlpha(0.75));
    cairo_fill(cr);
  }
  for (std::size_t i = 0; i < bumps.size(); i += 2) {
    const Bump& b = bumps[i];
    ellipsePath(cr, b.c.x - b.r * 0.45 + rng.range(-2, 2), b.c.y - b.r * 0.5 + rng.range(-2, 2), 1.8, 1.4);
    setColour(cr, pal::HEDGE_LIGHT.shade(0.3).withAlpha(0.8));
    cairo_fill(cr);
    if (rng.uniform() < 0.12) {
      ellipsePath(cr, b.c.x + rng.range(-4, 4), b.c.y + rng.range(-4, 4), 1.8, 1.8);
      setColour(cr, Colour::hex(0xF4F0E0));
      cairo_fill(cr);
    }
  }
}

void paintRoads(Canvas& tile, const TileLayout& layout, std::uint32_t seed) {
  Canvas layer(512, 512);
  cairo_t* cr = layer.cr();
  Rng rng(seed);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const RoadShape& r : layout.roads) {
    // A round cap closes the inner end of an RE road with a half circle. Other roads stop flat at
    // their last point.
    const auto cap = r.code == Feature::RE ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT;
    cairo_set_line_cap(cr, cap);
    tracePath(cr, r.centre, false);
    setColour(cr, pal::ROAD_EDGE);
    // One path is stroked three times, from wide to narrow. A half width of 28 gives 58, 49 and
    // 12, which leaves a darker border of 4.5 on either side and a pale crown in the middle.
    cairo_set_line_width(cr, 2 * r.halfWidth + 2);
    cairo_stroke_preserve(cr);
    setColour(cr, pal::ROAD);
    cairo_set_line_width(cr, 2 * r.halfWidth - 7);
    cairo_stroke_preserve(cr);
    setColour(cr, pal::ROAD.shade(0.18).withAlpha(0.6));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    for (double off : {-10.0, 10.0}) {
      tracePath(cr, offsetLine(r.centre, off), false);
      setColour(cr, pal::ROAD_RUT.withAlpha(0.85));
      cairo_set_line_width(cr, 3.4);
      cairo_stroke(cr);
      // The light line lies 2.5 to the same side of both ruts, as if lit from one direction. It
      // begins 1.9 from the rut's middle, just beyond the rut's own half width of 1.7.
      tracePath(cr, offsetLine(r.centre, off + 2.5), false);
      setColour(cr, pal::ROAD.shade(0.25).withAlpha(0.6));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
    // Pebbles.
    const double len = polylineLength(r.centre);
    for (double s = 0; s < len; s += rng.range(3, 7)) {
      Vec t;
      const Vec p = pointAtLength(r.centre, s, &t);
      // With a half width of 28 the pebble centres stay within 21 of the middle, so even a radius
      // of 2 keeps them on the road surface, which reaches 24.5.
      const Vec q = p + perpendicular(t) * rng.range(-(r.halfWidth - 7), r.halfWidth - 7);
      ellipsePath(cr, q.x, q.y, rng.range(0.8, 2.0), rng.range(0.7, 1.5));
      setColour(cr, (rng.uniform() < 0.5 ? pal::ROAD_EDGE : pal::ROAD.shade(0.35)).withAlpha(0.7));
      cairo_fill(cr);
    }
  }
  grain(layer, 20, 0.07, seed + 9, 3);
  cairo_set_source_surface(tile.cr(), layer.surface(), 0, 0);
  cairo_paint(tile.cr());
  // Grass creeping over the road's edges.
  cairo_t* tc = tile.cr();
  // These blades go straight onto the tile after the road layer has been laid down; painted
  // earlier, the road would hide them.
  cairo_set_line_cap(tc, CAIRO_LINE_CAP_ROUND);
  for (const RoadShape& r : layout.roads) {
    for (double side : {-1.0, 1.0}) {
      const Polyline edge = offsetLine(r.centre, side * (r.halfWidth + 0.5));
      const double len = polylineLength(edge);
      for (double s = rng.range(0, 6); s < len; s += rng.range(5, 11)) {
        Vec t;
        const Vec p = pointAtLength(edge, s, &t);
        if (std::min({p.x, p.y, TILE - p.x, TILE - p.y}) < 3) continue;
        // The hub's ground is painted later and would cut off blades standing at its border.
        if (layout.hub && distance(p, layout.hub->centre) < layout.hub->radius + 4) continue;
        const Vec out = perpendicular(t) * side;
        const double l = rng.range(3.5, 7);
        cairo_new_path(tc);
        // The blade is rooted 3 outside the edge and its tip reaches inward over the road.
        // Multiplying by side makes the outward direction right for both edges.
        cairo_move_to(tc, p.x + out.x * 3, p.y + out.y * 3);
        cairo_line_to(tc, p.x - out.x * l + t.x * rng.range(-2, 2), p.y - out.y * l + t.y * rng.range(-2, 2));
        setColour(tc, pal::MEADOW_DARK.withAlpha(0.8));
        cairo_set_line_width(tc, 1.5);
        cairo_stroke(tc);
      }
    }
  }
}

void paintHubGround(cairo_t* cr, const HubShape& hub, std::uint32_t seed) {
  Rng rng(seed);
  tracePath(cr, hub.outline, true);
  const Colour yard = hub.kind == HubKind::Crossing ? pal::ROAD : pal::ROAD.mix(pal::MEADOW_LIGHT, 0.2);
  setColour(cr, yard);
  // A cottage yard has no inked border and blends into its surroundings. The other kinds keep the
  // path after filling because the border follows it.
  if (hub.kind == HubKind::Cottage) {
    cairo_fill(cr);
  } else {
    cairo_fill_preserve(cr);
    inkStroke(cr, pal::ROAD_EDGE, 3);
  }
  for (int i = 0; i < static_cast<int>(hub.radius * 1.2); ++i) {
    // The square root spreads the stones evenly over the disc; a plain uniform radius would crowd
    // them at the centre. A draw of 0.25 lands at half the reach.
    const double a = rng.range(0, 2 * PI), d = std::sqrt(rng.uniform()) * (hub.radius - 5);
    ellipsePath(cr, hub.centre.x + std::cos(a) * d, hub.centre.y + std::sin(a) * d, rng.range(0.8, 2), rng.range(0.7, 1.5));
    setColour(cr, pal::ROAD_EDGE.withAlpha(0.6));
    cairo_fill(cr);
  }
}

// Queues one standing piece for the hub: a well where three or more roads are laid out, otherwise
// a house sized by the kind. The layout must have a hub, as it is dereferenced without a check.
void hubStanding(std::vector<Standing>& out, const TileLayout& layout, std::uint32_t seed) {
  // A copy, because the closures capture it by value and run after this function has returned.
  const HubShape hub = *layout.hub;
  const std::size_t roads = layout.roads.size();
  switch (hub.kind) {
    case HubKind::Crossing:
      if (roads >= 3) {
        out.push_back([hub, seed](cairo_t* cr) { drawWell(cr, hub.centre + Vec{0, -2}, 25, seed); });
      } else {
        out.push_back([hub, seed](cairo_t* cr) { drawHouse(cr, hub.centre + Vec{0, 2}, 66, 62, pal::ROOF, seed); });
      }
      break;
    case HubKind::Farmstead:
      out.push_back([hub, seed](cairo_t* cr) { drawHouse(cr, hub.centre + Vec{-4, 0}, 88, 76, pal::ROOF, seed); });
      break;
    case HubKind::Cottage:
      out.push_back([hub, seed](cairo_t* cr) { drawHouse(cr, hub.centre + Vec{0, 2}, 48, 44, pal::ROOF.mix(pal::STRAW, 0.35), seed); });
      break;
  }
}

// Whether a circle of radius r about p lies on one kind of ground.
bool clearOn(const FeatureMap& map, Vec p, double r, MapKind kind) {
  for (double rr : {0.0, r * 0.5, r}) {
    // The centre needs one sample and each ring takes 16, so 33 points stand for the whole circle.
    // At radius 44 the outer samples are about 17 apart.
    const int n = rr == 0 ? 1 : 16;
    for (int k = 0; k < n; ++k) {
      const int x = static_cast<int>(p.x + std::cos(2 * PI * k / n) * rr);
      const int y = static_cast<int>(p.y + std::sin(2 * PI * k / n) * rr);
      // Must come before the map lookup. It also makes a circle that leaves the tile count as not
      // clear.
      if (x < 0 || y < 0 || x >= FeatureMap::SIZE || y >= FeatureMap::SIZE) return false;
      if (map.at(x, y).kind != kind) return false;
    }
  }
  return true;
}

// Hands out free spots and remembers them, so earlier requests get the better choice. The map is
// held by reference and must outlive this object. Areas used by the hub, the building and the
// emblems are entered in taken beforehand.
struct Scatter {
  const FeatureMap& map;
  std::vector<Vec> avoid;   // piece places
  std::vector<std::pair<Vec, double>> taken;
  Rng rng;

  // A random spot of the kind with room r around it, away from every place
  // and every spot already taken.
  std::optional<Vec> find(MapKind kind, double r, double placeRoom) {
    // On a crowded tile the search gives up after 260 tries and returns nothing; the caller then
    // leaves the item out.
    for (int attempt = 0; attempt < 260; ++attempt) {
      const Vec p{rng.range(r + 6, TILE - r - 6), rng.range(r + 6, TILE - r - 6)};
      if (!clearOn(map, p, r, kind)) continue;
      bool ok = true;
      // The room is measured from the item's rim, not its centre: a tree of radius 30 with room 50
      // stays at least 80 from every piece place.
      for (Vec a : avoid) ok = ok && distance(a, p) >= placeRoom + r;
      for (const auto& [q, qr] : taken) ok = ok && distance(q, p) >= qr + r + 4;
      if (!ok) continue;
      taken.push_back({p, r});
      return p;
    }
    return std::nullopt;
  }
};

}  // namespace

Canvas paintTile(const TileLayout& layout) {
  const TileRow& row = layout.row;
  const std::uint32_t seed = hashInts(static_cast<std::uint32_t>(row.pic), 0x711Eu);
  const FeatureMap map = paintFeatureMap(layout);

  Canvas tile(512, 512);
  cairo_t* cr = tile.cr();
  paintMeadow(tile, seed);
  paintFields(tile, layout, seed + 1);
  paintRoads(tile, layout, seed + 2);

  std::vector<Standing> standing;
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    for (std::size_t k = 0; k < layout.fields[i].hedges.size(); ++k) {
      const Polyline h = layout.fields[i].hedges[k];
      // Steps of 7 per field keep hedge seeds apart while a field has no more than seven hedges.
      // Field 1, hedge 2 gets seed + 49.
      const std::uint32_t hs = seed + 40u + static_cast<std::uint32_t>(i * 7 + k);
      standing.push_back([h, hs](cairo_t* c) { drawHedge(c, h, hs); });
    }
  }
  if (layout.hub) {
    // Painted now, over the road ends and beneath everything queued. As flat ground it stays out
    // of the queue and casts no shadow.
    paintHubGround(cr, *layout.hub, seed + 3);
    hubStanding(standing, layout, seed + 4);
  }
  if (layout.building) {
    const BuildingShape b = *layout.building;
    if (b.code == Feature::C) {
      standing.push_back([b, seed](cairo_t* c) { drawChapel(c, b.centre, b.outline, seed + 5); });
    } else {
      // The mound is painted at once, while the mill on it is queued, so only the mill adds to the
      // shadows.
      drawWindmillMound(cr, b.centre, b.outline, seed + 5);
      standing.push_back([b, seed](cairo_t* c) { drawWindmill(c, b.centre + Vec{0, -6}, 1.22, seed + 6, 0.22 + (b.centre.x > 260 ? 0.05 : 0)); });
    }
  }

  // The scatter of farm life.
  Scatter scatter{map, placesOf(row), {}, Rng(seed + 7)};
  if (layout.hub) scatter.taken.push_back({layout.hub->centre, layout.hub->radius + 8});
  // A tree of radius 20 ends up at least 132 + 20 + 4 = 156 from the centre of a C2 building.
  if (layout.building) scatter.taken.push_back({layout.building->centre, layout.building->code == Feature::C2 ? 132.0 : 100.0});
  for (const FieldShape& f : layout.fields) {
    if (f.emblem) scatter.taken.push_back({*f.emblem, 48});
  }
  // A reference, so the searches and the choices below share one stream of numbers.
  Rng& rng = scatter.rng;
  // Finds a spot, then lets make turn it into a closure with its own seed. If no spot is found,
  // nothing is queued and no seed is drawn.
  auto add = [&](MapKind kind, double r, double room, const std::function<Standing(Vec, std::uint32_t)>& make) {
    if (auto p = scatter.find(kind, r, room)) standing.push_back(make(*p, static_cast<std::uint32_t>(rng.next())));
  };
  auto tree = [&](double r) { add(MapKind::Farmland, r, 50, [r](Vec p, std::uint32_t s) { return Standing([p, r, s](cairo_t* c) { drawTree(c, p, r, s); }); }); };
  auto bush = [&](double r) { add(MapKind::Farmland, r, 46, [r](Vec p, std::uint32_t s) { return Standing([p, r, s](cairo_t* c) { drawBush(c, p, r, s); }); }); };
  auto flowers = [&]() { add(MapKind::Farmland, 12, 30, [](Vec p, std::uint32_t s) { return Standing([p, s](cairo_t* c) { drawFlowers(c, p, 12, s); }); }); };
  auto hay = [&](double r) { add(MapKind::Farmland, r, 50, [r](Vec p, std::uint32_t s) { return Standing([p, r, s](cairo_t* c) { drawHaystack(c, p, r, s); }); }); };
  auto sheep = [&]() {
    const double a = rng.range(-0.6, 0.6) + (rng.uniform() < 0.5 ? PI : 0);
    add(MapKind::Farmland, 15, 46, [a](Vec p, std::uint32_t s) { return Standing([p, a, s](cairo_t* c) { drawSheep(c, p, 26, a, s); }); });
  };
  auto rock = [&]() { add(MapKind::Farmland, 9, 40, [](Vec p, std::uint32_t s) { return Standing([p, s](cairo_t* c) { drawRock(c, p, 8, s); }); }); };

  // Items tied to certain pictures go first, while there is most room. The pond needs a clear
  // radius of 44 and would seldom fit after the trees.
  switch (row.pic) {
    case 16: add(MapKind::Farmland, 44, 50, [](Vec p, std::uint32_t s) { return Standing([p, s](cairo_t* c) { drawPond(c, p, 42, 28, s); }); }); break;
    case 27:
      // Borrowing rng is fine because add calls this lambda at once. The closure it returns runs
      // later, so the angle is drawn here and captured by value.
      add(MapKind::Farmland, 34, 50, [&rng](Vec p, std::uint32_t s) {
        const double a = rng.range(-0.5, 0.5);
        return Standing([p, s, a](cairo_t* c) { drawCart(c, p, 56, a, s); });
      });
      hay(17);
      hay(15);
      break;
    case 24:
      for (int i = 0; i < 5; ++i) sheep();
      break;
    case 9:
      for (int i = 0; i < 4; ++i) tree(rng.range(20, 26));
      break;
    default: break;
  }
  // These counts are upper limits, since an item without a free spot is dropped.
  const int trees = rng.between(1, 3), bushes = rng.between(1, 3), flowerPatches = rng.between(2, 4);
  for (int i = 0; i < trees; ++i) tree(rng.range(20, 30));
  for (int i = 0; i < bushes; ++i) bush(rng.range(10, 14));
  for (int i = 0; i < flowerPatches; ++i) flowers();
  if (rng.uniform() < 0.45) hay(rng.range(14, 18));
  if (rng.uniform() < 0.4) sheep();
  if (rng.uniform() < 0.5) rock();
  for (const FieldShape& f : layout.fields) {
    // The code is tested first, so an FM field neither gets a scarecrow nor uses up a random draw.
    if (f.code != Feature::FM && rng.uniform() < 0.5) {
      add(MapKind::Field, 26, 60, [](Vec p, std::uint32_t s) { return Standing([p, s](cairo_t* c) { drawScarecrow(c, p, 44, s); }); });
    }
  }

  // Shadows of everything that stands, cast to the lower right.
  Canvas shadows(512, 512);
  // All silhouettes share one canvas, so overlapping objects do not darken the ground twice. The
  // shadow is laid before the objects themselves and never falls on top of them.
  for (const Standing& s : standing) s(shadows.cr());
  paintShadowOf(cr, shadows, 6, 7, 9, 0.38);
  // Queue order decides what covers what: hedges first, then hub, building and scatter.
  for (const Standing& s : standing) s(cr);

  for (const FieldShape& f : layout.fields) {
    if (!f.emblem) continue;
    Canvas badge(512, 512);
    // Drawn twice with the same seed so that the shadow matches the badge. Badges come after the
    // queue and lie above everything standing.
    drawSheafBadge(badge.cr(), *f.emblem, 40, seed + 8);
    paintShadowOf(cr, badge, 4, 5, 6, 0.4);
    drawSheafBadge(cr, *f.emblem, 40, seed + 8);
  }

  // A thin worn rim, as on a cut card.
  cairo_rectangle(cr, 1.5, 1.5, TILE - 3, TILE - 3);
  // A stroke of 3 centred 1.5 from the edge fills exactly the outer 3 pixels; the pale line that
  // follows covers 3.5 to 5.5.
  setColour(cr, pal::INK.withAlpha(0.35));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_rectangle(cr, 4.5, 4.5, TILE - 9, TILE - 9);
  setColour(cr, Colour::hex(0xFFFFFF, 0.12));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return tile;
}

}  // namespace tessaland::art
