/*
 * Paints the large pictures with cairo from back to front, so later strokes cover earlier ones.
 * The ground repeats whatever reaches over one edge at the opposite edge. The landscape builds its
 * slopes as polygons that are filled, clipped and outlined, and lays the finished logo on top if
 * asked. Chance comes from generators with fixed seeds, so the order of draws is part of the
 * picture: one draw more or less changes what follows from that generator.
 */
#include "art/MenuPainter.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art/Draw.h"
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Buildings.h"
#include "art/Scenery.h"

namespace tessaland::art {

namespace pal = palette;

// Blades and plants share one generator, so changing the number of blades also moves the clover
// and flowers.
Canvas paintGround() {
  const int n = GROUND_SIZE;
  Canvas c(n, n);
  cairo_t* cr = c.cr();
  setColour(cr, pal::GROUND);
  cairo_paint(cr);
  grain(c, 420, 0.12, 901, 3, n);
  grain(c, 64, 0.06, 902, 3, n);
  Rng rng(903);
  // Everything near an edge is drawn again one picture over, so that it
  // carries on across the seam.
  auto wrapped = [&](double x, double y, double reach, const auto& draw) {
    // With reach 12, a mark at x = 2045 is drawn there and again at -3, while the copy at 4093
    // lies beyond 2060 and is skipped. Near a corner four copies are drawn. `reach` must cover the
    // mark's full extent, or part of it is cut off at the seam.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const double px = x + dx * n, py = y + dy * n;
        if (px < -reach || py < -reach || px > n + reach || py > n + reach) continue;
        draw(px, py);
      }
    }
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 9000; ++i) {
    // The random values are drawn before `wrapped`, because its callback can run up to four times
    // and the copies must match. Blades are at most 9 long, within the reach of 12.
    const double x = rng.range(0, n), y = rng.range(0, n);
    const bool dark = rng.uniform() < 0.6;
    const double len = rng.range(4, 9);
    const Colour col = dark ? pal::GROUND.shade(-0.25).withAlpha(0.45) : pal::GROUND.shade(0.2).withAlpha(0.45);
    wrapped(x, y, 12, [&](double px, double py) {
      setColour(cr, col);
      cairo_set_line_width(cr, 1.4);
      for (double a : {-0.5, 0.0, 0.5}) {
        cairo_new_path(cr);
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px + std::sin(a) * len, py - std::cos(a) * len);
        cairo_stroke(cr);
      }
    });
  }
  for (int i = 0; i < 260; ++i) {
    const double x = rng.range(0, n), y = rng.range(0, n);
    // One seed per plant, used afresh by each copy, makes the leaves match across the seam. Clover
    // spreads at most 14 + 2.6 + 2.4 = 19, inside the reach of 30.
    const std::uint32_t s = static_cast<std::uint32_t>(rng.next());
    const bool clover = rng.uniform() < 0.5;
    wrapped(x, y, 30, [&](double px, double py) {
      if (clover) {
        Rng leaf(s);
        for (int k = 0; k < 6; ++k) {
          const double a = leaf.range(0, 2 * PI), d = leaf.range(0, 14);
          for (int l = 0; l < 3; ++l) {
            const double la = 2 * PI * l / 3;
            ellipsePath(cr, px + std::cos(a) * d + std::cos(la) * 2.6, py + std::sin(a) * d + std::sin(la) * 2.6, 2.4, 2.4);
            setColour(cr, pal::GROUND.shade(-0.18).withAlpha(0.6));
            cairo_fill(cr);
          }
        }
      } else {
        drawFlowers(cr, {px, py}, 14, s);
      }
    });
  }
  grain(c, 4, 0.04, 904, 2, n);
  return c;
}

namespace {

// Six ellipses follow a sine arch, highest in the middle; for s = 190 their centres span 152
// either way before the jitter. They are gathered on a separate canvas so that the shadow follows
// the joined outline, not the single puffs.
void cloud(cairo_t* cr, double x, double y, double s, std::uint32_t seed) {
  Rng rng(seed);
  Canvas shape(SCREEN_W, SCREEN_H);
  cairo_t* sc = shape.cr();
  for (int i = 0; i < 6; ++i) {
    const double cx = x + (i - 2.5) * s * 0.32 + rng.range(-6, 6);
    const double cy = y - std::sin((i + 0.5) / 6.0 * PI) * s * 0.22 + rng.range(-4, 4);
    ellipsePath(sc, cx, cy, s * rng.range(0.22, 0.3), s * rng.range(0.2, 0.26));
    setColour(sc, Colour::hex(0xFFFDF6));
    cairo_fill(sc);
  }
  paintShadowOf(cr, shape, 0, 8, 10, 0.12, Colour::hex(0x6A7FA0));
  cairo_set_source_surface(cr, shape.surface(), 0, 0);
  cairo_paint(cr);
}

// Two curves meet at the peak, where the control points on both sides lie at `peakY`, so the crest
// is level and has no kink. For left -100 and peak 260 they sit at x = 80 and 170. The closing
// points lie 10 below the screen, which hides the bottom of an outline.
Polyline hill(double left, double right, double baseY, double peakX, double peakY) {
  Polyline p;
  appendCubic(p, {left, baseY}, {left + (peakX - left) * 0.5, peakY}, {peakX - (peakX - left) * 0.25, peakY}, {peakX, peakY}, 6);
  appendCubic(p, {peakX, peakY}, {peakX + (right - peakX) * 0.25, peakY}, {right - (right - peakX) * 0.5, peakY}, {right, baseY}, 6);
  p.push_back({right, SCREEN_H + 10.0});
  p.push_back({left, SCREEN_H + 10.0});
  return p;
}

// Rows of plots grow 1.35 times taller towards the viewer (26, 35, 47), which makes the slope
// recede. The clip holds them within the hill. A `top` below the crest would leave a bare strip.
void patchwork(cairo_t* cr, const Polyline& shape, double top, std::uint32_t seed) {
  Rng rng(seed);
  cairo_save(cr);
  tracePath(cr, shape, true);
  cairo_clip(cr);
  const Colour crops[] = {pal::FIELD, pal::MEADOW, pal::FIELD_LIGHT, pal::MEADOW_LIGHT, pal::FIELD_DARK.shade(0.15)};
  double y = top;
  double step = 26;
  while (y < SCREEN_H + 20) {
    // Boundaries lean each their own way; neighbouring plots share them.
    std::vector<std::pair<double, double>> bounds;
    // Steps of at least 90 against a lean of at most 30 either way keep neighbouring boundaries
    // from crossing. The first starts at -60 and the last lies beyond 1320, so both screen edges
    // stay covered at full lean.
    for (double x = -60; x < SCREEN_W + 260; x += rng.range(90, 220)) bounds.push_back({x, x + rng.range(-30, 30)});
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
      cairo_new_path(cr);
      cairo_move_to(cr, bounds[i].first, y);
      cairo_line_to(cr, bounds[i + 1].first, y);
      cairo_line_to(cr, bounds[i + 1].second, y + step);
      cairo_line_to(cr, bounds[i].second, y + step);
      cairo_close_path(cr);
      // The upper bound is the last index of `crops` and has to change with that list.
      setColour(cr, crops[rng.between(0, 4)]);
      cairo_fill_preserve(cr);
      setColour(cr, pal::HEDGE.withAlpha(0.85));
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    }
    y += step;
    step *= 1.35;
  }
  cairo_restore(cr);
}

void sideTree(cairo_t* cr, double x, double y, double size, std::uint32_t seed) {
  roundedRectPath(cr, x - size * 0.07, y - size * 0.5, size * 0.14, size * 0.55, 3);
  setColour(cr, pal::WOOD_DARK);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  drawTree(cr, {x, y - size * 0.72}, size * 0.42, seed);
}

}  // namespace

// Measures the name at size 168 and shrinks it if it is wider than the logo less 80, but does not
// enlarge it. A total of 1000 gives scale 0.84, so the letters take 840 and start at x = 40.
Canvas paintLogo() {
  Canvas c(LOGO_W, LOGO_H);
  cairo_t* cr = c.cr();
  const std::string name = "Tessaland";
  selectHandFont(cr, true, 168);
  double total = 0;
  for (char ch : name) {
    cairo_text_extents_t e;
    const char s[2] = {ch, 0};
    cairo_text_extents(cr, s, &e);
    // Letters sit 6 closer than the font's own spacing. The placing loop takes off the same 6, so
    // the measured width holds.
    total += e.x_advance - 6;
  }
  const double scale = std::min(1.0, (LOGO_W - 80) / total);
  Canvas letters(LOGO_W, LOGO_H);
  cairo_t* lc = letters.cr();
  selectHandFont(lc, true, 168 * scale);
  double x = (LOGO_W - total * scale) / 2;
  // Each letter hops a little and leans its own way, as if painted on a sign.
  Rng rng(404);
  struct Letter {
    double x, y, angle;
    char ch;
  };
  std::vector<Letter> placed;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char s[2] = {name[i], 0};
    cairo_text_extents_t e;
    cairo_text_extents(lc, s, &e);
    placed.push_back({x, LOGO_H * 0.7 + std::sin(i * 1.1) * 9 * scale, rng.range(-0.07, 0.07), name[i]});
    x += (e.x_advance - 6) * scale;
  }
  // Adds a letter to the path without drawing it. cairo's restore undoes the transform but leaves
  // the path alone, so the turned letters gather in one path.
  auto letterPath = [&](cairo_t* t, const Letter& l) {
    const char s[2] = {l.ch, 0};
    cairo_save(t);
    cairo_translate(t, l.x, l.y);
    cairo_rotate(t, l.angle);
    cairo_move_to(t, 0, 0);
    cairo_text_path(t, s);
    cairo_restore(t);
  };
  cairo_new_path(lc);
  // With the whole name in one path, the borders go beneath the gold and no letter's border covers
  // its neighbour. Half of a stroke lies outside the shape: ink reaches 11 and cream 5, leaving 6
  // of ink visible at full scale.
  for (const Letter& l : placed) letterPath(lc, l);
  cairo_set_line_join(lc, CAIRO_LINE_JOIN_ROUND);
  setColour(lc, pal::INK);
  cairo_set_line_width(lc, 22 * scale);
  cairo_stroke_preserve(lc);
  setColour(lc, pal::CREAM);
  cairo_set_line_width(lc, 10 * scale);
  cairo_stroke_preserve(lc);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, LOGO_H * 0.3, 0, LOGO_H * 0.78);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.86, 0.38);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.93, 0.63, 0.16);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.38, 0.12);
  cairo_set_source(lc, g);
  cairo_fill(lc);
  cairo_pattern_destroy(g);
  // A gleam across the upper half of the letters.
  cairo_save(lc);
  // The gold fill used up the path, so it is built again as a clip for the gleam.
  cairo_new_path(lc);
  for (const Letter& l : placed) letterPath(lc, l);
  cairo_clip(lc);
  for (const Letter& l : placed) {
    ellipsePath(lc, l.x + 30 * scale, l.y - 92 * scale, 36 * scale, 14 * scale);
    setColour(lc, Colour::hex(0xFFFFFF, 0.35));
    cairo_fill(lc);
  }
  cairo_restore(lc);
  paintShadowOf(cr, letters, 6, 10, 12, 0.5);
  cairo_set_source_surface(cr, letters.surface(), 0, 0);
  cairo_paint(cr);
  return c;
}

// The logo comes after the last grain and uses its own generator, so the landscape is the same
// with and without it.
Canvas paintLandscape(bool withLogo) {
  Canvas c(SCREEN_W, SCREEN_H);
  cairo_t* cr = c.cr();
  const double w = SCREEN_W, h = SCREEN_H;
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.6);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.78, 0.92);
  cairo_pattern_add_color_stop_rgb(sky, 0.7, 0.88, 0.92, 0.88);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.99, 0.9, 0.7);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // Sun.
  cairo_pattern_t* glow = cairo_pattern_create_radial(1150, 110, 10, 1150, 110, 200);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  wobblyCirclePath(cr, 1150, 110, 50, 2, 5);
  setColour(cr, Colour::hex(0xFFE27A));
  cairo_fill_preserve(cr);
  setColour(cr, Colour::hex(0xE8A93A));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cloud(cr, 240, 150, 190, 11);
  cloud(cr, 640, 90, 150, 12);
  cloud(cr, 860, 230, 120, 13);
  // Far hills, then the farm's own.
  const Polyline far1 = hill(-100, 700, 470, 260, 360);
  const Polyline far2 = hill(400, 1400, 470, 980, 340);
  for (const Polyline* p : {&far1, &far2}) {
    tracePath(cr, *p, true);
    setColour(cr, Colour::hex(0x9DBB94));
    cairo_fill(cr);
  }
  const Polyline midL = hill(-200, 820, 560, 160, 420);
  const Polyline midR = hill(520, 1500, 580, 1000, 450);
  // The right hill goes first because the two overlap from x = 520 to 820 and the left one stands
  // in front.
  patchwork(cr, midR, 450, 21);
  tracePath(cr, midR, true);
  setColour(cr, pal::INK.withAlpha(0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  patchwork(cr, midL, 420, 22);
  tracePath(cr, midL, true);
  setColour(cr, pal::INK.withAlpha(0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The windmill on its hill, the farmhouse on the other.
  drawWindmill(cr, {160, 392}, 1.55, 31, 0.2);
  ellipsePath(cr, 1050, 535, 190, 26);
  setColour(cr, pal::ROAD.mix(pal::MEADOW_LIGHT, 0.3));
  cairo_fill_preserve(cr);
  setColour(cr, pal::ROAD_EDGE);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  drawHouse(cr, {990, 470}, 150, 118, pal::ROOF, 32);
  drawHouse(cr, {1130, 492}, 100, 90, pal::ROOF.mix(pal::STRAW, 0.4), 33);
  sideTree(cr, 860, 510, 90, 34);
  sideTree(cr, 560, 540, 110, 35);
  sideTree(cr, 80, 520, 120, 36);
  // Meadow in front, with a lane and a fence.
  Polyline front = hill(-100, 1400, 640, 640, 590);
  tracePath(cr, front, true);
  cairo_pattern_t* grass = cairo_pattern_create_linear(0, 590, 0, h);
  cairo_pattern_add_color_stop_rgb(grass, 0, pal::MEADOW_LIGHT.r, pal::MEADOW_LIGHT.g, pal::MEADOW_LIGHT.b);
  cairo_pattern_add_color_stop_rgb(grass, 1, pal::MEADOW_DARK.r, pal::MEADOW_DARK.g, pal::MEADOW_DARK.b);
  cairo_set_source(cr, grass);
  cairo_fill(cr);
  cairo_pattern_destroy(grass);
  cairo_new_path(cr);
  cairo_move_to(cr, 560, h + 10);
  cairo_curve_to(cr, 600, 720, 760, 660, 900, 600);
  cairo_line_to(cr, 930, 600);
  cairo_curve_to(cr, 820, 660, 720, 730, 760, h + 10);
  cairo_close_path(cr);
  setColour(cr, pal::ROAD);
  cairo_fill_preserve(cr);
  setColour(cr, pal::ROAD_EDGE);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Rng rng(41);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 900; ++i) {
    const double x = rng.range(0, w), y = rng.range(610, h);
    // Nearer blades are longer: 4.5 at y = 610, 14 at the bottom edge.
    const double len = 4 + (y - 600) / 20;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.range(-2, 2), y - len);
    setColour(cr, (rng.uniform() < 0.5 ? pal::MEADOW_DARK : pal::MEADOW_LIGHT.shade(0.15)).withAlpha(0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 22; ++i) drawFlowers(cr, {rng.range(0, w), rng.range(640, h - 10)}, 16, static_cast<std::uint32_t>(rng.next()));
  // Fence.
  for (double x = 20; x < 520; x += 70) {
    // Posts sink by 0.02 per unit of x, close to the rails' fall of 10 over 520, so they stay
    // aligned.
    roundedRectPath(cr, x, 650 + (x * 0.02), 12, 70, 3);
    setColour(cr, pal::WOOD);
    cairo_fill_preserve(cr);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  // Stroking 9 wide in ink and then 5 wide in wood leaves a dark rim of 2 on either side.
  for (double y : {668.0, 696.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, 10, y);
    cairo_line_to(cr, 530, y + 10);
    setColour(cr, pal::INK);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 10, y);
    cairo_line_to(cr, 530, y + 10);
    setColour(cr, pal::WOOD_LIGHT);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  drawHaystack(cr, {1120, 690}, 46, 42);
  drawSheep(cr, {980, 720}, 52, 0.1, 43);
  drawSheep(cr, {1060, 760}, 46, 3.0, 44);
  grain(c, 30, 0.04, 45, 3);
  if (withLogo) {
    Canvas logo = paintLogo();
    cairo_set_source_surface(cr, logo.surface(), (w - LOGO_W) / 2 + 40, 90);
    cairo_paint(cr);
  }
  return c;
}

}  // namespace tessaland::art
