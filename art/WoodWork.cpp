/*
 * Small cairo helpers for inked shapes, rounded shading, wood grain and nail heads. They work on
 * the caller's context and leave its colour, line width and similar settings changed.
 */
#include "art/WoodWork.h"

#include <cmath>

#include "art/Noise.h"
#include "art/Palette.h"

namespace tessaland::art {

namespace pal = palette;

// Works on the current path and uses it up. The ink goes on after the fill, so its inner half
// stays visible.
void fillInk(cairo_t* cr, const Colour& fill, double ink) {
  setColour(cr, fill);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, ink);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Only sets the source; the caller still has to fill. The bright spot is shifted to the upper
// left.
void radialFill(cairo_t* cr, double cx, double cy, double r, const Colour& inner, const Colour& outer) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
  cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, g);
  // The context holds its own reference, so the gradient stays usable.
  cairo_pattern_destroy(g);
}

// Wood grain streaks across a clipped area.
void woodGrain(cairo_t* cr, double x, double y, double w, double h, const Colour& wood, std::uint32_t seed, bool vertical) {
  Rng rng(seed);
  const double span = vertical ? w : h;
  for (double k = 4; k < span; k += rng.range(5, 10)) {
    cairo_new_path(cr);
    const double len = vertical ? h : w;
    // Streaks overshoot both ends by 10 and depend on the caller's clip to trim them.
    for (double t = -10; t <= len + 10; t += 12) {
      const double off = k + std::sin(t / rng.range(40, 80) + k) * 1.6;
      if (vertical) {
        t == -10 ? cairo_move_to(cr, x + off, y + t) : cairo_line_to(cr, x + off, y + t);
      } else {
        t == -10 ? cairo_move_to(cr, x + t, y + off) : cairo_line_to(cr, x + t, y + off);
      }
    }
    setColour(cr, wood.shade(rng.uniform() < 0.5 ? -0.25 : 0.15).withAlpha(rng.range(0.2, 0.45)));
    cairo_set_line_width(cr, rng.range(0.8, 2.0));
    cairo_stroke(cr);
  }
  // A knot or two.
  for (int i = 0; i < 2; ++i) {
    const double kx = x + rng.range(0.15, 0.85) * w, ky = y + rng.range(0.25, 0.75) * h;
    ellipsePath(cr, kx, ky, rng.range(4, 7), rng.range(2, 3.5));
    setColour(cr, wood.shade(-0.35).withAlpha(0.5));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
}

void nail(cairo_t* cr, double x, double y, double r) {
  ellipsePath(cr, x, y, r, r);
  fillInk(cr, pal::STONE_DARK, 1.5);
  // The glint sits up and left, and must follow the inked head or be covered.
  ellipsePath(cr, x - r * 0.3, y - r * 0.3, r * 0.35, r * 0.35);
  setColour(cr, Colour::hex(0xFFFFFF, 0.7));
  cairo_fill(cr);
}

}  // namespace tessaland::art
