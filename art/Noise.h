#pragma once
// Deterministic chance and smooth noise for the painters. Nothing here reads
// a clock or a global random source, so every build paints the same pictures.

#include <cstdint>

namespace tessaland::art {

// A small, fast generator (splitmix64) with the draws the painters need.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // Uniform integer in [lo, hi].
  int between(int lo, int hi) { return lo + static_cast<int>(uniform() * (hi - lo + 1)); }
  // Roughly normal, mean 0, deviation 1 (sum of uniforms).
  double gauss() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }

 private:
  std::uint64_t state_;
};

// Mixes integers into one well-spread hash.
std::uint32_t hashInts(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

// Smooth 1D noise in [-1, 1] with features about one unit apart.
double periodicNoise1(double x, unsigned seed);

// Smooth 2D value noise in [0, 1]. With a period above 0 the lattice wraps
// every `period` units in both directions, so the noise tiles seamlessly.
double valueNoise2(double x, double y, unsigned seed, int period = 0);

// Sum of `octaves` layers of value noise, each twice as fine and half as
// strong; the result is in [0, 1]. The period, when set, is that of the
// coarsest layer and doubles with each layer, keeping the sum seamless.
double fractalNoise2(double x, double y, unsigned seed, int octaves, int period = 0);

}  // namespace tessaland::art
