/*
 * Expands a seed into four state words and steps them once per draw; next() and nextU64() share
 * that state, so either call advances the other's sequence.
 */
#include "core/util/Random.h"

namespace tessaland {

namespace {

// k must be 1 to 63: at 0 the right shift by 64 is undefined.
constexpr std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

// Spreads any seed, including 0, over a state that is never all zero.
constexpr std::uint64_t splitmix64(std::uint64_t& x) {
  x += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
  for (auto& word : state_) word = splitmix64(seed);
}

std::uint64_t SeededRandom::nextU64() {
  auto& s = state_;
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] is overwritten below.
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

double SeededRandom::next() {
  // The largest result is 1 - 2^-53, so rounding never yields 1.0.
  return static_cast<double>(nextU64() >> 11) * 0x1.0p-53;
}

}  // namespace tessaland
