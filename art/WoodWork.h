#pragma once
// Small strokes shared by the painters of wooden and paper things: inked
// fills, lit gradients, wood grain and nails.

#include <cairo.h>

#include <cstdint>

#include "art/Draw.h"

namespace tessaland::art {

// Fills the current path and outlines it in ink; keeps no path.
void fillInk(cairo_t* cr, const Colour& fill, double ink);
// Sets a radial gradient lit from the upper left as the source.
void radialFill(cairo_t* cr, double cx, double cy, double r, const Colour& inner, const Colour& outer);
// Wood grain streaks over the box (clip to the piece of wood first).
void woodGrain(cairo_t* cr, double x, double y, double w, double h, const Colour& wood, std::uint32_t seed, bool vertical = false);
// A nail head.
void nail(cairo_t* cr, double x, double y, double r);

}  // namespace tessaland::art
