/*
 * Turns whole-number grid points into repeatable random values by hashing and blends between them
 * for positions in between. The layered noise calls the 2D noise at growing scales, and the
 * wrapping of grid points lets it tile.
 */
#include "art/Noise.h"

#include <cmath>
#include <initializer_list>

namespace tessaland::art {

std::uint32_t hashInts(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = 0x811C9DC5u;
  for (std::uint32_t v : {a, b, c}) {
    h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
    h *= 0x01000193u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
  }
  return h;
}

namespace {

// Keeps 24 bits of the hash, so dividing by the largest 24-bit value includes both 0 and 1.
double lattice(int x, int y, unsigned seed) {
  return static_cast<double>(hashInts(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) &
                             0xFFFFFFu) /
         static_cast<double>(0xFFFFFF);
}

double smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// C++ remainders keep the sign: -1 % 8 is -1, which becomes 7 here. A period of 0 or less leaves
// `v` as it is.
int wrap(int v, int period) {
  if (period <= 0) return v;
  const int m = v % period;
  return m < 0 ? m + period : m;
}

}  // namespace

double periodicNoise1(double x, unsigned seed) {
  const double fl = std::floor(x);
  const int i = static_cast<int>(fl);
  const double t = smooth(x - fl);
  const double a = lattice(i, 7, seed) * 2 - 1;
  const double b = lattice(i + 1, 7, seed) * 2 - 1;
  return a + (b - a) * t;
}

double valueNoise2(double x, double y, unsigned seed, int period) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const double tx = smooth(x - fx);
  const double ty = smooth(y - fy);
  const int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
  const int y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
  const double a = lattice(x0, y0, seed), b = lattice(x1, y0, seed);
  const double c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
  const double top = a + (b - a) * tx;
  const double bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Dividing by the summed weights keeps the range: three octaves weigh 1 + 0.5 + 0.25 = 1.75.
// `octaves` must be at least 1, or this is 0 / 0. The seed shift gives the layers different grids.
double fractalNoise2(double x, double y, unsigned seed, int octaves, int period) {
  double sum = 0, weight = 1, total = 0, scale = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += valueNoise2(x * scale, y * scale, seed + static_cast<unsigned>(o) * 101u,
                       period > 0 ? period * static_cast<int>(scale) : 0) *
           weight;
    total += weight;
    weight *= 0.5;
    scale *= 2;
  }
  return sum / total;
}

}  // namespace tessaland::art
