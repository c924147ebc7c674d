/*
 * Turns a picture into a chain of ever smaller RGBA32 surfaces and picks the one to sample for a
 * given drawn size. buildMipChain converts the source once, then hands the newest level to
 * halveSurface, so a failed halving just ends the chain early. mipLevelsNeeded and mipLevelFor
 * round the same base-2 logarithm, which keeps the chain's length and the level choice in step.
 */
#include "app/display/Mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessaland {

SurfacePtr toRgba32(SDL_Surface* source) {
  if (!source) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
}

SurfacePtr halveSurface(SDL_Surface* rgba) {
  if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
  const int w = rgba->w;
  const int h = rgba->h;
  const int ow = std::max(1, w / 2);
  const int oh = std::max(1, h / 2);
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) return nullptr;
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  auto* dst = static_cast<std::uint8_t*>(out->pixels);
  for (int oy = 0; oy < oh; ++oy) {
    // The clamp matters for a side of 1 pixel, where row 0 is read twice. With h = 5 there are 2
    // output rows, reading rows 0-1 and 2-3; row 4 is left out.
    const int y0 = std::min(oy * 2, h - 1);
    const int y1 = std::min(oy * 2 + 1, h - 1);
    for (int ox = 0; ox < ow; ++ox) {
      const int x0 = std::min(ox * 2, w - 1);
      const int x1 = std::min(ox * 2 + 1, w - 1);
      const int xs[4] = {x0, x1, x0, x1};
      const int ys[4] = {y0, y0, y1, y1};
      std::uint32_t sumA = 0;
      std::uint32_t sumC[3] = {0, 0, 0};
      for (int i = 0; i < 4; ++i) {
        const std::uint8_t* p = src + ys[i] * rgba->pitch + xs[i] * 4;
        sumA += p[3];
        for (int c = 0; c < 3; ++c) sumC[c] += static_cast<std::uint32_t>(p[c]) * p[3];
      }
      std::uint8_t* q = dst + oy * out->pitch + ox * 4;
      q[3] = static_cast<std::uint8_t>((sumA + 2) / 4);
      for (int c = 0; c < 3; ++c) {
        // Dividing by the alpha sum undoes the weighting: one opaque pixel of red 200 among three
        // clear ones gives (51000 + 127) / 255 = 200, with alpha (255 + 2) / 4 = 64. A fully clear
        // block has no weight to divide by.
        q[c] = sumA == 0 ? 0 : static_cast<std::uint8_t>((sumC[c] + sumA / 2) / sumA);
      }
    }
  }
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  return out;
}

std::size_t mipLevelsNeeded(double smallestScale) {
  // Written as a negation so that NaN also ends here.
  if (!(smallestScale > 0) || smallestScale >= 1) return 1;
  return static_cast<std::size_t>(std::round(-std::log2(smallestScale))) + 1;
}

std::vector<SurfacePtr> buildMipChain(SDL_Surface* source, std::size_t maxLevels) {
  std::vector<SurfacePtr> chain;
  if (maxLevels == 0) return chain;
  SurfacePtr level = toRgba32(source);
  if (!level) return chain;
  chain.push_back(std::move(level));
  while (chain.size() < maxLevels && (chain.back()->w > 1 || chain.back()->h > 1)) {
    SurfacePtr next = halveSurface(chain.back().get());
    if (!next) break;
    chain.push_back(std::move(next));
  }
  return chain;
}

std::size_t mipLevelFor(int baseW, int baseH, std::size_t levels, double drawnW, double drawnH) {
  if (levels <= 1 || baseW <= 0 || baseH <= 0) return 0;
  // The axis drawn largest decides, so a stretched picture stays sharp along it.
  const double ratio = std::max(drawnW / baseW, drawnH / baseH);
  if (!(ratio > 0)) return levels - 1;
  if (ratio >= 1) return 0;
  // A 512-pixel side drawn at 100 has ratio 0.195 and -log2 of 2.36, so level 2 (128 pixels) is
  // taken.
  const double k = std::round(-std::log2(ratio));
  return std::min(levels - 1, static_cast<std::size_t>(k));
}

}  // namespace tessaland
