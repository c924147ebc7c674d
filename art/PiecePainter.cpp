/*
 * Builds the game pieces and the coloured table pictures with cairo, laying one inked shape over
 * another in painter's order. drawFarmerFigure and drawTractor hold the two shapes once, in a
 * 100-unit frame around the origin, and the player pieces and the empty-place markers reuse them
 * at different scales. Pictures that go through withShadow are drawn in full before the shadow is
 * made, while the frame and the next-tile field lay their shadow down first and paint over it.
 * Nothing is kept between calls, but within a picture the context carries caps, joins and dashes
 * from one step to the next, so moving a step can change later strokes.
 */
#include "art/PiecePainter.h"

#include <cmath>

#include "art/Noise.h"
#include "art/Palette.h"

namespace tessaland::art {

namespace pal = palette;

namespace {

// Draws `draw` into a fresh picture of the size, with a soft shadow under it.
template <typename Draw>
Canvas withShadow(int w, int h, double dx, double dy, int blurRadius, double opacity, Draw draw) {
  // The drawing gets a canvas of its own so that the shadow is cast by the joined outline of its
  // layers, not by one part falling on another.
  Canvas shape(w, h);
  draw(shape.cr());
  return withDropShadow(shape, dx, dy, blurRadius, opacity);
}

// Strokes the same segment twice, wide in ink and then narrower in the fill, which leaves an ink
// edge of 2.5 units all round: width 13 gives an 18-unit ink line under it. The round cap carries
// that edge around the ends too, and it stays set in the context after the return.
void limb(cairo_t* cr, Vec a, Vec b, double width, const Colour& fill) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, width + 5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  setColour(cr, fill);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Expects the shape to be the current path and uses it up. The fill must preserve the path for the
// stroke that follows. The ink is centred on the edge, so half of its width covers the fill and
// half lies outside; layouts have to allow for that outer half.
void filledInked(cairo_t* cr, const Colour& fill, double ink = 3) {
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, ink);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Painted from the tyre inwards, so each smaller disc hides the middle of the one before it.
void wheel(cairo_t* cr, Vec c, double r, const Colour& rim) {
  ellipsePath(cr, c.x, c.y, r, r);
  filledInked(cr, Colour::hex(0x3B3230), 3);
  // Tread.
  for (int i = 0; i < 12; ++i) {
    // Twelve lugs stand 30 degrees apart, each from 0.78 of the radius to one unit inside the rim.
    // For the 27-unit wheel that is 21.06 to 26.
    const double a = 2 * PI * i / 12;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x + std::cos(a) * r * 0.78, c.y + std::sin(a) * r * 0.78);
    cairo_line_to(cr, c.x + std::cos(a) * (r - 1), c.y + std::sin(a) * (r - 1));
    setColour(cr, Colour::hex(0x1E1818));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
  }
  ellipsePath(cr, c.x, c.y, r * 0.5, r * 0.5);
  filledInked(cr, rim, 2.2);
  // The gleam sits up and to the left of the centre, and the ink hub drawn next covers part of it,
  // so the hub has to come last.
  ellipsePath(cr, c.x - r * 0.12, c.y - r * 0.12, r * 0.22, r * 0.18);
  setColour(cr, rim.shade(0.45));
  cairo_fill(cr);
  ellipsePath(cr, c.x, c.y, r * 0.16, r * 0.16);
  setColour(cr, pal::INK);
  cairo_fill(cr);
}

}  // namespace

// Works in a frame where 100 units equal the given size, with the origin at the centre. The hat's
// top lies near -49.5 and the boots end near 52.3, ink included, so the figure is slightly taller
// than its nominal size. Line widths scale as well: at size 62 a 3-unit ink line comes out at
// 1.86. The save and restore pair keeps the scale, caps and joins from reaching the caller.
void drawFarmerFigure(cairo_t* cr, double cx, double cy, double size, const Colour& colour) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size / 100, size / 100);
  const Colour overalls = colour;
  const Colour shirt = colour.shade(0.35);
  // Legs and boots.
  for (double sx : {-1.0, 1.0}) {
    // The rectangle wants its left edge, so the mirrored legs start at 3 and -21. Both are 18
    // wide, which centres them on 12 and -12, right over the boots.
    roundedRectPath(cr, sx > 0 ? 3 : -21, 18, 18, 28, 7);
    filledInked(cr, overalls.shade(-0.2));
    ellipsePath(cr, sx * 12, 45, 12, 6);
    filledInked(cr, Colour::hex(0x5A3A22), 2.6);
  }
  // Arms behind the body.
  limb(cr, {-22, -4}, {-32, 20}, 13, shirt);
  limb(cr, {22, -4}, {32, 20}, 13, shirt);
  for (double sx : {-1.0, 1.0}) {
    // The hands go on after the sleeves, whose ends at 20 down they cover, but before the body,
    // which hides the shoulder ends of the arms.
    ellipsePath(cr, sx * 33, 23, 7, 7);
    filledInked(cr, pal::SKIN, 2.4);
  }
  // Body.
  cairo_new_path(cr);
  cairo_move_to(cr, -22, -10);
  cairo_curve_to(cr, -12, -15, 12, -15, 22, -10);
  cairo_curve_to(cr, 29, 4, 30, 18, 27, 28);
  cairo_curve_to(cr, 10, 33, -10, 33, -27, 28);
  cairo_curve_to(cr, -30, 18, -29, 4, -22, -10);
  cairo_close_path(cr);
  filledInked(cr, overalls, 3.2);
  // The bib, its straps and buttons.
  roundedRectPath(cr, -12, -4, 24, 20, 4);
  setColour(cr, overalls.shade(0.18));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK.withAlpha(0.7));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  for (double sx : {-8.0, 8.0}) {
    ellipsePath(cr, sx, -1, 2.4, 2.4);
    setColour(cr, pal::STRAW);
    cairo_fill(cr);
  }
  // A gleam on the lit side.
  cairo_new_path(cr);
  cairo_move_to(cr, -21, -4);
  cairo_curve_to(cr, -25, 6, -25, 16, -22, 24);
  setColour(cr, Colour::hex(0xFFFFFF, 0.35));
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Head.
  ellipsePath(cr, 0, -26, 16, 15);
  filledInked(cr, pal::SKIN, 3);
  for (double sx : {-6.0, 6.0}) {
    ellipsePath(cr, sx, -26, 2.2, 2.6);
    setColour(cr, pal::INK);
    cairo_fill(cr);
    // The cheeks reuse the eye offset, moved out to 9.3 units on either side.
    ellipsePath(cr, sx * 1.55, -20, 3.2, 2.2);
    setColour(cr, Colour::hex(0xE07A70, 0.5));
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  // Angles grow clockwise here because y points down, so 0.2 to 0.8 of PI is the lower part of the
  // circle and the mouth smiles.
  cairo_arc(cr, 0, -22, 5, 0.2 * PI, 0.8 * PI);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // Straw hat with a band in the player's colour.
  ellipsePath(cr, 0, -37, 27, 7);
  filledInked(cr, pal::STRAW, 2.6);
  cairo_new_path(cr);
  cairo_move_to(cr, -14, -37);
  cairo_curve_to(cr, -14, -52, 14, -52, 14, -37);
  cairo_close_path(cr);
  filledInked(cr, pal::STRAW.shade(-0.08), 2.6);
  cairo_new_path(cr);
  cairo_move_to(cr, -14, -40);
  cairo_curve_to(cr, -6, -37, 6, -37, 14, -40);
  setColour(cr, colour.shade(-0.15));
  // The round cap set earlier still holds, so the band runs about 2 units past each end of its
  // curve.
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Uses the same 100-unit frame as the farmer, with the tractor facing right. The two wheels have
// different centres but nearly the same ground line: 20 + 27 = 47 for the big one and 32 + 14 = 46
// for the small one.
void drawTractor(cairo_t* cr, double cx, double cy, double size, const Colour& colour) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size / 100, size / 100);
  const Colour body = colour;
  // Exhaust and its puff.
  roundedRectPath(cr, 19, -30, 6, 28, 2);
  filledInked(cr, Colour::hex(0x4A4240), 2.2);
  for (int i = 0; i < 3; ++i) {
    // Each puff is further up and to the right, larger and fainter than the last: widths from the
    // centre of 5, 6.5 and 8, with opacities of 0.85, 0.65 and 0.45.
    ellipsePath(cr, 26 + i * 6, -38 - i * 6, 5 + i * 1.5, 4.5 + i * 1.5);
    setColour(cr, Colour::hex(0xE8E4DC, 0.85 - i * 0.2));
    cairo_fill(cr);
  }
  // Cab.
  roundedRectPath(cr, -40, -42, 40, 8, 3);
  filledInked(cr, body.shade(-0.25), 2.6);
  cairo_new_path(cr);
  cairo_move_to(cr, -36, -34);
  cairo_line_to(cr, -36, 8);
  cairo_line_to(cr, -4, 8);
  cairo_line_to(cr, -6, -34);
  cairo_close_path(cr);
  filledInked(cr, body.shade(-0.12), 3);
  roundedRectPath(cr, -31, -29, 21, 20, 3);
  filledInked(cr, Colour::hex(0xBFE3F0), 2);
  cairo_new_path(cr);
  cairo_move_to(cr, -28, -15);
  cairo_line_to(cr, -18, -26);
  setColour(cr, Colour::hex(0xFFFFFF, 0.8));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // Hood.
  cairo_new_path(cr);
  cairo_move_to(cr, -6, -4);
  cairo_line_to(cr, 40, -2);
  cairo_curve_to(cr, 47, -1, 48, 6, 47, 12);
  cairo_line_to(cr, 46, 22);
  cairo_line_to(cr, -6, 22);
  cairo_close_path(cr);
  filledInked(cr, body, 3);
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 3 + i * 6);
    cairo_line_to(cr, 46, 3 + i * 6);
    setColour(cr, pal::INK.withAlpha(0.7));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, -2, 1);
  cairo_line_to(cr, 36, 2);
  setColour(cr, Colour::hex(0xFFFFFF, 0.45));
  cairo_set_line_width(cr, 3);
  // This cap also stays in force for the wheels and the fender below. The fender needs it: its
  // 11-unit ink and 6-unit colour strokes share end points, and round ends let 2.5 units of ink
  // show at the tips as well.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  ellipsePath(cr, 44, -4, 4, 4);
  filledInked(cr, Colour::hex(0xFFE27A), 1.8);
  // Wheels, the big one under its fender.
  wheel(cr, {30, 32}, 14, body.shade(0.3));
  wheel(cr, {-22, 20}, 27, body.shade(0.3));
  cairo_new_path(cr);
  // The arc runs from about 194 to 346 degrees, which is over the top of the wheel with y pointing
  // down. The coloured band covers radii 28 to 34 around a 27-unit tyre, so it has to be painted
  // after the wheel to hide the tyre's upper edge.
  cairo_arc(cr, -22, 20, 31, PI * 1.08, PI * 1.92);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 11);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, -22, 20, 31, PI * 1.08, PI * 1.92);
  setColour(cr, body.shade(-0.05));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

Canvas paintFollower(const Colour& colour) {
  return withShadow(PIECE_SIZE, PIECE_SIZE, 4, 4, 5, 0.45, [&](cairo_t* cr) {
    // A faint patch of ground shade under the boots. As part of the shape it also feeds the cast
    // shadow.
    ellipsePath(cr, 56, 103, 30, 6);
    setColour(cr, Colour::hex(0x1E160C, 0.25));
    cairo_fill(cr);
    // Size 100 means a scale of one. Centred at 54, the boots end near 106 on the 112-unit canvas,
    // which leaves a little room for the shadow shifted 4 down.
    drawFarmerFigure(cr, 56, 54, 100, colour);
  });
}

Canvas paintTractor(const Colour& colour) {
  return withShadow(PIECE_SIZE, PIECE_SIZE, 4, 4, 5, 0.45, [&](cairo_t* cr) {
    ellipsePath(cr, 56, 97, 44, 6);
    setColour(cr, Colour::hex(0x1E160C, 0.25));
    cairo_fill(cr);
    drawTractor(cr, 56, 52, 100, colour);
  });
}

namespace {

// The silhouette has to draw in the coordinates of the marker canvas, around its middle at 48. A
// plain function pointer is taken, so a lambda passed in cannot capture anything.
Canvas placeRing(void (*silhouette)(cairo_t*)) {
  const int n = PIECE_MARKER_SIZE;
  const double m = n / 2.0;
  return withShadow(n, n, 2, 3, 4, 0.35, [&](cairo_t* cr) {
    ellipsePath(cr, m, m, m - 5, m - 5);
    setColour(cr, Colour::hex(0xFFFDF2, 0.72));
    cairo_fill_preserve(cr);
    setColour(cr, pal::INK.withAlpha(0.85));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // A gold ring of dashes: a place still free.
    ellipsePath(cr, m, m, m - 11, m - 11);
    // One dash and gap take 13 units. The ring's radius is 48 - 11 = 37, so its length is about
    // 232.5 and holds 17.9 repeats; the pattern almost closes, and the last gap is just a little
    // short.
    const double dashes[] = {8, 5};
    cairo_set_dash(cr, dashes, 2, 0);
    setColour(cr, Colour::hex(0xE39A2A));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A count of zero turns dashing off again, since the setting would otherwise hold for later
    // strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The piece's outline in faint ink.
    Canvas shape(n, n);
    // The piece is drawn on a separate canvas and used as a mask, where its opacity counts and its
    // colours do not. Overlapping opaque parts therefore merge into one even tone; drawn directly
    // in half-clear ink they would darken wherever they overlap.
    silhouette(shape.cr());
    setColour(cr, pal::INK.withAlpha(0.5));
    cairo_mask_surface(cr, shape.surface(), 0, 0);
  });
}

}  // namespace

Canvas paintFollowerMarker() {
  return placeRing([](cairo_t* cr) { drawFarmerFigure(cr, 48, 50, 62, pal::INK); });
}

Canvas paintTractorMarker() {
  return placeRing([](cairo_t* cr) { drawTractor(cr, 48, 48, 64, pal::INK); });
}

Canvas paintFrame(const Colour& colour) {
  Canvas c(512, 512);
  cairo_t* cr = c.cr();
  // A band along the edge in the player's colour; the centre stays clear.
  const double inset = 4, band = 16;
  Canvas shape(512, 512);
  // Both outlines below run clockwise, so the default winding rule would fill the centre too.
  // Even-odd leaves the hole that makes this a frame.
  cairo_set_fill_rule(shape.cr(), CAIRO_FILL_RULE_EVEN_ODD);
  {
    cairo_t* s = shape.cr();
    cairo_new_path(s);
    cairo_arc(s, 512 - inset - 18, inset + 18, 18, -PI / 2, 0);
    cairo_arc(s, 512 - inset - 18, 512 - inset - 18, 18, 0, PI / 2);
    cairo_arc(s, inset + 18, 512 - inset - 18, 18, PI / 2, PI);
    cairo_arc(s, inset + 18, inset + 18, 18, PI, 3 * PI / 2);
    cairo_close_path(s);
    const double i2 = inset + band;
    // Starts the inner outline apart from the outer one. Without it the arc would be joined to the
    // last point by a straight line.
    cairo_new_sub_path(s);
    cairo_arc(s, 512 - i2 - 8, i2 + 8, 8, -PI / 2, 0);
    cairo_arc(s, 512 - i2 - 8, 512 - i2 - 8, 8, 0, PI / 2);
    cairo_arc(s, i2 + 8, 512 - i2 - 8, 8, PI / 2, PI);
    cairo_arc(s, i2 + 8, i2 + 8, 8, PI, 3 * PI / 2);
    cairo_close_path(s);
    setColour(s, colour);
    cairo_fill_preserve(s);
    setColour(s, pal::INK);
    cairo_set_line_width(s, 3);
    cairo_stroke(s);
  }
  // With no offset the shadow spreads evenly to both sides of the band, and it has to go down
  // before the band is painted on top.
  paintShadowOf(cr, shape, 0, 0, 8, 0.6);
  cairo_set_source_surface(cr, shape.surface(), 0, 0);
  cairo_paint(cr);
  // A lit inner line and stitches along the band.
  roundedRectPath(cr, inset + 4, inset + 4, 512 - 2 * (inset + 4), 512 - 2 * (inset + 4), 14);
  setColour(cr, colour.shade(0.45).withAlpha(0.8));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The stitches follow the middle of the band: 4 + 16 / 2 = 12 units from the edge. The corner
  // studs use the same line, at 12 and 500.
  roundedRectPath(cr, inset + band / 2, inset + band / 2, 512 - 2 * (inset + band / 2), 512 - 2 * (inset + band / 2), 12);
  const double dashes[] = {10, 8};
  cairo_set_dash(cr, dashes, 2, 0);
  setColour(cr, colour.shade(-0.35).withAlpha(0.8));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Corner studs.
  for (double x : {inset + band / 2, 512 - inset - band / 2}) {
    for (double y : {inset + band / 2, 512 - inset - band / 2}) {
      ellipsePath(cr, x, y, 9, 9);
      filledInked(cr, colour.shade(0.25), 2.4);
      ellipsePath(cr, x - 2.5, y - 2.5, 3, 3);
      setColour(cr, Colour::hex(0xFFFFFF, 0.7));
      cairo_fill(cr);
    }
  }
  return c;
}

Canvas paintNextTileField(const Colour& colour) {
  Canvas c(FIELD_SIZE, FIELD_SIZE);
  cairo_t* cr = c.cr();
  const Colour board = colour.mix(pal::WOOD, 0.3);
  // The board with planks.
  Canvas shape(FIELD_SIZE, FIELD_SIZE);
  // This shape serves just to cast the shadow. The board ends at 309 of 317 units to the right and
  // below, which leaves 8 for the shadow; the planks are then painted on the real canvas through a
  // clip of the same outline.
  roundedRectPath(shape.cr(), 6, 4, FIELD_SIZE - 14, FIELD_SIZE - 12, 26);
  setColour(shape.cr(), board);
  cairo_fill(shape.cr());
  paintShadowOf(cr, shape, 4, 5, 8, 0.5);
  cairo_save(cr);
  roundedRectPath(cr, 6, 4, FIELD_SIZE - 14, FIELD_SIZE - 12, 26);
  cairo_clip(cr);
  setColour(cr, board);
  cairo_paint(cr);
  // Seeding from the player's red and green channels gives a colour the same planks each time.
  // Colours that differ in blue alone share a pattern.
  Rng rng(hashInts(static_cast<std::uint32_t>(colour.r * 255), static_cast<std::uint32_t>(colour.g * 255)));
  for (double y = 4; y < FIELD_SIZE; y += 44) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, FIELD_SIZE, y + rng.range(-1.5, 1.5));
    setColour(cr, board.shade(-0.35).withAlpha(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
      // The grain starts 8 to 36 units below the seam, which keeps it within a 44-unit plank. A
      // line is 60 long and may run past the right edge, where the clip cuts it.
      const double gx = rng.range(0, FIELD_SIZE), gy = y + rng.range(8, 36);
      cairo_new_path(cr);
      cairo_move_to(cr, gx, gy);
      cairo_curve_to(cr, gx + 20, gy - 2, gx + 40, gy + 2, gx + 60, gy);
      setColour(cr, board.shade(-0.2).withAlpha(0.35));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  Canvas grainy(FIELD_SIZE, FIELD_SIZE);
  cairo_set_source_surface(grainy.cr(), c.surface(), 0, 0);
  cairo_paint(grainy.cr());
  // The texture goes on before the outlines, banner and tile slot, so those stay free of it.
  grain(grainy, 12, 0.08, 77, 3);
  c = std::move(grainy);
  // The old context belonged to the canvas just replaced, so it must be fetched again before more
  // drawing. The new one has neither the clip nor the line settings used above.
  cr = c.cr();
  roundedRectPath(cr, 6, 4, FIELD_SIZE - 14, FIELD_SIZE - 12, 26);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  roundedRectPath(cr, 11, 9, FIELD_SIZE - 24, FIELD_SIZE - 22, 22);
  setColour(cr, board.shade(0.4).withAlpha(0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The name banner (white letters go here).
  roundedRectPath(cr, FIELD_LABEL_X - 8, FIELD_LABEL_Y + 2, FIELD_LABEL_WIDTH + 16, FIELD_LABEL_HEIGHT, 14);
  setColour(cr, colour.shade(-0.45));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The slot where the next tile lies, sunk into the board.
  const double x = FIELD_TILE_X, y = FIELD_TILE_Y, s = FIELD_TILE_SIZE;
  // The sunken rim goes 7 units beyond the tile area, so it starts at y 69 and slightly overlaps
  // the banner, which ends at 70. The tile area itself is centred across: 56 + 205 leaves 56 on
  // the right.
  roundedRectPath(cr, x - 7, y - 7, s + 14, s + 14, 10);
  setColour(cr, board.shade(-0.5));
  cairo_fill(cr);
  cairo_rectangle(cr, x, y, s, s);
  setColour(cr, pal::GROUND.shade(-0.25));
  cairo_fill(cr);
  cairo_rectangle(cr, x + 10, y + 10, s - 20, s - 20);
  const double dashes[] = {10, 7};
  cairo_set_dash(cr, dashes, 2, 0);
  setColour(cr, Colour::hex(0xFFFFFF, 0.35));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Studs at the corners of the board.
  for (double sx : {22.0, FIELD_SIZE - 30.0}) {
    // One y value means studs at the two bottom corners, (22, 291) and (287, 291).
    for (double sy : {FIELD_SIZE - 26.0}) {
      ellipsePath(cr, sx, sy, 6, 6);
      filledInked(cr, pal::STONE.shade(0.2), 2);
    }
  }
  return c;
}

Canvas paintPlaceMarker() {
  Canvas c(512, 512);
  cairo_t* cr = c.cr();
  roundedRectPath(cr, 18, 18, 476, 476, 30);
  setColour(cr, Colour::hex(0xFFFFFF, 0.22));
  cairo_fill_preserve(cr);
  const double dashes[] = {34, 20};
  cairo_set_dash(cr, dashes, 2, 0);
  setColour(cr, Colour::hex(0xFFFFFF, 0.9));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  roundedRectPath(cr, 32, 32, 448, 448, 22);
  setColour(cr, pal::INK.withAlpha(0.25));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // A plus in the middle.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    // Both bars belong to one path, so a stroke covers their crossing once. Two separate
    // half-clear strokes would show a denser square there. The first pass is 8 wider and leaves a
    // 4-unit dark edge.
    cairo_move_to(cr, 256, 196);
    cairo_line_to(cr, 256, 316);
    cairo_move_to(cr, 196, 256);
    cairo_line_to(cr, 316, 256);
    setColour(cr, pass == 0 ? pal::INK.withAlpha(0.35) : Colour::hex(0xFFFFFF, 0.9));
    cairo_set_line_width(cr, pass == 0 ? 30 : 22);
    cairo_stroke(cr);
  }
  return c;
}

Canvas paintRotateHint() {
  const int n = 128;
  return withShadow(n, n, 3, 4, 5, 0.45, [&](cairo_t* cr) {
    ellipsePath(cr, 64, 64, 56, 56);
    setColour(cr, pal::WOOD_DARK.withAlpha(0.85));
    cairo_fill_preserve(cr);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A circular arrow, clockwise.
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      // Sweeps 1.5 PI, three quarters of a turn, from the left over the top to just past the
      // bottom; growing angles go clockwise with y down.
      cairo_arc(cr, 64, 64, 32, -PI * 0.95, PI * 0.55);
      setColour(cr, pass == 0 ? pal::INK : pal::CREAM);
      cairo_set_line_width(cr, pass == 0 ? 16 : 10);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
    // Must match the end angle of the arc above, or the head comes loose from it. At 99 degrees
    // the arc ends near (59, 95.6); the tangent there points left and slightly up, which puts the
    // point of the head near (37.3, 92.2). The base reaches 17 units to either side along the
    // radius.
    const double a = PI * 0.55;
    const Vec tip{64 + std::cos(a) * 32, 64 + std::sin(a) * 32};
    const Vec along{-std::sin(a), std::cos(a)};
    const Vec across{std::cos(a), std::sin(a)};
    cairo_new_path(cr);
    cairo_move_to(cr, tip.x + along.x * 22, tip.y + along.y * 22);
    cairo_line_to(cr, tip.x + across.x * 17, tip.y + across.y * 17);
    cairo_line_to(cr, tip.x - across.x * 17, tip.y - across.y * 17);
    cairo_close_path(cr);
    setColour(cr, pal::CREAM);
    cairo_fill_preserve(cr);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
}

}  // namespace tessaland::art
