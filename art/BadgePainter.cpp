/*
 * Paints a round prize badge and returns it as a finished picture. The work runs from back to
 * front on one blank canvas: shaded pleats inside a clip, their ink outline, a cream rim, a red
 * disc with stitches and a gleam, and last a shadow made from the whole shape. Measures are shares
 * of the side length, so the proportions hold at other sizes. The outline and the shading divide
 * the circle by the same pleat count, which keeps folds and dips on the same angles.
 */
#include "art/BadgePainter.h"

#include <algorithm>
#include <cmath>

#include "art/Draw.h"
#include "art/Palette.h"
#include "art/WoodWork.h"

namespace tessaland::art {

namespace pal = palette;

namespace {

constexpr int PLEATS = 24;

// The pleats' outline: each pleat bulges out to `outer` between two dips.
void rosettePath(cairo_t* cr, double c, double outer) {
  // The curve's control points lie at 1.06 of `outer`, but the curve only approaches them and
  // crowns at about 1.015. With `outer` at 135 the dips sit at 121.5 and the crowns near 137.
  cairo_new_path(cr);
  const double dip = outer * 0.9;
  for (int i = 0; i < PLEATS; ++i) {
    const double a0 = 2 * PI * i / PLEATS;
    const double a1 = 2 * PI * (i + 1) / PLEATS;
    const double am = (a0 + a1) / 2;
    const double spread = (a1 - a0) * 0.32;
    if (i == 0) cairo_move_to(cr, c + std::cos(a0) * dip, c + std::sin(a0) * dip);
    const double reach = outer * 1.06;
    cairo_curve_to(cr, c + std::cos(am - spread) * reach, c + std::sin(am - spread) * reach,
                   c + std::cos(am + spread) * reach, c + std::sin(am + spread) * reach, c + std::cos(a1) * dip,
                   c + std::sin(a1) * dip);
  }
  cairo_close_path(cr);
}

void wedgePath(cairo_t* cr, double c, double r, double a0, double a1) {
  cairo_new_path(cr);
  cairo_move_to(cr, c, c);
  cairo_arc(cr, c, c, r, a0, a1);
  cairo_close_path(cr);
}

}  // namespace

Canvas paintPointsBadge(int size) {
  const double s = size;
  const double c = s / 2;
  const double outer = s * 0.45;
  const double disc = s * POINTS_BADGE_DISC;
  Canvas shape(size, size);
  cairo_t* cr = shape.cr();

  // Golden pleats, each folded: a lit half and a shaded half.
  cairo_save(cr);
  rosettePath(cr, c, outer);
  // The wedges and creases below run past the outline and this clip trims them. Clipping uses up
  // the path, so the outline is traced again for its ink.
  cairo_clip(cr);
  setColour(cr, pal::FIELD);
  cairo_paint(cr);
  for (int i = 0; i < PLEATS; ++i) {
    const double a0 = 2 * PI * i / PLEATS;
    const double am = a0 + PI / PLEATS;
    // Light comes from the upper left, so the pleats facing it are brighter.
    const double facing = 0.5 + 0.5 * std::cos(am - PI * 1.25);
    wedgePath(cr, c, outer * 1.2, a0, am);
    setColour(cr, pal::FIELD_LIGHT.mix(pal::CREAM, 0.35 * facing));
    cairo_fill(cr);
    wedgePath(cr, c, outer * 1.2, am, a0 + 2 * PI / PLEATS);
    // For a pleat at the upper left `facing` is 1 and this mix is 0.30; at the lower right it is 0
    // and the mix is 0.75.
    setColour(cr, pal::FIELD.mix(pal::FIELD_DARK, 0.75 - 0.45 * facing));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, c + std::cos(a0) * disc, c + std::sin(a0) * disc);
    cairo_line_to(cr, c + std::cos(a0) * outer * 1.1, c + std::sin(a0) * outer * 1.1);
    setColour(cr, pal::FIELD_DARK.shade(-0.15).withAlpha(0.7));
    cairo_set_line_width(cr, s * 0.006);
    cairo_stroke(cr);
  }
  // A soft shade where the pleats meet the disc.
  cairo_pattern_t* shade = cairo_pattern_create_radial(c, c, disc, c, c, outer);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0.35, 0.2, 0.05, 0.35);
  cairo_pattern_add_color_stop_rgba(shade, 0.45, 0.35, 0.2, 0.05, 0);
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  // Dropping the clip here lets the outline's stroke keep its outer half.
  cairo_restore(cr);
  rosettePath(cr, c, outer);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.016);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);

  // The cream rim and the red disc the number sits on.
  wobblyCirclePath(cr, c, c, disc * 1.1, s * 0.002, 31);
  radialFill(cr, c, c, disc * 1.1, pal::CREAM, pal::PAPER_DARK);
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.014);
  cairo_stroke(cr);
  wobblyCirclePath(cr, c, c, disc, s * 0.002, 32);
  radialFill(cr, c, c, disc, Colour::hex(0xE8603F), Colour::hex(0x9C2A1B));
  cairo_fill_preserve(cr);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, s * 0.012);
  cairo_stroke(cr);
  // Stitches round the disc's edge.
  const double dashes[] = {s * 0.022, s * 0.016};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, disc * 0.88, 0, 2 * PI);
  setColour(cr, pal::CREAM.withAlpha(0.75));
  cairo_set_line_width(cr, s * 0.008);
  cairo_stroke(cr);
  // The dash pattern stays in the context, so without this reset the gleam would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  // A gleam along the upper left.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, disc * 0.74, PI * 1.08, PI * 1.42);
  setColour(cr, Colour::hex(0xFFFFFF, 0.35));
  cairo_set_line_width(cr, s * 0.02);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);

  return withDropShadow(shape, s * 0.015, s * 0.025, std::max(2, size / 40), 0.45);
}

}  // namespace tessaland::art
