#pragma once
// The small things of the farm, each drawn by hand at a given place and
// size: trees, bushes, haystacks, sheep, flowers, the pond, the scarecrow,
// the hay cart and the bonus field's sheaf. Every function draws only
// with the colours it is given or the palette, so the same call painted onto
// a blank layer yields the object's shadow shape.

#include <cairo.h>

#include <cstdint>

#include "art/Draw.h"
#include "art/TileGeometry.h"

namespace tessaland::art {

void drawTree(cairo_t* cr, Vec at, double radius, std::uint32_t seed);
void drawBush(cairo_t* cr, Vec at, double radius, std::uint32_t seed);
void drawHaystack(cairo_t* cr, Vec at, double radius, std::uint32_t seed);
void drawSheep(cairo_t* cr, Vec at, double size, double angle, std::uint32_t seed);
void drawFlowers(cairo_t* cr, Vec at, double radius, std::uint32_t seed);
void drawRock(cairo_t* cr, Vec at, double radius, std::uint32_t seed);
void drawPond(cairo_t* cr, Vec at, double rx, double ry, std::uint32_t seed);
void drawScarecrow(cairo_t* cr, Vec at, double size, std::uint32_t seed);
void drawCart(cairo_t* cr, Vec at, double size, double angle, std::uint32_t seed);

// The bonus field's emblem: a tied sheaf of wheat on a round badge.
void drawSheafBadge(cairo_t* cr, Vec at, double radius, std::uint32_t seed);
// The sheaf alone, standing on `at` (its foot), `height` tall.
void drawSheaf(cairo_t* cr, Vec at, double height, std::uint32_t seed);

}  // namespace tessaland::art
