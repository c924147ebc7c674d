// The start-up milestones: printed once each, on the real clock counted
// from the process's start, and nothing at all unless asked for.

#include "app/platform/StartupTiming.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tessaland {
namespace {

// Checks the start-up milestones by handing StartupTiming a temporary file and reading back what
// it printed. Capture owns that file and returns its lines, and msOf takes the milliseconds out of
// one line, so the tests can compare count, order and elapsed time. Each Capture is declared
// before the StartupTiming that writes to it, so the file outlives its writer.
struct Capture {
  Capture() : file(std::tmpfile(), &std::fclose) {}
  std::vector<std::string> lines() const {
    std::fflush(file.get());
    // Reading from the start up to the end of the file leaves the position at the end, so a test
    // can print more and call this again to get old and new lines together.
    std::rewind(file.get());
    std::vector<std::string> out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, file.get())) out.emplace_back(buf);
    return out;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
};

double msOf(const std::string& line) {
  static const std::regex form(R"(timing: ([0-9]+\.[0-9]) ms (.+) \(peak ([0-9]+) MB\)\n)");
  std::smatch m;
  if (!std::regex_match(line, m, form)) return -1;
  return std::stod(m[1]);
}

TEST(StartupTimingTest, PrintsEachMilestoneOnceInTheOrderReached) {
  Capture out;
  StartupTiming timing(true, out.file.get());
  timing.mark("window open");
  timing.mark("window open");
  timing.loopTurnEnded(false);
  timing.markAfterFrame("intro interactive");
  timing.loopTurnEnded(false);
  EXPECT_EQ(out.lines().size(), 1u) << "a turn that drew nothing shows nothing yet";
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  timing.loopTurnEnded(true);
  timing.loopTurnEnded(true);
  // This milestone is already printed, so asking again must not add a fourth line.
  timing.markAfterFrame("intro interactive");
  timing.loopTurnEnded(true);

  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(" window open "), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" first frame "), std::string::npos) << "the first turn that drew";
  EXPECT_NE(lines[2].find(" intro interactive "), std::string::npos) << "after that turn's frame";
  for (const auto& l : lines) EXPECT_GT(msOf(l), 0) << l;
  // The sleep lies between the two prints. The limit is 19 rather than 20 because both times are
  // printed to one decimal.
  EXPECT_GE(msOf(lines[1]) - msOf(lines[0]), 19.0) << "real time passes between them";
}

TEST(StartupTimingTest, WithoutFramesEveryTurnCountsAsOne) {
  Capture out;
  StartupTiming timing(true, out.file.get());
  timing.markAfterFrame("intro interactive");
  // The turn drew nothing, but with false as the second argument it still releases the waiting
  // milestone.
  timing.loopTurnEnded(false, false);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" intro interactive "), std::string::npos);
}

TEST(StartupTimingTest, CountsFromTheProcessStartOnTheRealClock) {
  const auto start = std::chrono::steady_clock::now();
  const double before = StartupTiming::sinceProcessStartMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double after = StartupTiming::sinceProcessStartMs();
  const double slept = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(before, 0);
  // Compared with the time measured around the sleep, not with 30, since a sleep may overrun.
  EXPECT_NEAR(after - before, slept, 5);
  EXPECT_GT(StartupTiming::peakResidentMb(), 1);
}

TEST(StartupTimingTest, SaysNothingUnlessAskedFor) {
  Capture out;
  StartupTiming timing(false, out.file.get());
  timing.mark("window open");
  timing.markAfterFrame("intro interactive");
  timing.loopTurnEnded(true);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_FALSE(timing.enabled());
}

}  // namespace
}  // namespace tessaland
