#pragma once
// The pieces and the table's colour pictures: the farmer figure and the
// tractor in each player colour, the empty-place markers, the frame of a
// player's latest tile, the next-tile area, the board place marker and the
// rotate hint.

#include "art/Canvas.h"
#include "art/Draw.h"

namespace tessaland::art {

inline constexpr int PIECE_SIZE = 112;
inline constexpr int PIECE_MARKER_SIZE = 96;
inline constexpr int FIELD_SIZE = 317;
inline constexpr int FIELD_TILE_X = 56;
inline constexpr int FIELD_TILE_Y = 76;
inline constexpr int FIELD_TILE_SIZE = 205;
inline constexpr int FIELD_LABEL_X = 40;
inline constexpr int FIELD_LABEL_Y = 10;
inline constexpr int FIELD_LABEL_WIDTH = 230;
inline constexpr int FIELD_LABEL_HEIGHT = 58;

Canvas paintFollower(const Colour& colour);
Canvas paintTractor(const Colour& colour);
Canvas paintFollowerMarker();
Canvas paintTractorMarker();
Canvas paintFrame(const Colour& colour);
Canvas paintNextTileField(const Colour& colour);
Canvas paintPlaceMarker();
Canvas paintRotateHint();

// The figure and the tractor drawn into any context, `size` units tall,
// centred on `at` (used by the menu art too).
void drawFarmerFigure(cairo_t* cr, double cx, double cy, double size, const Colour& colour);
void drawTractor(cairo_t* cr, double cx, double cy, double size, const Colour& colour);

}  // namespace tessaland::art
