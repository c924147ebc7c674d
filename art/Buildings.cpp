/*
 * Draws buildings straight onto the caller's cairo context, back to front, so that later shapes
 * hide the ends and seams of earlier ones. Random wobble comes from a generator started with the
 * caller's seed, and the order of its draws matters: an extra draw early in a function changes
 * what comes after it. The mound has to be drawn before the windmill that stands on it, while the
 * chapel brings its own yard. The chapel's building and the windmill restore the context after
 * them; the other parts leave their colour and line settings behind.
 */
#include "art/Buildings.h"

#include <algorithm>
#include <cmath>

#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Scenery.h"

namespace tessaland::art {

namespace pal = palette;

// `at` is the middle of the height, not the foot: the base line lies half a height below it. Wall
// and roof together take 1.04 of `height`. With a height of 50 the foot is at +25, the wall top at
// +4 and the roof top at -27, and the chimney rises 6 more.
void drawHouse(cairo_t* cr, Vec at, double width, double height, const Colour& roof, std::uint32_t seed) {
  Rng rng(seed);
  const double wallH = height * 0.42;
  const double roofH = height * 0.62;
  const double x0 = at.x - width / 2;
  const double baseY = at.y + height * 0.5;
  // Front wall.
  const Polyline wall = sketchRect(x0, baseY - wallH, width, wallH, 1.2, seed);
  tracePath(cr, wall, true);
  setColour(cr, pal::PLASTER);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 2);
  // Door and windows.
  roundedRectPath(cr, at.x - width * 0.09, baseY - wallH * 0.72, width * 0.18, wallH * 0.72, 3);
  setColour(cr, pal::TIMBER);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.4);
  for (double sx : {-0.3, 0.3}) {
    // The factors ±0.3 place the window centres, so half the window's width, 0.08, comes off to
    // reach the left edge.
    roundedRectPath(cr, at.x + sx * width - width * 0.08, baseY - wallH * 0.75, width * 0.16, wallH * 0.36, 1.5);
    setColour(cr, Colour::hex(0x5B7FA8));
    cairo_fill_preserve(cr);
    inkStroke(cr, pal::INK, 1.2);
  }
  // Roof seen from above the eaves: a lit and a shaded slope.
  const double top = baseY - wallH - roofH;
  // The eave hangs 3 units below the wall's top, so the roof overlaps the wall and no gap shows
  // between them.
  const double eave = baseY - wallH + 3;
  const double over = width * 0.08;
  cairo_new_path(cr);
  cairo_move_to(cr, x0 - over, eave);
  cairo_line_to(cr, x0 + width * 0.12, top);
  cairo_line_to(cr, x0 + width * 0.88, top);
  cairo_line_to(cr, x0 + width + over, eave);
  cairo_close_path(cr);
  setColour(cr, roof);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 2.2);
  // Tiles.
  for (int i = 1; i < 4; ++i) {
    const double y = top + (eave - top) * i / 4.0;
    // The roof's side slants inwards by a fifth of the width from eave to top, and each row takes
    // its share of that. With a width of 100 the inset is 15 for the top row, 10 for the middle
    // and 5 for the lowest. The extra 2 keeps the row's ends off the outline.
    const double inset = (x0 + width * 0.12 - (x0 - over)) * (1 - i / 4.0);
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - over + inset + 2, y + rng.range(-0.8, 0.8));
    cairo_line_to(cr, x0 + width + over - inset - 2, y + rng.range(-0.8, 0.8));
    setColour(cr, roof.shade(-0.3).withAlpha(0.6));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x0 + width * 0.14, top + 2);
  cairo_line_to(cr, x0 + width * 0.86, top + 2);
  setColour(cr, roof.shade(0.35));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Chimney.
  const double cx = x0 + width * rng.range(0.62, 0.74);
  roundedRectPath(cr, cx, top - height * 0.12, width * 0.1, height * 0.2, 1.5);
  setColour(cr, pal::STONE_DARK);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.4);
}

void drawWell(cairo_t* cr, Vec at, double radius, std::uint32_t seed) {
  Rng rng(seed);
  ellipsePath(cr, at.x, at.y, radius, radius * 0.85);
  setColour(cr, pal::STONE);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 2);
  for (int i = 0; i < 12; ++i) {
    // The joints are 30 degrees apart and stray by less than 6, so they cannot swap places or
    // cross. They run from just outside the water to just inside the rim.
    const double a = 2 * PI * i / 12 + rng.range(-0.1, 0.1);
    cairo_new_path(cr);
    cairo_move_to(cr, at.x + std::cos(a) * radius * 0.62, at.y + std::sin(a) * radius * 0.55);
    cairo_line_to(cr, at.x + std::cos(a) * radius * 0.98, at.y + std::sin(a) * radius * 0.83);
    setColour(cr, pal::STONE_DARK);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  ellipsePath(cr, at.x, at.y, radius * 0.6, radius * 0.5);
  setColour(cr, Colour::hex(0x2E4A5E));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.6);
  ellipsePath(cr, at.x - radius * 0.15, at.y - radius * 0.12, radius * 0.2, radius * 0.1);
  setColour(cr, Colour::hex(0xFFFFFF, 0.4));
  cairo_fill(cr);
  // The winch beam across the top.
  cairo_new_path(cr);
  // The beam comes after the water so that it crosses over it, and it sticks out a tenth of the
  // radius on both sides. Its thickness is fixed and does not grow with the radius.
  cairo_move_to(cr, at.x - radius * 1.1, at.y - radius * 0.15);
  cairo_line_to(cr, at.x + radius * 1.1, at.y - radius * 0.15);
  setColour(cr, pal::WOOD_DARK);
  cairo_set_line_width(cr, 4.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  ellipsePath(cr, at.x + radius * 0.1, at.y - radius * 0.15, radius * 0.16, radius * 0.2);
  setColour(cr, pal::WOOD);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.2);
}

// `footprint` needs at least one point, as its first and last are read without a check. The wall
// follows the footprint, but the chapel, bushes and gate use fixed distances from `centre`, so the
// yard has to be large enough to hold them.
void drawChapel(cairo_t* cr, Vec centre, const Polyline& footprint, std::uint32_t seed) {
  Rng rng(seed);
  // The yard: grass inside a low wall of fieldstones, open towards the front.
  tracePath(cr, footprint, true);
  setColour(cr, pal::MEADOW_LIGHT.mix(pal::MEADOW, 0.35));
  cairo_fill(cr);
  double bottom = centre.y;
  // Downwards is the larger y, so this finds the front edge of the yard, where the path and the
  // gate posts go.
  for (const Vec& p : footprint) bottom = std::max(bottom, p.y);
  // The height is chosen so that the path ends 4 units past the front edge. With that edge 100
  // below the centre, the path runs from 40 to 104.
  roundedRectPath(cr, centre.x - 13, centre.y + 40, 26, bottom - centre.y - 36, 6);
  setColour(cr, pal::ROAD);
  cairo_fill(cr);
  const double perimeter = polylineLength(footprint) + distance(footprint.back(), footprint.front());
  Polyline ring = footprint;
  // Repeating the first point gives the walk along the ring its closing side, which the perimeter
  // above also counts. Without it the last stretch of wall would have no length to walk.
  ring.push_back(footprint.front());
  // Stones are about 10 to 12 wide and stand 8.5 apart, so neighbours usually overlap and read as
  // one wall.
  for (double s = 0; s < perimeter; s += 8.5) {
    const Vec p = pointAtLength(ring, s);
    // This leaves an opening 40 wide on the front side only; the height test keeps the back wall
    // whole. Skipped stones draw no random numbers.
    if (std::abs(p.x - centre.x) < 20 && p.y > centre.y + 30) continue;  // the gate
    const double r = rng.range(4.2, 5.6);
    ellipsePath(cr, p.x + rng.range(-0.8, 0.8), p.y + rng.range(-0.8, 0.8), r + 0.6, r * 0.85);
    setColour(cr, pal::STONE.shade(rng.range(-0.12, 0.1)));
    cairo_fill_preserve(cr);
    setColour(cr, pal::INK.withAlpha(0.7));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  for (double sx : {-1.0, 1.0}) {
    // The posts are centred 20 to either side, exactly where the stones stop, and so cover the cut
    // ends of the wall.
    roundedRectPath(cr, centre.x + sx * 20 - 5, bottom - 12, 10, 14, 2);
    setColour(cr, pal::STONE_DARK);
    cairo_fill_preserve(cr);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // Shrubs in the yard corners.
  drawBush(cr, centre + Vec{-56, -60}, 12, seed + 5);
  drawBush(cr, centre + Vec{58, 58}, 11, seed + 6);

  // The building itself, a little larger than life against the yard.
  cairo_save(cr);
  // Moving the centre to the origin, scaling and moving back enlarges the building about its own
  // centre. The base, 44 below the centre, lands about 52 below it; line widths set in here grow
  // by the same factor.
  cairo_translate(cr, centre.x, centre.y);
  cairo_scale(cr, 1.18, 1.18);
  cairo_translate(cr, -centre.x, -centre.y);
  const double w = 74, bodyTop = centre.y - 40, baseY = centre.y + 44;
  const double x0 = centre.x - w / 2;
  // Nave roof, running away from the viewer.
  cairo_new_path(cr);
  cairo_move_to(cr, x0 - 6, baseY - 30);
  cairo_line_to(cr, x0 + 4, bodyTop - 14);
  cairo_line_to(cr, x0 + w - 4, bodyTop - 14);
  cairo_line_to(cr, x0 + w + 6, baseY - 30);
  cairo_close_path(cr);
  setColour(cr, pal::SLATE);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 2.4);
  cairo_new_path(cr);
  // The right half of the roof is laid over the first fill in a darker slate, which gives the
  // ridge a lit and a shaded side.
  cairo_move_to(cr, centre.x + w / 2 - 4, bodyTop - 14);
  cairo_line_to(cr, centre.x, bodyTop - 14);
  cairo_line_to(cr, centre.x, baseY - 30);
  cairo_line_to(cr, x0 + w + 6, baseY - 30);
  cairo_close_path(cr);
  setColour(cr, pal::SLATE.shade(-0.25));
  cairo_fill(cr);
  for (int i = 1; i < 6; ++i) {
    // The roof is 68 units deep, so the rows lie about 11.3 apart. They widen by 1.6 a side each
    // time, close to the slope of the roof's edges.
    const double y = bodyTop - 14 + (baseY - 30 - bodyTop + 14) * i / 6.0;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + 2 - i * 1.6, y);
    cairo_line_to(cr, x0 + w - 2 + i * 1.6, y);
    setColour(cr, pal::SLATE.shade(-0.45).withAlpha(0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, centre.x, bodyTop - 12);
  cairo_line_to(cr, centre.x, baseY - 32);
  setColour(cr, pal::SLATE.shade(0.35));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // Gable front with its door.
  cairo_new_path(cr);
  // The front is drawn after the roof and hides its near end. The walls stop 30 above the base,
  // level with the roof's lower edge, and the peak is at 56.
  cairo_move_to(cr, x0, baseY);
  cairo_line_to(cr, x0, baseY - 30);
  cairo_line_to(cr, centre.x, baseY - 56);
  cairo_line_to(cr, x0 + w, baseY - 30);
  cairo_line_to(cr, x0 + w, baseY);
  cairo_close_path(cr);
  setColour(cr, pal::STONE.shade(0.1));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 2.4);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      // Odd rows shift by half the spacing of 14. Their last stone then starts at about 67 of 74,
      // past the limit of 66, and is left out. Its random number is drawn before that test, so the
      // stones after it do not depend on the skip.
      const double bx = x0 + 4 + col * 14 + (row % 2) * 7 + rng.range(-1, 1);
      const double by = baseY - 6 - row * 7;
      if (bx > x0 + w - 8) continue;
      roundedRectPath(cr, bx, by - 3, 9, 4.5, 1.2);
      setColour(cr, pal::STONE_DARK.withAlpha(0.35));
      cairo_fill(cr);
    }
  }
  cairo_new_path(cr);
  cairo_move_to(cr, centre.x - 9, baseY);
  cairo_line_to(cr, centre.x - 9, baseY - 16);
  // With y growing downwards, going from PI to 2 * PI passes over the top. The arc begins where
  // the left jamb ended, so the two join without a step.
  cairo_arc(cr, centre.x, baseY - 16, 9, PI, 2 * PI);
  cairo_line_to(cr, centre.x + 9, baseY);
  cairo_close_path(cr);
  setColour(cr, pal::TIMBER);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.6);
  // Round window under the gable.
  ellipsePath(cr, centre.x, baseY - 38, 6, 6);
  setColour(cr, Colour::hex(0xE8C86A));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.4);
  // Bell turret on the ridge and its cross.
  const double ty = bodyTop - 6;
  roundedRectPath(cr, centre.x - 9, ty - 18, 18, 20, 2);
  setColour(cr, pal::STONE.shade(0.15));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.8);
  ellipsePath(cr, centre.x, ty - 9, 4, 5);
  setColour(cr, Colour::hex(0xC99A2E));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, centre.x - 12, ty - 18);
  cairo_line_to(cr, centre.x, ty - 34);
  cairo_line_to(cr, centre.x + 12, ty - 18);
  cairo_close_path(cr);
  setColour(cr, pal::SLATE.shade(-0.1));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.8);
  cairo_new_path(cr);
  cairo_move_to(cr, centre.x, ty - 34);
  cairo_line_to(cr, centre.x, ty - 46);
  // A second move starts a separate line, so upright and crossbar share one stroke without being
  // joined by a slanting one.
  cairo_move_to(cr, centre.x - 5, ty - 41);
  cairo_line_to(cr, centre.x + 5, ty - 41);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Three nested copies of `footprint`, each covering the middle of the one before, leave the rings.
// For a point 100 from the centre the edge band runs from 100 to 93, the path from 93 to 72, and
// the rest is grass. Shrinking goes towards `centre`, which therefore has to lie well inside the
// outline.
void drawWindmillMound(cairo_t* cr, Vec centre, const Polyline& footprint, std::uint32_t seed) {
  Rng rng(seed);
  tracePath(cr, footprint, true);
  setColour(cr, pal::ROAD_EDGE);
  cairo_fill(cr);
  Polyline inner;
  for (const Vec& p : footprint) inner.push_back(centre + (p - centre) * 0.93);
  tracePath(cr, inner, true);
  setColour(cr, pal::ROAD);
  cairo_fill(cr);
  Polyline grass;
  for (const Vec& p : footprint) grass.push_back(centre + (p - centre) * 0.72);
  tracePath(cr, grass, true);
  setColour(cr, pal::MEADOW_LIGHT);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::MEADOW_DARK.withAlpha(0.8), 1.6);
  for (int i = 0; i < 24; ++i) {
    // The tufts stay within 36 units of the centre whatever the footprint, so the grass has to
    // reach at least that far.
    const double a = rng.range(0, 2 * PI), d = rng.range(0.1, 0.62) * 58;
    const Vec p = centre + Vec{std::cos(a), std::sin(a)} * d;
    cairo_new_path(cr);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.x + rng.range(-2, 2), p.y - 4);
    setColour(cr, pal::MEADOW_DARK.withAlpha(0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
}

// `sailTurn` counts half turns: 0.25 puts the first sail at 45 degrees and the others follow in
// quarter turns. Everything is laid out about the origin and then moved and scaled, so the numbers
// below are unscaled distances from `centre`.
void drawWindmill(cairo_t* cr, Vec centre, double scale, std::uint32_t seed, double sailTurn) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_translate(cr, centre.x, centre.y);
  cairo_scale(cr, scale, scale);
  const double baseY = 30, topY = -44, baseHalf = 32, topHalf = 19;
  // Tower, lit from the left.
  cairo_new_path(cr);
  cairo_move_to(cr, -baseHalf, baseY);
  cairo_curve_to(cr, -baseHalf + 2, baseY - 30, -topHalf - 2, topY + 20, -topHalf, topY);
  cairo_line_to(cr, topHalf, topY);
  cairo_curve_to(cr, topHalf + 2, topY + 20, baseHalf - 2, baseY - 30, baseHalf, baseY);
  // The foot curves down by about 5 units in the middle, which is why the door can end 4 below the
  // base line and still stand on the wall.
  cairo_curve_to(cr, baseHalf * 0.5, baseY + 7, -baseHalf * 0.5, baseY + 7, -baseHalf, baseY);
  cairo_close_path(cr);
  cairo_pattern_t* wall = cairo_pattern_create_linear(-baseHalf, 0, baseHalf, 0);
  cairo_pattern_add_color_stop_rgb(wall, 0, 1.0, 0.98, 0.92);
  cairo_pattern_add_color_stop_rgb(wall, 0.55, pal::PLASTER.r, pal::PLASTER.g, pal::PLASTER.b);
  cairo_pattern_add_color_stop_rgb(wall, 1, pal::PLASTER.shade(-0.25).r, pal::PLASTER.shade(-0.25).g, pal::PLASTER.shade(-0.25).b);
  cairo_set_source(cr, wall);
  cairo_fill_preserve(cr);
  // The context keeps its own reference to the pattern, so ours can be given up here.
  cairo_pattern_destroy(wall);
  inkStroke(cr, pal::INK, 2.6);
  // Door, window, and a band of stone at the foot.
  cairo_new_path(cr);
  cairo_move_to(cr, -8, baseY + 4);
  cairo_line_to(cr, -8, baseY - 12);
  cairo_arc(cr, 0, baseY - 12, 8, PI, 2 * PI);
  cairo_line_to(cr, 8, baseY + 4);
  cairo_close_path(cr);
  setColour(cr, pal::TIMBER);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.6);
  roundedRectPath(cr, -5, -14, 10, 13, 4);
  setColour(cr, Colour::hex(0x5B7FA8));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.3);
  // Cap.
  cairo_new_path(cr);
  cairo_move_to(cr, -topHalf - 6, topY + 2);
  // The cap reaches 6 past the tower on both sides and 2 below its top, which hides the tower's
  // upper edge.
  cairo_curve_to(cr, -topHalf - 4, topY - 22, topHalf + 4, topY - 22, topHalf + 6, topY + 2);
  cairo_close_path(cr);
  setColour(cr, pal::ROOF_DARK);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 2.4);
  cairo_new_path(cr);
  cairo_move_to(cr, -topHalf + 2, topY - 6);
  cairo_curve_to(cr, -topHalf + 4, topY - 14, -4, topY - 17, 2, topY - 16);
  setColour(cr, pal::ROOF.shade(0.3));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Sails: four lattice blades on their stocks.
  const Vec hub{0, topY - 4};
  const double len = 98;
  for (int k = 0; k < 4; ++k) {
    // Each sail strays by its own small angle, under 2 degrees, so the cross is not perfectly
    // even.
    const double a = (sailTurn + k * 0.5) * PI + rng.range(-0.03, 0.03);
    const Vec dir{std::cos(a), std::sin(a)};
    const Vec side = perpendicular(dir);
    const Vec p0 = hub + dir * 16, p1 = hub + dir * len;
    // The cloth lies on one side of the stock, and on the same side for every sail, so the four
    // seem to turn the same way.
    const Vec q0 = p0 + side * 17, q1 = p1 + side * 17;
    cairo_new_path(cr);
    cairo_move_to(cr, p0.x, p0.y);
    cairo_line_to(cr, p1.x, p1.y);
    cairo_line_to(cr, q1.x, q1.y);
    cairo_line_to(cr, q0.x, q0.y);
    cairo_close_path(cr);
    setColour(cr, pal::CREAM.withAlpha(0.92));
    cairo_fill_preserve(cr);
    inkStroke(cr, pal::WOOD_DARK, 1.8);
    for (int i = 1; i < 6; ++i) {
      // Five rungs split the blade's 82 units into six parts of about 13.7.
      const Vec a0 = lerp(p0, p1, i / 6.0), a1 = lerp(q0, q1, i / 6.0);
      cairo_new_path(cr);
      cairo_move_to(cr, a0.x, a0.y);
      cairo_line_to(cr, a1.x, a1.y);
      setColour(cr, pal::WOOD_DARK.withAlpha(0.8));
      cairo_set_line_width(cr, 1.3);
      cairo_stroke(cr);
    }
    const Vec m0 = lerp(p0, q0, 0.5), m1 = lerp(p1, q1, 0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, m0.x, m0.y);
    cairo_line_to(cr, m1.x, m1.y);
    setColour(cr, pal::WOOD_DARK.withAlpha(0.6));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The stock is drawn over the cloth's edge, from the hub to 4 units past the tip.
    cairo_move_to(cr, hub.x, hub.y);
    cairo_line_to(cr, p1.x + dir.x * 4, p1.y + dir.y * 4);
    setColour(cr, pal::WOOD_DARK);
    cairo_set_line_width(cr, 3.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // The hub comes last and covers the point where the four stocks meet.
  ellipsePath(cr, hub.x, hub.y, 6, 6);
  setColour(cr, pal::WOOD);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.8);
  cairo_restore(cr);
}

}  // namespace tessaland::art
