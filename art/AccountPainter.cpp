/*
 * Paints two kinds of picture with cairo: a round wooden badge bearing a person, key or envelope
 * mark, and an eight-spoked cart wheel. The helpers draw on one shared context, so the colour,
 * line width and cap set in one step stay in force until a later step replaces them. Coordinates
 * and line widths are fractions of the requested size, so a picture keeps its proportions at other
 * sizes.
 */
#include "art/AccountPainter.h"

#include <algorithm>
#include <cmath>

#include "art/Draw.h"
#include "art/Palette.h"

namespace tessaland::art {

namespace pal = palette;

namespace {

// A wood disc lit from the upper left.
void woodDisc(cairo_t* cr, double cx, double cy, double r, std::uint32_t seed) {
  wobblyCirclePath(cr, cx, cy, r, r * 0.01, seed);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, pal::WOOD_LIGHT.r, pal::WOOD_LIGHT.g, pal::WOOD_LIGHT.b);
  cairo_pattern_add_color_stop_rgb(p, 1, pal::WOOD_DARK.r, pal::WOOD_DARK.g, pal::WOOD_DARK.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the gradient, so ours can go now.
  cairo_pattern_destroy(p);
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, r * 0.06);
  cairo_stroke(cr);
}

// Drawn in the caller's current colour. With y pointing down, the arc from PI to 2 * PI runs over
// the top and gives a half disc; its top at c + 0.06r leaves a gap under the head, which ends at c
// + 0.02r.
void person(cairo_t* cr, double c, double r) {
  ellipsePath(cr, c, c - r * 0.22, r * 0.24, r * 0.24);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, c, c + r * 0.52, r * 0.46, PI, 2 * PI);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void key(cairo_t* cr, double c, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, c - r * 0.28, c, r * 0.22, 0, 2 * PI);
  cairo_set_line_width(cr, r * 0.13);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The shaft starts on the ring's line (-0.28 + 0.22 = -0.06) and keeps its width.
  cairo_move_to(cr, c - r * 0.06, c);
  cairo_line_to(cr, c + r * 0.5, c);
  cairo_move_to(cr, c + r * 0.28, c);
  cairo_line_to(cr, c + r * 0.28, c + r * 0.2);
  cairo_move_to(cr, c + r * 0.46, c);
  cairo_line_to(cr, c + r * 0.46, c + r * 0.24);
  cairo_stroke(cr);
}

void mail(cairo_t* cr, double c, double r) {
  const double w = r * 1.0, h = r * 0.68;
  roundedRectPath(cr, c - w / 2, c - h / 2, w, h, r * 0.06);
  cairo_set_line_width(cr, r * 0.1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, c - w / 2, c - h / 2);
  cairo_line_to(cr, c, c + h * 0.1);
  cairo_line_to(cr, c + w / 2, c - h / 2);
  cairo_stroke(cr);
}

// The current path drawn in `colour`, inside an ink line `outlineWidth` wide.
void outlinedStroke(cairo_t* cr, const Colour& colour, double width, double outlineWidth) {
  setColour(cr, pal::INK);
  cairo_set_line_width(cr, outlineWidth);
  // The path must survive for the narrower second stroke, which leaves (outlineWidth - width) / 2
  // of ink on either side.
  cairo_stroke_preserve(cr);
  setColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

}  // namespace

Canvas paintFieldIcon(int size, FieldIcon icon) {
  const double s = size;
  const double c = s / 2;
  const double r = s * 0.44;
  Canvas shape(size, size);
  cairo_t* cr = shape.cr();
  woodDisc(cr, c, c, r, 31 + static_cast<std::uint32_t>(icon));
  // A cream face, so the mark reads like the labels on the planks.
  ellipsePath(cr, c, c, r * 0.74, r * 0.74);
  setColour(cr, pal::CREAM);
  cairo_fill(cr);
  setColour(cr, pal::WOOD_DARK);
  switch (icon) {
    case FieldIcon::User: person(cr, c, r * 0.74); break;
    case FieldIcon::Key: key(cr, c, r * 0.74); break;
    case FieldIcon::Mail: mail(cr, c, r * 0.74); break;
  }
  return withDropShadow(shape, s * 0.02, s * 0.03, std::max(2, size / 40), 0.4);
}

Canvas paintCartWheel(int size) {
  const double s = size;
  const double c = s / 2;
  const double r = s * 0.45;
  Canvas c0(size, size);
  cairo_t* cr = c0.cr();
  // Spokes first, under the rim and the hub.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 8; ++i) {
    const double a = i * PI / 4;
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + std::cos(a) * r * 0.86, c + std::sin(a) * r * 0.86);
  }
  // All spokes form one path, so no spoke's ink crosses another's wood at the centre.
  outlinedStroke(cr, pal::WOOD, s * 0.045, s * 0.075);
  // The rim: a wooden ring with an iron tyre.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r * 0.9, 0, 2 * PI);
  // The wood covers about 0.78r to 1.02r and hides the spoke ends at 0.86r; its ink reaches 0.48
  // of the size from the centre, just inside the canvas.
  outlinedStroke(cr, pal::WOOD_LIGHT, s * 0.11, s * 0.15);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r * 0.99, 0, 2 * PI);
  setColour(cr, pal::SLATE);
  cairo_set_line_width(cr, s * 0.035);
  cairo_stroke(cr);
  woodDisc(cr, c, c, r * 0.2, 41);
  ellipsePath(cr, c, c, r * 0.07, r * 0.07);
  setColour(cr, pal::SLATE);
  cairo_fill(cr);
  return c0;
}

}  // namespace tessaland::art
