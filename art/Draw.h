#pragma once
// Brushes shared by all painters: colours, paths from polylines, soft
// shadows, hand-drawn strokes and noise grain.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "art/Canvas.h"
#include "art/TileGeometry.h"

namespace tessaland::art {

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;

  // From 0xRRGGBB.
  static constexpr Colour hex(std::uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xFFu) / 255.0, ((rgb >> 8) & 0xFFu) / 255.0, (rgb & 0xFFu) / 255.0, alpha};
  }
  // Lighter (k > 0, towards white) or darker (k < 0, towards black).
  Colour shade(double k) const;
  Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
  Colour mix(const Colour& o, double t) const;
};

void setColour(cairo_t* cr, const Colour& c);

// Paths (the current path is replaced).
void tracePath(cairo_t* cr, const Polyline& line, bool closed);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// A circle whose radius wanders by up to `rough`, as drawn by hand.
void wobblyCirclePath(cairo_t* cr, double cx, double cy, double r, double rough, std::uint32_t seed);
// An ellipse path.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A rectangle whose corners and edges drift slightly.
Polyline sketchRect(double x, double y, double w, double h, double rough, std::uint32_t seed);

// Strokes the current path twice with a small offset, the second pass
// thinner and fainter, which reads as a pen line. Keeps no path.
void inkStroke(cairo_t* cr, const Colour& c, double width);

// Blurs every channel of an ARGB32 or A8 picture (three box passes).
void blur(Canvas& canvas, int radius);

// Paints a soft shadow of `shape`'s opaque parts onto cr, offset by (dx, dy),
// blurred by `radius`, at the given opacity. The shape canvas is used as is
// (same size as the target).
// The shape over its own drop shadow, on a canvas of the shape's size.
Canvas withDropShadow(const Canvas& shape, double dx, double dy, int radius, double opacity);

void paintShadowOf(cairo_t* cr, const Canvas& shape, double dx, double dy, int radius, double opacity,
                   const Colour& tint = Colour::hex(0x1E160C));

// Lightens and darkens a picture's pixels by fractal noise of the given
// feature size (pixels) and strength (0..1); keeps alpha. With `period`
// above 0 the grain wraps every `period` pixels.
void grain(Canvas& canvas, double featureSize, double strength, std::uint32_t seed, int octaves = 4, int period = 0);

// The font for painted letters: the rounded, informal face the texts use.
void selectHandFont(cairo_t* cr, bool bold, double size);

}  // namespace tessaland::art
