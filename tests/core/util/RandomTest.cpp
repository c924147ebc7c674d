/*
 * Checks that the seeded generator repeats exactly and spreads evenly. Known words pin the integer
 * output for three seeds, and the doubles are derived from those same words. Further tests compare
 * whole sequences and count draws per bucket.
 */
#include "core/util/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tessaland {
namespace {

// Reference outputs of splitmix64-seeded xoshiro256**, computed outside this
// code base; a replay only works if every build produces exactly these.
struct Golden {
  std::uint64_t seed;
  std::array<std::uint64_t, 3> outputs;
};

TEST(SeededRandomTest, MatchesReferenceSequence) {
  const Golden cases[] = {
      {0, {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL}},
      {42, {0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL}},
      {0xffffffffffffffffULL,
       {0x8f5520d52a7ead08ULL, 0xc476a018caa1802dULL, 0x81de31c0d260469eULL}},
  };
  for (const auto& c : cases) {
    // Two generators with one seed, because each call moves the state on and both forms must be
    // checked for the same step.
    SeededRandom words(c.seed);
    SeededRandom doubles(c.seed);
    for (const std::uint64_t expected : c.outputs) {
      EXPECT_EQ(words.nextU64(), expected) << "seed " << c.seed;
      // The divisor is 2^53. Shifting out 11 of 64 bits leaves 53, which a double holds exactly,
      // so the largest result is 1 - 2^-53 and never 1.
      EXPECT_EQ(doubles.next(), static_cast<double>(expected >> 11) / 9007199254740992.0)
          << "seed " << c.seed;
    }
  }
}

TEST(SeededRandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
  SeededRandom a(1234), b(1234), c(1235);
  std::vector<double> fromA, fromB, fromC;
  for (int i = 0; i < 100; ++i) {
    fromA.push_back(a.next());
    fromB.push_back(b.next());
    fromC.push_back(c.next());
  }
  EXPECT_EQ(fromA, fromB);
  // Seeds only one apart must still give different sequences.
  EXPECT_NE(fromA, fromC);
}

TEST(SeededRandomTest, DoublesStayInUnitIntervalAndSpreadEvenly) {
  SeededRandom r(7);
  constexpr int DRAWS = 200000;
  constexpr int BUCKETS = 20;
  std::array<int, BUCKETS> counts{};
  for (int i = 0; i < DRAWS; ++i) {
    const double v = r.next();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    // A value below 1 keeps the index within 0 to 19; for example 0.97 * 20 is 19.4 and lands in
    // bucket 19.
    ++counts[static_cast<int>(v * BUCKETS)];
  }
  for (const int count : counts) {
    // Each bucket should get about 10000 draws and may be off by 500, roughly five standard
    // deviations.
    EXPECT_NEAR(count, DRAWS / BUCKETS, DRAWS / BUCKETS / 20);
  }
}

}  // namespace
}  // namespace tessaland
