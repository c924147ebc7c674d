#pragma once
// The core's only source of chance. Game code takes a Random& so tests and the
// headless driver can replay a game from a seed; the app seeds from the system.

#include <array>
#include <cstdint>

namespace tessaland {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform in [0, 1).
  virtual double next() = 0;
};

// xoshiro256** seeded through splitmix64. Only integer arithmetic of fixed
// width, so a seed gives the same sequence on every platform and compiler.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed);

  // The top 53 bits of nextU64 scaled to [0, 1): every value is exact.
  double next() override;
  std::uint64_t nextU64();

 private:
  std::array<std::uint64_t, 4> state_{};
};

}  // namespace tessaland
