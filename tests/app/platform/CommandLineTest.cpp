/*
 * Feeds argument lists to parseCommandLine and checks the options it returns. Problems are
 * reported as text in the error field, where an empty string means success, so tests of good input
 * assert that first and then read the options.
 */
#include "app/platform/CommandLine.h"

#include <gtest/gtest.h>

namespace tessaland {
namespace {

TEST(CommandLineTest, ReadsTheHeadlessArguments) {
  const auto cl = parseCommandLine({"--headless", "--script", "s.txt", "--out", "o", "--size", "640x400",
                                    "--data-dir", "d", "--seed", "42", "--draw-frames"});
  ASSERT_EQ(cl.error, "");
  EXPECT_TRUE(cl.options.headless);
  EXPECT_TRUE(cl.options.drawFrames);
  EXPECT_EQ(cl.script, "s.txt");
  EXPECT_EQ(cl.outDir, "o");
  EXPECT_EQ(cl.options.width, 640);
  EXPECT_EQ(cl.options.height, 400);
  EXPECT_EQ(cl.options.dataDir, "d");
  EXPECT_EQ(cl.options.seed, 42u);
  EXPECT_FALSE(cl.crashTest);
  EXPECT_TRUE(parseCommandLine({"--crash-test"}).crashTest);
}

TEST(CommandLineTest, TimingGoesWithEitherMode) {
  // Once alone, for a windowed run, and once beside a full set of headless arguments.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--timing"}, {"--headless", "--script", "s.txt", "--out", "o", "--timing"}}) {
    const auto cl = parseCommandLine(args);
    ASSERT_EQ(cl.error, "") << args.size();
    EXPECT_TRUE(cl.options.timing);
  }
  EXPECT_FALSE(parseCommandLine({}).options.timing);
}

TEST(CommandLineTest, DefaultsToTheDesignSizeAndASystemSeed) {
  const auto cl = parseCommandLine({});
  ASSERT_EQ(cl.error, "");
  EXPECT_FALSE(cl.options.headless);
  EXPECT_EQ(cl.options.width, 1280);
  EXPECT_EQ(cl.options.height, 800);
  // The seed is an optional: unset means none was given, which differs from a given seed of 0.
  EXPECT_FALSE(cl.options.seed);
}

TEST(CommandLineTest, RefusesWhatItCannotUse) {
  // Sizes must be two numbers within range with nothing after them, and a seed needs a value that
  // is not negative. The last three show that --headless, --script and --out are accepted only
  // together.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--size", "1280"},
      {"--size", "0x800"},
      {"--size", "12x8"},
      {"--size", "1280x800px"},
      {"--seed", "-1"},
      {"--seed"},
      {"--headless", "--script", "s.txt"},
      {"--headless", "--out", "o"},
      {"--script", "s.txt", "--out", "o"},
  };
  for (const auto& args : bad) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_NE(parseCommandLine(args).error, "") << joined;
  }
}

}  // namespace
}  // namespace tessaland
