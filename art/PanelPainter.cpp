/*
 * Paints the wooden, paper and plain parts of the interface at the size asked for or at fixed
 * sizes. The wooden boards follow one order: fill the shape, clip to it for the grain, lift the
 * clip, then outline, so that the grain stays inside and the line stays whole. Pictures with a
 * drop shadow are first finished on a canvas of their own, since the shadow is made from the
 * complete shape. Slots shared with other code fix where texts and counters go, so artwork that
 * belongs to a slot is placed from it.
 */
#include "art/PanelPainter.h"

#include <algorithm>
#include <cmath>

#include "art/Noise.h"
#include "art/Palette.h"
#include "art/PiecePainter.h"
#include "art/WoodWork.h"

namespace tessaland::art {

namespace pal = palette;

// The margin `m` is 2.5% of the shorter side and scales the wobble, shadow and border. Noise moves
// the edge by at most 0.55 m, so it stays on the canvas: for 400 by 300, m is 7.5 and the wobble
// at most about 4.1.
Canvas paintPaper(int width, int height, std::uint32_t seed) {
  const double w = width, h = height;
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  // Rough, slightly torn edges.
  Polyline edge;
  const double m = std::min(w, h) * 0.025;
  // Adds a point about every 6 units from `a` up to but not including `b`, because the next side
  // starts there. The order of the four calls therefore forms one closed outline.
  const auto side = [&](Vec a, Vec b, std::uint32_t s) {
    const double len = distance(a, b);
    const int n = static_cast<int>(len / 6);
    const Vec nrm = perpendicular(normalized(b - a));
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      // Corners stay put so that the four sides meet.
      const double settle = std::min({1.0, t * len / 40, (1 - t) * len / 40});
      // A broad wave with a finer, weaker one on top. `settle` fades both out within 40 units of a
      // corner: 10 units away, a quarter of the wobble is left.
      const double wob = (periodicNoise1(t * len / 40, s) * m * 0.45 + periodicNoise1(t * len / 14, s + 1) * m * 0.1) * settle;
      edge.push_back(lerp(a, b, t) + nrm * wob);
    }
  };
  // Each side uses two seeds, `s` and `s + 1`, hence the steps of 2; with steps of 1, neighbouring
  // sides would share a noise curve.
  side({m, m}, {w - m, m}, seed);
  side({w - m, m}, {w - m, h - m}, seed + 2);
  side({w - m, h - m}, {m, h - m}, seed + 4);
  side({m, h - m}, {m, m}, seed + 6);
  Canvas shape(width, height);
  tracePath(shape.cr(), edge, true);
  setColour(shape.cr(), pal::PAPER);
  cairo_fill(shape.cr());
  paintShadowOf(cr, shape, m * 0.3, m * 0.5, static_cast<int>(m), 0.45);
  cairo_save(cr);
  tracePath(cr, edge, true);
  // Holds the gradient, fibres, stains and border within the torn edge until the restore below.
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.45, h * 0.4, std::min(w, h) * 0.1, w / 2, h / 2, std::max(w, h) * 0.62);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.94, 0.83);
  cairo_pattern_add_color_stop_rgb(g, 0.7, pal::PAPER.r, pal::PAPER.g, pal::PAPER.b);
  cairo_pattern_add_color_stop_rgb(g, 1, pal::PAPER_DARK.r, pal::PAPER_DARK.g, pal::PAPER_DARK.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Fibres and the odd stain.
  Rng rng(seed);
  // One fibre per 2500 square units keeps the density equal at every size: 500 by 400 gets 80.
  const int fibres = static_cast<int>(w * h / 2500);
  for (int i = 0; i < fibres; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h), a = rng.range(0, PI), l = rng.range(4, 14);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * l, y + std::sin(a) * l);
    setColour(cr, pal::PAPER_DARK.shade(-0.2).withAlpha(rng.range(0.08, 0.22)));
    cairo_set_line_width(cr, rng.range(0.6, 1.4));
    cairo_stroke(cr);
  }
  for (int i = 0; i < 3; ++i) {
    const double x = rng.range(0.15, 0.85) * w, y = rng.range(0.15, 0.85) * h, r = rng.range(0.04, 0.09) * std::min(w, h);
    cairo_pattern_t* stain = cairo_pattern_create_radial(x, y, r * 0.2, x, y, r);
    // Clear in the middle, strongest at 0.8 and clear again at the rim, so the stain is a faint
    // ring rather than a blot.
    cairo_pattern_add_color_stop_rgba(stain, 0, pal::PAPER_DARK.r, pal::PAPER_DARK.g, pal::PAPER_DARK.b, 0.0);
    cairo_pattern_add_color_stop_rgba(stain, 0.8, pal::PAPER_DARK.r, pal::PAPER_DARK.g, pal::PAPER_DARK.b, 0.16);
    cairo_pattern_add_color_stop_rgba(stain, 1, pal::PAPER_DARK.r, pal::PAPER_DARK.g, pal::PAPER_DARK.b, 0.0);
    cairo_set_source(cr, stain);
    cairo_paint(cr);
    cairo_pattern_destroy(stain);
  }
  // Darkened, worn border.
  tracePath(cr, edge, true);
  setColour(cr, pal::PAPER_DARK.shade(-0.25).withAlpha(0.35));
  // The clip cuts away the outer half, so about 0.8 m of darkening shows inside the edge.
  cairo_set_line_width(cr, m * 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  grain(c, std::min(w, h) / 30, 0.05, seed + 1, 3);
  tracePath(cr, edge, true);
  setColour(cr, pal::INK.withAlpha(0.55));
  // At least 2 wide, so that small sheets keep a visible outline.
  cairo_set_line_width(cr, std::max(2.0, m * 0.12));
  cairo_stroke(cr);
  return c;
}

// Traces the upper side from left to right and the lower side back, making one closed shape. Half
// its thickness is 0.6 at the ends and 0.12 h more in the middle, so 5.4 for h = 40. Both sides
// share the same small wave, which bends the line without changing its thickness. The width must
// exceed the height, as h / 2 is left free at either end.
Canvas paintPaperLine(int width, int height) {
  const double w = width, h = height;
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  // A brush line, swelling in the middle, with a small diamond.
  cairo_new_path(cr);
  const int n = 80;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double x = h * 0.5 + t * (w - h);
    const double th = std::sin(t * PI) * h * 0.12 + 0.6;
    i == 0 ? cairo_move_to(cr, x, h / 2 - th) : cairo_line_to(cr, x, h / 2 - th + std::sin(t * 9) * 0.6);
  }
  for (int i = n; i >= 0; --i) {
    const double t = static_cast<double>(i) / n;
    const double x = h * 0.5 + t * (w - h);
    const double th = std::sin(t * PI) * h * 0.12 + 0.6;
    cairo_line_to(cr, x, h / 2 + th + std::sin(t * 9) * 0.6);
  }
  cairo_close_path(cr);
  setColour(cr, pal::INK.withAlpha(0.85));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2, h * 0.1);
  cairo_line_to(cr, w / 2 + h * 0.4, h / 2);
  cairo_line_to(cr, w / 2, h * 0.9);
  cairo_line_to(cr, w / 2 - h * 0.4, h / 2);
  cairo_close_path(cr);
  setColour(cr, Colour::hex(0xB8322A));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return c;
}

Canvas paintListBoard(int width, int height) {
  const double w = width, h = height;
  Canvas shape(width, height);
  cairo_t* cr = shape.cr();
  const double p = 6;
  roundedRectPath(cr, p, p, w - 2 * p, h - 2 * p, 22);
  setColour(cr, pal::WOOD.shade(-0.05));
  cairo_fill(cr);
  cairo_save(cr);
  roundedRectPath(cr, p, p, w - 2 * p, h - 2 * p, 22);
  cairo_clip(cr);
  woodGrain(cr, p, p, w - 2 * p, h - 2 * p, pal::WOOD, 31, true);
  // Seams at one and two thirds make three planks. The limit of w - 10 keeps a third seam off the
  // right edge.
  for (double x = w / 3; x < w - 10; x += w / 3) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h);
    setColour(cr, pal::WOOD_DARK.withAlpha(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  roundedRectPath(cr, p, p, w - 2 * p, h - 2 * p, 22);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Inset by 6 with a radius of 22 - 6 = 16, so the light line runs parallel to the board's
  // rounded corners.
  roundedRectPath(cr, p + 6, p + 6, w - 2 * p - 12, h - 2 * p - 12, 16);
  setColour(cr, pal::WOOD_LIGHT.withAlpha(0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (double y : {p + 14, h - p - 14}) {
    for (double x : {p + 14, w - p - 14}) nail(cr, x, y, 4);
  }
  return withDropShadow(shape, 3, 5, 6, 0.45);
}

// A corner radius of about half the height rounds the ends fully. The pale gloss starts 0.4 h from
// either end, so the bar must be wider than 0.8 h.
Canvas paintTurnBar(int width, int height) {
  const double w = width, h = height;
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  roundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, h / 2 - 1);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.9, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.95, 0.72, 0.18);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.52, 0.1);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  roundedRectPath(cr, h * 0.4, h * 0.2, w - h * 0.8, h * 0.22, h * 0.11);
  setColour(cr, Colour::hex(0xFFFFFF, 0.55));
  cairo_fill(cr);
  return c;
}

// Tail and body are one path, so no line separates them. The body starts 50 above the text slot
// while the tail's tip stays at y = 14; moving the slot down therefore lengthens the tail, and
// `top` must stay below the tip. The other sides keep fixed distances from the canvas edges.
Canvas paintChatBalloon(int width, int height) {
  const double w = width, h = height;
  Canvas shape(width, height);
  cairo_t* cr = shape.cr();
  const double top = CHAT_TEXT_SLOT.y - 50;
  cairo_new_path(cr);
  cairo_move_to(cr, 70, top);
  cairo_line_to(cr, 40, 14);
  cairo_line_to(cr, 150, top);
  cairo_line_to(cr, w - 48, top);
  cairo_curve_to(cr, w - 16, top, w - 14, top + 20, w - 14, top + 50);
  cairo_line_to(cr, w - 14, h - 60);
  cairo_curve_to(cr, w - 14, h - 24, w - 30, h - 14, w - 60, h - 14);
  cairo_line_to(cr, 60, h - 14);
  cairo_curve_to(cr, 28, h - 14, 14, h - 24, 14, h - 60);
  cairo_line_to(cr, 14, top + 50);
  cairo_curve_to(cr, 14, top + 20, 30, top, 70, top);
  cairo_close_path(cr);
  setColour(cr, pal::CREAM);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 5);
  // Round joins blunt the sharp tip of the tail.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  return withDropShadow(shape, 5, 8, 8, 0.4);
}

// The frame is the seat's colour with some wood mixed in, so seats stay distinct while looking
// like timber.
Canvas paintSeatAvatar(const Colour& colour) {
  const double w = SEAT_AVATAR_W, h = SEAT_AVATAR_H;
  Canvas shape(SEAT_AVATAR_W, SEAT_AVATAR_H);
  cairo_t* cr = shape.cr();
  const Colour frame = colour.mix(pal::WOOD, 0.35);
  roundedRectPath(cr, 6, 6, w - 12, h - 12, 24);
  setColour(cr, frame);
  cairo_fill(cr);
  cairo_save(cr);
  roundedRectPath(cr, 6, 6, w - 12, h - 12, 24);
  cairo_clip(cr);
  woodGrain(cr, 6, 6, w - 12, h - 12, frame, 41);
  cairo_restore(cr);
  roundedRectPath(cr, 6, 6, w - 12, h - 12, 24);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Portrait window with a farmer of the seat's colour.
  const double px = 22, py = 20, pw = w - 44, ph = 178;
  roundedRectPath(cr, px, py, pw, ph, 16);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, py, 0, py + ph);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.75, 0.88, 0.96);
  cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.95, 0.95, 0.85);
  // The stops at 0.62 and 0.63 nearly touch, which makes a sharp horizon instead of a fade, at
  // about y = 130. The farmer is placed at the same 0.62 of the window's height.
  cairo_pattern_add_color_stop_rgb(sky, 0.63, pal::MEADOW_LIGHT.r, pal::MEADOW_LIGHT.g, pal::MEADOW_LIGHT.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, pal::MEADOW.r, pal::MEADOW.g, pal::MEADOW.b);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  cairo_save(cr);
  roundedRectPath(cr, px, py, pw, ph, 16);
  // Cuts the farmer off at the window; the frame line is drawn after the restore and covers the
  // cut.
  cairo_clip(cr);
  drawFarmerFigure(cr, w / 2, py + ph * 0.62, 190, colour);
  cairo_restore(cr);
  roundedRectPath(cr, px, py, pw, ph, 16);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The name plate.
  const Slot& n = SEAT_NAME_SLOT;
  roundedRectPath(cr, n.x, n.y, n.w, n.h, 10);
  setColour(cr, pal::CREAM);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  return withDropShadow(shape, 3, 5, 6, 0.45);
}

// The shade at the top runs from a quarter opaque to clear at 0.4 h. cairo extends the clear end
// downwards, so painting the full area leaves the rest of the field unchanged.
Canvas paintInputField(int width, int height) {
  const double w = width, h = height;
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  roundedRectPath(cr, 3, 3, w - 6, h - 6, h * 0.25);
  setColour(cr, pal::CREAM);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Sunk in: a shade along the top inside edge.
  cairo_save(cr);
  roundedRectPath(cr, 3, 3, w - 6, h - 6, h * 0.25);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h * 0.4);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.3, 0.2, 0.1, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.2, 0.1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  return c;
}

// Wood shows as a frame around an inner sheet 64 smaller in both directions, so both sizes must
// exceed 64.
Canvas paintMenuPanel(int width, int height) {
  const double w = width, h = height;
  Canvas shape(width, height);
  cairo_t* cr = shape.cr();
  roundedRectPath(cr, 8, 8, w - 16, h - 16, 34);
  setColour(cr, pal::WOOD);
  cairo_fill(cr);
  cairo_save(cr);
  roundedRectPath(cr, 8, 8, w - 16, h - 16, 34);
  cairo_clip(cr);
  woodGrain(cr, 8, 8, w - 16, h - 16, pal::WOOD, 51);
  cairo_restore(cr);
  roundedRectPath(cr, 8, 8, w - 16, h - 16, 34);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  Canvas paper = paintPaper(width - 64, height - 64, 61);
  cairo_set_source_surface(cr, paper.surface(), 32, 32);
  cairo_paint(cr);
  // Set 22 in from the canvas edge, these lie on the strip between the wood's edge at 8 and the
  // sheet at 32. They come after the sheet so that it cannot cover them.
  for (double y : {22.0, h - 22}) {
    for (double x : {22.0, w - 22}) nail(cr, x, y, 6);
  }
  return withDropShadow(shape, 5, 8, 10, 0.45);
}

// Measures are fractions of the size, so the lock scales as a whole. The shackle is stroked wide
// in ink, then half as wide in stone, leaving a dark rim on both sides. The body is painted later
// and covers its lower ends.
Canvas paintPadlock(int size) {
  const double s = size;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  cairo_new_path(cr);
  // With y pointing down, the angles from PI to 2 PI give the upper half of the circle.
  cairo_arc(cr, s / 2, s * 0.42, s * 0.2, PI, 2 * PI);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.16);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, s / 2, s * 0.42, s * 0.2, PI, 2 * PI);
  setColour(cr, pal::STONE);
  cairo_set_line_width(cr, s * 0.08);
  cairo_stroke(cr);
  roundedRectPath(cr, s * 0.2, s * 0.42, s * 0.6, s * 0.48, s * 0.08);
  setColour(cr, Colour::hex(0xD9A53A));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  ellipsePath(cr, s / 2, s * 0.62, s * 0.06, s * 0.06);
  setColour(cr, pal::INK);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, s / 2, s * 0.62);
  cairo_line_to(cr, s / 2, s * 0.76);
  // The colour is still the ink set for the round hole above, so hole and slit join into one
  // keyhole.
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  return c;
}

Canvas paintOfflineMark(int size) {
  const double s = size;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  ellipsePath(cr, s / 2, s / 2, s * 0.44, s * 0.44);
  setColour(cr, pal::CREAM);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.04);
  cairo_stroke(cr);
  // Signal arcs, struck through.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 1; i <= 3; ++i) {
    cairo_new_path(cr);
    // From 225 to 315 degrees the arcs open upwards around a shared centre. The new path before
    // each one matters, because cairo would otherwise draw a line from the current point to the
    // arc's start.
    cairo_arc(cr, s / 2, s * 0.68, s * 0.1 * i, PI * 1.25, PI * 1.75);
    setColour(cr, pal::INK.withAlpha(0.7));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, s * 0.24, s * 0.24);
  cairo_line_to(cr, s * 0.76, s * 0.76);
  setColour(cr, pal::CANCEL_RED);
  cairo_set_line_width(cr, s * 0.09);
  cairo_stroke(cr);
  return c;
}

// The band, its lower line and the turn track are painted under a clip so that they follow the
// rounded corners; the outline comes after it. The slots are taken by index, so reordering them
// would move the artwork to the wrong places.
Canvas paintPlayerPanel(const Colour& colour) {
  const double w = PLAYER_PANEL_W, h = PLAYER_PANEL_H;
  Canvas shape(PLAYER_PANEL_W, PLAYER_PANEL_H);
  cairo_t* cr = shape.cr();
  roundedRectPath(cr, 4, 4, w - 8, h - 8, 26);
  setColour(cr, pal::PAPER);
  cairo_fill(cr);
  cairo_save(cr);
  roundedRectPath(cr, 4, 4, w - 8, h - 8, 26);
  cairo_clip(cr);
  // The colour band behind the name.
  cairo_rectangle(cr, 0, 0, w, 60);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 60);
  cairo_pattern_add_color_stop_rgb(g, 0, colour.shade(0.15).r, colour.shade(0.15).g, colour.shade(0.15).b);
  cairo_pattern_add_color_stop_rgb(g, 1, colour.shade(-0.25).r, colour.shade(-0.25).g, colour.shade(-0.25).b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 60);
  cairo_line_to(cr, w, 60);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The track of the turn bar.
  const Slot& turn = PLAYER_PANEL_SLOTS[5];
  roundedRectPath(cr, turn.x, turn.y, turn.w, turn.h, turn.h / 2.0);
  setColour(cr, pal::PAPER_DARK.shade(-0.15));
  cairo_fill(cr);
  cairo_restore(cr);
  roundedRectPath(cr, 4, 4, w - 8, h - 8, 26);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Picture holder.
  const Slot& pic = PLAYER_PANEL_SLOTS[1];
  roundedRectPath(cr, pic.x - 4, pic.y - 4, pic.w + 8, pic.h + 8, 10);
  setColour(cr, colour.mix(pal::WOOD, 0.4));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The holder reaches 4 beyond the slot on each side, so the slot itself stays free for the
  // picture.
  cairo_rectangle(cr, pic.x, pic.y, pic.w, pic.h);
  setColour(cr, pal::CREAM.shade(-0.05));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, pic.x, pic.y, pic.w, pic.h);
  cairo_clip(cr);
  // Mixed more than half towards paper, the farmer here is paler than the counter's farmer below.
  drawFarmerFigure(cr, pic.x + pic.w / 2.0, pic.y + pic.h * 0.6, 140, colour.mix(pal::PAPER, 0.55));
  cairo_restore(cr);
  // Score star and the two piece counters.
  const Slot& pts = PLAYER_PANEL_SLOTS[2];
  cairo_new_path(cr);
  const double sx = pts.x - 30, sy = pts.y + pts.h / 2.0;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting straight up, alternate between radius 24 and 11 and
    // give a five-pointed star. Its centre is 30 left of the score slot, so a gap of about 6
    // remains.
    const double a = -PI / 2 + i * PI / 5;
    const double r = i % 2 ? 11 : 24;
    i == 0 ? cairo_move_to(cr, sx + std::cos(a) * r, sy + std::sin(a) * r) : cairo_line_to(cr, sx + std::cos(a) * r, sy + std::sin(a) * r);
  }
  cairo_close_path(cr);
  setColour(cr, Colour::hex(0xF2C526));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  const Slot& farmers = PLAYER_PANEL_SLOTS[3];
  const Slot& tractors = PLAYER_PANEL_SLOTS[4];
  // Both counter pictures sit to the left of their slots, leaving the slots free for the numbers.
  drawFarmerFigure(cr, farmers.x - 28, farmers.y + farmers.h / 2.0, 52, colour);
  drawTractor(cr, tractors.x - 30, tractors.y + tractors.h / 2.0 + 2, 52, colour);
  return withDropShadow(shape, 4, 6, 8, 0.45);
}

}  // namespace tessaland::art
