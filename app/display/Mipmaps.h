#pragma once
// Software mipmaps. The board is drawn from 0.1 to 1 times a tile's size;
// sampling a 512-pixel tile straight down to 50 pixels skips most of its
// pixels and shimmers as the camera moves, so each mipmapped picture also
// keeps copies at half, quarter, … size, each a box-filtered halving of the one
// before, and a draw samples the copy nearest its size on screen. Only the
// copies some draw can choose are kept: none below the size the picture has
// when drawn at its smallest scale.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/display/SdlHandles.h"

namespace tessaland {

// A copy in SDL_PIXELFORMAT_RGBA32 (bytes R, G, B, A); null when SDL refuses.
SurfacePtr toRgba32(SDL_Surface* source);

// `rgba` (RGBA32) at half size, each side rounded down but at least 1; every
// pixel averages the 2×2 block it covers, weighted by alpha so transparent
// pixels lend no colour to the edge of a shape.
SurfacePtr halveSurface(SDL_Surface* rgba);

// The smallest scale a mipmapped picture is drawn at: the board zoomed out to
// a tenth (a 512-pixel tile 51 pixels large).
constexpr double SMALLEST_MIPMAPPED_SCALE = 0.1;

// How many levels a picture drawn down to `smallestScale` of its size samples
// (see mipLevelFor): 4 for a tenth (full, half, quarter, eighth size).
std::size_t mipLevelsNeeded(double smallestScale);

// The source as level 0 followed by repeated halvings down to 1×1, or until
// the chain has maxLevels levels.
std::vector<SurfacePtr> buildMipChain(SDL_Surface* source, std::size_t maxLevels = SIZE_MAX);

// Which level of a chain to sample when a picture of baseW×baseH pixels is
// drawn drawnW×drawnH pixels large: the one whose size is nearest on a log
// scale (so a level is used from 0.71 to 1.41 times its own size), level 0 for
// enlargements, the last level for anything smaller.
std::size_t mipLevelFor(int baseW, int baseH, std::size_t levels, double drawnW, double drawnH);

}  // namespace tessaland
