/*
 * Draws small countryside details such as plants, animals and farm things straight into the
 * caller's cairo context, at a given point and in the caller's units. The seed feeds a local
 * random source, the wobbly outlines or both, so variation comes from the arguments and no state
 * is kept between calls. Shapes are built from dark base to light top, often with a small shift up
 * and to the left that suggests light from there. Helpers that move or turn the context restore
 * it, but colours, line widths and, in some, the round line cap stay changed for whatever the
 * caller draws next. The order of random draws is part of the look: an extra draw changes what
 * follows it for the same seed.
 */
#include "art/Scenery.h"

#include <algorithm>
#include <cmath>

#include "art/Noise.h"
#include "art/Palette.h"

namespace tessaland::art {

namespace pal = palette;

void drawTree(cairo_t* cr, Vec at, double radius, std::uint32_t seed) {
  Rng rng(seed);
  const Colour base = pal::HEDGE.mix(pal::MEADOW_DARK, rng.range(0, 0.4));
  // Outer canopy with a darker rim, then lit lobes towards the upper left.
  wobblyCirclePath(cr, at.x, at.y, radius, radius * 0.12, seed);
  setColour(cr, base.shade(-0.25));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::HEDGE_DARK.shade(-0.3).withAlpha(0.8), 2.2);
  // The lit canopy is smaller and shifted, so the dark rim is uneven. At radius 100, before the
  // wobble, about 5.5 units show at the upper left and 22.5 at the lower right. The next seed
  // gives it an outline of its own.
  wobblyCirclePath(cr, at.x - radius * 0.06, at.y - radius * 0.06, radius * 0.86, radius * 0.1, seed + 1);
  setColour(cr, base);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    // With y pointing down, 0.9 to 1.6 of PI covers the left and upper side, where the light
    // falls.
    const double a = rng.range(PI * 0.9, PI * 1.6);
    const double d = rng.range(0.15, 0.45) * radius;
    const double r = rng.range(0.28, 0.42) * radius;
    wobblyCirclePath(cr, at.x + std::cos(a) * d, at.y + std::sin(a) * d, r, r * 0.15, seed + 10 + static_cast<std::uint32_t>(i));
    // Later lobes are lighter, from 0.12 up to 0.28, so the highlights build up where they
    // overlap.
    setColour(cr, base.shade(0.12 + 0.04 * i).withAlpha(0.85));
    cairo_fill(cr);
  }
  for (int i = 0; i < 9; ++i) {
    const double a = rng.range(0, 2 * PI);
    const double d = rng.range(0.1, 0.75) * radius;
    ellipsePath(cr, at.x + std::cos(a) * d, at.y + std::sin(a) * d, 2.2, 1.6);
    // Odd specks are light and even ones dark, which gives four light and five dark.
    setColour(cr, base.shade(i % 2 ? 0.35 : -0.3).withAlpha(0.7));
    cairo_fill(cr);
  }
}

void drawBush(cairo_t* cr, Vec at, double radius, std::uint32_t seed) {
  Rng rng(seed);
  const int n = 3;
  for (int pass = 0; pass < 2; ++pass) {
    // Starting again from the seed in each pass makes the second repeat the angles and radii of
    // the first. The first pass draws all lobes 1.8 units larger in dark, the second covers them
    // in green, and what remains is an edge around the whole bush with no dark lines between
    // lobes. One source shared by both passes would pull the two apart.
    Rng r2(seed);
    for (int i = 0; i < n; ++i) {
      const double a = 2 * PI * i / n + r2.range(0, 1);
      const Vec c = at + Vec{std::cos(a), std::sin(a)} * (radius * 0.45);
      const double rr = radius * r2.range(0.5, 0.65);
      wobblyCirclePath(cr, c.x, c.y, rr + (pass == 0 ? 1.8 : 0), rr * 0.12, seed + static_cast<std::uint32_t>(i));
      setColour(cr, pass == 0 ? pal::HEDGE_DARK : pal::HEDGE.shade(0.05 * i));
      cairo_fill(cr);
    }
  }
  for (int i = 0; i < 4; ++i) {
    // The offsets run from -0.5 to 0.3 of the radius, so the light spots gather towards the upper
    // left.
    ellipsePath(cr, at.x + rng.range(-0.5, 0.3) * radius, at.y + rng.range(-0.5, 0.3) * radius, radius * 0.18, radius * 0.14);
    setColour(cr, pal::HEDGE_LIGHT.withAlpha(0.8));
    cairo_fill(cr);
  }
  // Decides whether this bush has berries. The draw comes after those for the light spots, so
  // changing their number changes which seeds get berries.
  if (rng.uniform() < 0.6) {
    for (int i = 0; i < 4; ++i) {
      ellipsePath(cr, at.x + rng.range(-0.6, 0.6) * radius, at.y + rng.range(-0.6, 0.6) * radius, 2, 2);
      setColour(cr, Colour::hex(0xC8324A));
      cairo_fill(cr);
    }
  }
}

void drawHaystack(cairo_t* cr, Vec at, double radius, std::uint32_t seed) {
  wobblyCirclePath(cr, at.x, at.y, radius, radius * 0.08, seed);
  setColour(cr, pal::STRAW.shade(-0.12));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::FIELD_DARK.shade(-0.35), 2.2);
  wobblyCirclePath(cr, at.x - radius * 0.1, at.y - radius * 0.12, radius * 0.78, radius * 0.06, seed + 1);
  setColour(cr, pal::STRAW);
  cairo_fill(cr);
  // The twist of the stack.
  cairo_new_path(cr);
  for (int i = 0; i <= 60; ++i) {
    const double t = i / 60.0;
    // Winds 2.1 turns inwards while the radius falls evenly to zero. Sixty steps of 12.6 degrees
    // look like a smooth curve. The centre is that of the lit disc, and the starting radius of
    // 0.75 stays just under the disc's 0.78.
    const double a = t * 4.2 * PI;
    const double r = radius * 0.75 * (1 - t);
    const double x = at.x - radius * 0.1 + std::cos(a) * r, y = at.y - radius * 0.12 + std::sin(a) * r;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  setColour(cr, pal::FIELD_DARK.withAlpha(0.7));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

void drawSheep(cairo_t* cr, Vec at, double size, double angle, std::uint32_t seed) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  // From here on the sheep looks along its own x axis, so angle zero faces right. The gleam on its
  // back turns with it.
  cairo_rotate(cr, angle);
  // Fleece as a ring of small curls.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 9; ++i) {
      const double a = 2 * PI * i / 9;
      const double x = std::cos(a) * size * 0.42, y = std::sin(a) * size * 0.3;
      ellipsePath(cr, x, y, size * 0.22 + (pass == 0 ? 1.5 : 0), size * 0.2 + (pass == 0 ? 1.5 : 0));
      setColour(cr, pass == 0 ? pal::INK.withAlpha(0.75) : pal::CREAM);
      cairo_fill(cr);
    }
  }
  // Fills the middle, which the curls do not reach: sideways they come in from 0.42 by 0.22 of the
  // size, leaving a gap of 0.2 on each side of the centre.
  ellipsePath(cr, 0, 0, size * 0.42, size * 0.3);
  setColour(cr, pal::CREAM);
  cairo_fill(cr);
  ellipsePath(cr, -size * 0.06, -size * 0.06, size * 0.22, size * 0.14);
  setColour(cr, Colour::hex(0xFFFFFF, 0.8));
  cairo_fill(cr);
  // Head and ears.
  ellipsePath(cr, size * 0.55, rng.range(-0.05, 0.05) * size, size * 0.16, size * 0.12);
  setColour(cr, Colour::hex(0x3A2E28));
  cairo_fill(cr);
  // Filling keeps the source colour, so both ears take the dark colour set for the head.
  ellipsePath(cr, size * 0.5, -size * 0.13, size * 0.07, size * 0.04);
  cairo_fill(cr);
  ellipsePath(cr, size * 0.5, size * 0.13, size * 0.07, size * 0.04);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawFlowers(cairo_t* cr, Vec at, double radius, std::uint32_t seed) {
  Rng rng(seed);
  const Colour colours[] = {Colour::hex(0xFFFFFF), Colour::hex(0xF7D94A), Colour::hex(0xE889B0), Colour::hex(0xB38BE0)};
  // Drawn once, so a patch has flowers of one colour.
  const Colour petal = colours[rng.between(0, 3)];
  for (int i = 0; i < 9; ++i) {
    const double a = rng.range(0, 2 * PI);
    // The square root spreads the flowers evenly over the area. A draw of 0.25 lands at half the
    // radius, and the circle inside that is a quarter of the whole; without the root they would
    // crowd the centre.
    const double d = std::sqrt(rng.uniform()) * radius;
    const Vec c = at + Vec{std::cos(a), std::sin(a)} * d;
    for (int k = 0; k < 5; ++k) {
      const double pa = 2 * PI * k / 5;
      // Petals have a fixed size, so a larger radius scatters the flowers more widely without
      // making them bigger.
      ellipsePath(cr, c.x + std::cos(pa) * 2.2, c.y + std::sin(pa) * 2.2, 1.7, 1.7);
      setColour(cr, petal);
      cairo_fill(cr);
    }
    ellipsePath(cr, c.x, c.y, 1.3, 1.3);
    setColour(cr, Colour::hex(0xE0A020));
    cairo_fill(cr);
  }
}

void drawRock(cairo_t* cr, Vec at, double radius, std::uint32_t seed) {
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  // The outline is squashed to three quarters of its height. cairo keeps the finished path when
  // the scale is restored, and restoring before the stroke keeps the ink equally thick all round.
  cairo_scale(cr, 1.0, 0.75);
  wobblyCirclePath(cr, 0, 0, radius, radius * 0.2, seed);
  cairo_restore(cr);
  setColour(cr, pal::STONE_DARK);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK.withAlpha(0.6), 1.6);
  ellipsePath(cr, at.x - radius * 0.25, at.y - radius * 0.2, radius * 0.5, radius * 0.3);
  setColour(cr, pal::STONE.shade(0.2));
  cairo_fill(cr);
}

void drawPond(cairo_t* cr, Vec at, double rx, double ry, std::uint32_t seed) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  // Stretches a circle of radius ry to rx across, so ry must not be zero. The 4 units of bank are
  // stretched as well: with rx 60 and ry 30 the bank is 8 wide at the sides and 4 at the top and
  // bottom.
  cairo_scale(cr, rx / ry, 1.0);
  wobblyCirclePath(cr, 0, 0, ry + 4, ry * 0.12, seed);
  cairo_restore(cr);
  setColour(cr, Colour::hex(0x8C7A4A));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_scale(cr, rx / ry, 1.0);
  // The same seed and wobble as the bank make the shoreline follow it.
  wobblyCirclePath(cr, 0, 0, ry, ry * 0.12, seed);
  cairo_restore(cr);
  cairo_pattern_t* water = cairo_pattern_create_linear(at.x - rx, at.y - ry, at.x + rx, at.y + ry);
  cairo_pattern_add_color_stop_rgb(water, 0, pal::WATER.shade(0.25).r, pal::WATER.shade(0.25).g, pal::WATER.shade(0.25).b);
  cairo_pattern_add_color_stop_rgb(water, 1, pal::WATER.shade(-0.2).r, pal::WATER.shade(-0.2).g, pal::WATER.shade(-0.2).b);
  cairo_set_source(cr, water);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this gives up just the local one.
  cairo_pattern_destroy(water);
  inkStroke(cr, pal::INK.withAlpha(0.5), 2);
  for (int i = 0; i < 3; ++i) {
    const double y = at.y - ry * 0.3 + i * ry * 0.28;
    cairo_new_path(cr);
    cairo_move_to(cr, at.x - rx * 0.4 + i * 6, y);
    cairo_curve_to(cr, at.x - rx * 0.2, y - 3, at.x + rx * 0.1, y + 3, at.x + rx * 0.3, y);
    setColour(cr, Colour::hex(0xFFFFFF, 0.55));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  // Lily pads and reeds.
  for (int i = 0; i < 3; ++i) {
    const double a = rng.range(0, 2 * PI);
    const Vec p = at + Vec{std::cos(a) * rx * 0.55, std::sin(a) * ry * 0.55};
    cairo_new_path(cr);
    // Leaves out 0.7 radians, about 40 degrees, around the direction in which the pad lies from
    // the centre. Closing through the middle turns that gap into the notch of the leaf, opening
    // outwards.
    cairo_arc(cr, p.x, p.y, 5, a + 0.5, a + 2 * PI - 0.2);
    cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    setColour(cr, pal::MEADOW_DARK.shade(0.1));
    cairo_fill(cr);
  }
  for (int i = 0; i < 7; ++i) {
    // This range is the lower half of the shore with y down, so the reeds stand at the near edge
    // and rise in front of the water.
    const double a = rng.range(PI * 0.1, PI * 0.9);
    const Vec p = at + Vec{std::cos(a) * rx * 0.95, std::sin(a) * ry * 0.95};
    cairo_new_path(cr);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.x + rng.range(-3, 3), p.y - rng.range(8, 14));
    setColour(cr, pal::HEDGE_DARK);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

void drawScarecrow(cairo_t* cr, Vec at, double size, std::uint32_t seed) {
  Rng rng(seed);
  // Not undone on return, so later strokes of the caller keep round ends unless it sets the cap
  // itself.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Pole and arms.
  cairo_new_path(cr);
  cairo_move_to(cr, at.x, at.y + size * 0.5);
  cairo_line_to(cr, at.x, at.y - size * 0.3);
  // The bar climbs from 0.10 to 0.14 of the size above the centre, a slight tilt. The hands, at
  // 0.12, sit between those heights and just beyond its ends.
  cairo_move_to(cr, at.x - size * 0.45, at.y - size * 0.1);
  cairo_line_to(cr, at.x + size * 0.45, at.y - size * 0.14);
  setColour(cr, pal::WOOD_DARK);
  cairo_set_line_width(cr, 3.2);
  cairo_stroke(cr);
  // Shirt.
  const Colour shirt = rng.uniform() < 0.5 ? Colour::hex(0x5878B8) : Colour::hex(0xB85848);
  cairo_new_path(cr);
  cairo_move_to(cr, at.x - size * 0.3, at.y - size * 0.16);
  cairo_line_to(cr, at.x + size * 0.3, at.y - size * 0.18);
  cairo_line_to(cr, at.x + size * 0.18, at.y + size * 0.22);
  cairo_line_to(cr, at.x - size * 0.2, at.y + size * 0.24);
  cairo_close_path(cr);
  setColour(cr, shirt);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.6);
  // Straw hands, head and hat.
  for (double sx : {-0.47, 0.47}) {
    ellipsePath(cr, at.x + sx * size, at.y - size * 0.12, size * 0.07, size * 0.05);
    setColour(cr, pal::STRAW);
    cairo_fill(cr);
  }
  ellipsePath(cr, at.x, at.y - size * 0.32, size * 0.13, size * 0.13);
  setColour(cr, Colour::hex(0xE8D6A8));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.4);
  ellipsePath(cr, at.x, at.y - size * 0.42, size * 0.24, size * 0.08);
  setColour(cr, pal::STRAW.shade(-0.1));
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.4);
  // The crown comes after the brim so that it covers the brim's middle.
  ellipsePath(cr, at.x, at.y - size * 0.47, size * 0.11, size * 0.08);
  setColour(cr, pal::STRAW);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 1.2);
}

void drawCart(cairo_t* cr, Vec at, double size, double angle, std::uint32_t seed) {
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, angle);
  // Shaft.
  cairo_new_path(cr);
  // The shafts begin at 0.35, just inside the front of the bed at 0.36, so the bed painted later
  // hides where they join. They close from 0.08 to 0.02 of the size off the axis.
  cairo_move_to(cr, size * 0.35, -size * 0.08);
  cairo_line_to(cr, size * 0.75, -size * 0.02);
  cairo_move_to(cr, size * 0.35, size * 0.08);
  cairo_line_to(cr, size * 0.75, size * 0.02);
  setColour(cr, pal::WOOD_DARK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Wheels under the bed.
  for (double sy : {-0.32, 0.32}) {
    // Seen from above, the wheels reach from 0.27 to 0.37 of the size off the axis. The bed covers
    // the part up to 0.30 and leaves a strip of 0.07.
    roundedRectPath(cr, -size * 0.16, sy * size - size * 0.05, size * 0.32, size * 0.1, 3);
    setColour(cr, pal::INK);
    cairo_fill(cr);
  }
  roundedRectPath(cr, -size * 0.38, -size * 0.3, size * 0.74, size * 0.6, 4);
  setColour(cr, pal::WOOD);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::INK, 2);
  // A load of hay.
  wobblyCirclePath(cr, -size * 0.02, 0, size * 0.24, size * 0.04, seed);
  setColour(cr, pal::STRAW);
  cairo_fill_preserve(cr);
  inkStroke(cr, pal::FIELD_DARK.shade(-0.3), 1.4);
  cairo_restore(cr);
}

// The point given is the middle of the foot, not the centre; the sheaf rises from there.
void drawSheaf(cairo_t* cr, Vec at, double height, std::uint32_t seed) {
  Rng rng(seed);
  const double tie = at.y - height * 0.38;
  const double top = at.y - height;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Stalks fan out above and below the tie.
  const int stalks = 11;
  for (int i = 0; i < stalks; ++i) {
    // Maps the stalks to -1..1: the first gives -1, the sixth 0 and the last 1. The count has to
    // stay above one, since it is also the divisor.
    const double t = (i - (stalks - 1) / 2.0) / ((stalks - 1) / 2.0);
    // Braces evaluate from left to right, so the random draws keep a fixed order. Outer heads sit
    // up to 0.16 of the height lower, which rounds the top.
    const Vec head{at.x + t * height * 0.34 + rng.range(-1.5, 1.5), top + std::abs(t) * height * 0.16 + rng.range(-2, 2)};
    const Vec foot{at.x + t * height * 0.2, at.y + rng.range(-1.5, 1.5)};
    cairo_new_path(cr);
    cairo_move_to(cr, foot.x, foot.y);
    // Both control points lie within 3 units of the middle, so the stalks squeeze together at the
    // tie and spread again. They stop 0.16 of the height below the head point, where the ear hides
    // their ends.
    cairo_curve_to(cr, at.x + t * 3, tie + 4, at.x + t * 3, tie - 4, head.x, head.y + height * 0.16);
    setColour(cr, pal::FIELD_DARK.shade(-0.15));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The ear: a column of grains.
    const Vec dir = normalized(head - Vec{at.x, tie});
    for (int g = 0; g < 5; ++g) {
      // Grains step back down the stalk from a point 0.12 of the height below the head. For a
      // middle stalk of a sheaf 100 high they lie about 12 to 30 units under the top.
      const Vec c = head + dir * (-g * height * 0.045) + Vec{0, height * 0.12};
      cairo_save(cr);
      cairo_translate(cr, c.x, c.y);
      // Turns the x axis along the stalk, so the two grains of a pair fall on either side of it.
      cairo_rotate(cr, std::atan2(dir.y, dir.x));
      for (double s : {-1.0, 1.0}) {
        ellipsePath(cr, 0, s * height * 0.022, height * 0.035, height * 0.02);
        setColour(cr, pal::FIELD_LIGHT.shade(-0.05));
        cairo_fill_preserve(cr);
        setColour(cr, pal::FIELD_DARK.shade(-0.3));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
    }
  }
  // The band that ties it.
  cairo_new_path(cr);
  cairo_move_to(cr, at.x - height * 0.1, tie - 2);
  cairo_curve_to(cr, at.x - height * 0.03, tie + 3, at.x + height * 0.03, tie + 3, at.x + height * 0.1, tie - 2);
  setColour(cr, Colour::hex(0xB8322A));
  // The band thickens with the sheaf, and the round cap set at the start rounds its two ends.
  cairo_set_line_width(cr, height * 0.07);
  cairo_stroke(cr);
}

void drawSheafBadge(cairo_t* cr, Vec at, double radius, std::uint32_t seed) {
  wobblyCirclePath(cr, at.x, at.y, radius, 1.2, seed);
  setColour(cr, pal::CREAM);
  cairo_fill_preserve(cr);
  setColour(cr, pal::FIELD_DARK.shade(-0.45));
  cairo_set_line_width(cr, 3.2);
  cairo_stroke(cr);
  // The inner ring lies a fixed 5 units in, so the radius has to be larger than that.
  wobblyCirclePath(cr, at.x, at.y, radius - 5, 1.0, seed + 1);
  setColour(cr, Colour::hex(0xB8322A, 0.85));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // The foot goes below the centre to balance the sheaf in the disc. At radius 40 it stands 24.8
  // below, and a height of 54 puts the nominal top 29.2 above; the grains start about 6.5 lower,
  // so the visible part is nearly centred.
  drawSheaf(cr, at + Vec{0, radius * 0.62}, radius * 1.35, seed + 2);
}

}  // namespace tessaland::art
