#pragma once
// The farm's buildings, drawn by hand: houses, the well, the cloister's
// chapel and the windmill. Like the scenery, a building drawn onto a blank
// layer gives its own shadow shape.

#include <cairo.h>

#include <cstdint>

#include "art/Draw.h"
#include "art/TileGeometry.h"

namespace tessaland::art {

// A house seen from the front and a little above, its base centred on `at`.
void drawHouse(cairo_t* cr, Vec at, double width, double height, const Colour& roof, std::uint32_t seed);
void drawWell(cairo_t* cr, Vec at, double radius, std::uint32_t seed);

// The cloister: a stone chapel in a walled yard filling `footprint`.
void drawChapel(cairo_t* cr, Vec centre, const Polyline& footprint, std::uint32_t seed);
// The windmill's grassy mound with its path ring, filling `footprint`.
void drawWindmillMound(cairo_t* cr, Vec centre, const Polyline& footprint, std::uint32_t seed);
// The windmill's tower, cap and sails, standing on the mound at `centre`.
void drawWindmill(cairo_t* cr, Vec centre, double scale, std::uint32_t seed, double sailTurn = 0.25);

}  // namespace tessaland::art
