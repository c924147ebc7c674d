// What a load run reads and reports besides the game: the claims in the
// server's session tokens, latency percentiles, and a process's CPU time
// and memory from /proc.

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <cstring>
#include <memory>

#include "server/auth/Crypto.h"
#include "server/auth/SessionTokens.h"
#include "tools/load/RunFigures.h"
#include "tools/load/SessionToken.h"

namespace tessaland::load {
namespace {

// The tokens come from the server's own issuer, so a change to its token layout fails here. The
// reader is given no key, so it can read the claims but cannot check the signature.
TEST(LoadSessionToken, ReadsTheIdAndNameOfTheServersTokens) {
  const server::SessionTokens sessions(std::string(32, 'q'));
  // The ids run from 1 to 2147483647, the largest a 32-bit int holds.
  const std::pair<int, std::string> accounts[] = {{1, "load1"}, {42, "Anna_99"}, {2147483647, "abcdefghijklmnop"}};
  for (const auto& [id, name] : accounts) {
    const auto claims = readTokenClaims(sessions.issue(id, name, 1'800'000'000'000));
    ASSERT_TRUE(claims) << name;
    EXPECT_EQ(claims->id, id);
    EXPECT_EQ(claims->nickname, name);
  }
}

TEST(LoadSessionToken, RefusesWhatIsNoToken) {
  // Encodes the payload properly and adds a dummy signature, so that these cases fail on their
  // content and not on their encoding.
  const auto token = [](const std::string& payload) { return server::crypto::base64UrlEncode(payload) + ".sig"; };
  // The encoded payloads each spoil one part of the form "1, id, number, name": the first line, a
  // letter in the id, a negative id, an empty name, a missing name line, and an id of 99999999999,
  // which overflows an int.
  const std::string cases[] = {
      "",
      "no-dot-here",
      "****.sig",
      token("2\n42\n1800000000000\nAnna"),
      token("1\nx42\n1800000000000\nAnna"),
      token("1\n-3\n1800000000000\nAnna"),
      token("1\n42\n1800000000000\n"),
      token("1\n42\n1800000000000"),
      token("1\n99999999999\n1800000000000\nAnna"),
  };
  for (const auto& c : cases) EXPECT_FALSE(readTokenClaims(c)) << c;
}

TEST(LoadFigures, PercentilesAreNearestRank) {
  struct Case {
    std::vector<std::uint32_t> samples;
    LatencySummary expected;
  };
  std::vector<std::uint32_t> hundred;
  std::vector<std::uint32_t> thousand;
  // Filled from 100 down to 1, so that a summary which took its samples as already sorted would
  // fail.
  for (std::uint32_t i = 100; i >= 1; --i) hundred.push_back(i);
  for (std::uint32_t i = 1; i <= 1000; ++i) thousand.push_back(i);
  // The rank is the share of the count, rounded up. For three samples p50 is rank 2 (1.5 rounded
  // up) and p99 rank 3 (2.97 rounded up), so 3, 1, 2 give 2 and 3. No samples give zeros.
  const Case cases[] = {
      {{}, {0, 0, 0, 0}},
      {{7}, {1, 7, 7, 7}},
      {{3, 1, 2}, {3, 2, 3, 3}},
      {hundred, {100, 50, 99, 100}},
      {thousand, {1000, 500, 990, 1000}},
  };
  for (auto c : cases) {
    const LatencySummary s = summarize(c.samples);
    EXPECT_EQ(s.count, c.expected.count);
    EXPECT_EQ(s.p50, c.expected.p50) << c.expected.count << " samples";
    EXPECT_EQ(s.p99, c.expected.p99) << c.expected.count << " samples";
    EXPECT_EQ(s.max, c.expected.max) << c.expected.count << " samples";
  }
}

TEST(LoadFigures, ReadsAProcesssCpuTimeAndPeakMemory) {
  const auto before = readProcessUsage(::getpid());
  ASSERT_TRUE(before);
  EXPECT_GT(before->rssKiB, 0);
  EXPECT_GE(before->peakRssKiB, before->rssKiB);

  // Half a second of work (of CPU time, however busy the machine) and
  // 64 MiB touched show up.
  const std::clock_t start = std::clock();
  // Volatile keeps the compiler from dropping a loop whose result nobody uses.
  volatile std::uint64_t spin = 0;
  while (std::clock() - start < CLOCKS_PER_SEC / 2) spin = spin + 1;
  constexpr std::size_t MIB64 = 64u << 20;
  auto block = std::make_unique<char[]>(MIB64);
  std::memset(block.get(), 1, MIB64);
  const auto after = readProcessUsage(::getpid());
  ASSERT_TRUE(after);
  // Slightly under the half second spent, because /proc counts CPU time in coarse ticks.
  EXPECT_GE(after->cpuSeconds - before->cpuSeconds, 0.45);
  // Asks for 60 of the 64 MiB, which leaves room for pages given back between the two readings.
  EXPECT_GE(after->peakRssKiB - before->rssKiB, 60 * 1024);
  EXPECT_EQ(block[MIB64 - 1], 1);

  // No process has this id (above the kernel's largest).
  EXPECT_FALSE(readProcessUsage(1 << 30));
}

}  // namespace
}  // namespace tessaland::load
