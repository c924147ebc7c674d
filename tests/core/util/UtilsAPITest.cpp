/*
 * Checks the in-memory trace log and the literal text replacement. traceText stamps a line with
 * local time, appends it to one process-wide log kept under a byte cap, and hands it to a console
 * function unless told not to. The stamp depends on clock and time zone, so tests that compare it
 * fix both through the fixture, which undoes such changes afterwards. The replacement test is a
 * plain table without shared state.
 */
#include "core/util/UtilsAPI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaland {
namespace {

using namespace std::chrono;

constexpr const char* END = UtilsAPI::LINE_END;

// Restores the process's time zone, the log, the clock and the console.
class TraceLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    if (const char* tz = std::getenv("TZ")) savedTz = tz;
    UtilsAPI::clearTraces();
  }

  void TearDown() override {
    if (savedTz) {
      setenv("TZ", savedTz->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Has to follow the change to TZ, since it makes the C library read the variable again.
    tzset();
    UtilsAPI::setClock(nullptr);
    UtilsAPI::setConsole(nullptr);
    UtilsAPI::clearTraces();
  }

  // POSIX zone strings need no zone database: "XYZ-1" is one hour east.
  static void useZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

  static void fixClock(system_clock::time_point t) {
    UtilsAPI::setClock([t] { return t; });
  }

  // Splits the log at its line ends and leaves the markers out. Text after the last marker is not
  // returned, so an unfinished line would be missing from the result.
  static std::vector<std::string> lines(const std::string& log) {
    std::vector<std::string> out;
    const std::string end = END;
    // The next search starts behind the marker just found, so the same one is not found twice.
    for (std::size_t from = 0, at; (at = log.find(end, from)) != std::string::npos;
         from = at + end.size()) {
      out.push_back(log.substr(from, at - from));
    }
    return out;
  }

  std::optional<std::string> savedTz;
};

TEST_F(TraceLogTest, LineCarriesLocalStampAndLineEnd) {
  struct Case {
    const char* tz;
    sys_seconds utc;
    const char* stamp;
  };
  // The sign in a POSIX zone is the reverse of the one printed: "ABC+5:30" lies west and shows as
  // GMT-0530. There 02:00 UTC on January 1, 2000 is still 20:30 on December 31, 1999, so weekday,
  // month and year must all follow local time. The first row shows that the day has no leading
  // zero.
  const Case cases[] = {
      {"XYZ-1", sys_days{2026y / December / 2} + 23h + 39min + 59s,
       "Thu Dec 3 00:39:59 GMT+0100 2026"},
      {"UTC0", sys_days{2024y / February / 29} + 7h + 5min + 3s,
       "Thu Feb 29 07:05:03 GMT+0000 2024"},
      {"ABC+5:30", sys_days{2000y / January / 1} + 2h,
       "Fri Dec 31 20:30:00 GMT-0530 1999"},
      {"DEF-12:45", sys_days{2025y / June / 15} + 12h,
       "Mon Jun 16 00:45:00 GMT+1245 2025"},
  };
  for (const auto& c : cases) {
    useZone(c.tz);
    fixClock(c.utc);
    // The check below compares the whole log, so the previous case's line has to go.
    UtilsAPI::clearTraces();
    UtilsAPI::traceText("connected");
    EXPECT_EQ(UtilsAPI::traces(), std::string("[NOW ") + c.stamp + "]connected" + END) << c.tz;
  }
}

TEST_F(TraceLogTest, LinesAppendOldestFirst) {
  useZone("UTC0");
  fixClock(sys_days{2026y / March / 1} + 12h);
  UtilsAPI::traceText("one");
  UtilsAPI::traceText("two", false);
  EXPECT_EQ(lines(UtilsAPI::traces()),
            (std::vector<std::string>{"[NOW Sun Mar 1 12:00:00 GMT+0000 2026]one",
                                      "[NOW Sun Mar 1 12:00:00 GMT+0000 2026]two"}));
}

TEST_F(TraceLogTest, ConsoleGetsTheLineWithoutItsEndOnlyWhenAsked) {
  useZone("UTC0");
  fixClock(sys_days{2026y / March / 1});
  std::vector<std::string> console;
  UtilsAPI::setConsole([&console](const std::string& line) { console.push_back(line); });

  UtilsAPI::traceText("shown");
  UtilsAPI::traceText("quiet", false);
  // The console line has no end marker, and the quiet line is missing here but still in the log.
  EXPECT_EQ(console, (std::vector<std::string>{"[NOW Sun Mar 1 00:00:00 GMT+0000 2026]shown"}));
  EXPECT_EQ(lines(UtilsAPI::traces()).size(), 2u);
}

TEST_F(TraceLogTest, FailingConsoleIsSwallowedAndTheLineKept) {
  UtilsAPI::setConsole([](const std::string&) { throw std::runtime_error("no console"); });
  // A broken console must not stop the code that only wanted to log something.
  EXPECT_NO_THROW(UtilsAPI::traceText("still logged"));
  // Spelled out here instead of using END, so a change to the marker itself is noticed.
  EXPECT_NE(UtilsAPI::traces().find("]still logged<br />\n"), std::string::npos);
}

TEST_F(TraceLogTest, CapDropsOldestWholeLinesAndKeepsTheNewest) {
  fixClock(sys_days{2026y / March / 1});
  // With this padding the loop writes more than four million bytes, meant to pass the cap many
  // times over.
  const std::string padding(200, 'x');
  int written = 0;
  for (; written < 20000; ++written) {
    UtilsAPI::traceText("line " + std::to_string(written) + " " + padding, false);
    // Checked after each line, so the log may not exceed the cap even briefly between calls.
    ASSERT_LE(UtilsAPI::traces().size(), UtilsAPI::TRACE_CAP_BYTES);
  }

  const auto kept = lines(UtilsAPI::traces());
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(UtilsAPI::traces().rfind("[NOW ", 0), 0u);  // starts on a whole line
  // The kept lines are the newest ones, contiguous, ending with the last.
  const int first = written - static_cast<int>(kept.size());
  // Proves that lines were really dropped; otherwise the checks below would say nothing about
  // trimming.
  EXPECT_GT(first, 0);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::string needle = "]line " + std::to_string(first + static_cast<int>(i)) + " ";
    ASSERT_NE(kept[i].find(needle), std::string::npos) << i;
  }
  // Dropping leaves room, but never most of the log.
  EXPECT_GT(UtilsAPI::traces().size(), UtilsAPI::TRACE_CAP_BYTES / 2);
}

TEST_F(TraceLogTest, OversizedLineIsCutToTheCapOnACharacterBoundary) {
  UtilsAPI::traceText("before");
  std::string huge;
  while (huge.size() < UtilsAPI::TRACE_CAP_BYTES + 10) huge += "\xC3\xA9";  // "é"
  // Alone longer than the cap, so "before" has to go and the line itself must be cut. Each "é"
  // takes two bytes, so the cut can fall inside one and must then move back.
  UtilsAPI::traceText(huge);

  const std::string& log = UtilsAPI::traces();
  EXPECT_LE(log.size(), UtilsAPI::TRACE_CAP_BYTES);
  EXPECT_EQ(log.rfind("[NOW ", 0), 0u);
  EXPECT_EQ(log.find("before"), std::string::npos);
  // The substr positions below are unsigned subtractions and would wrap around on a log that is
  // too short.
  ASSERT_GE(log.size(), std::string(END).size() + 1);
  EXPECT_EQ(log.substr(log.size() - std::string(END).size()), END);
  // The last character before the line end is a complete "é".
  EXPECT_EQ(log.substr(log.size() - std::string(END).size() - 2, 2), "\xC3\xA9");

  UtilsAPI::traceText("after");
  // The cut line already fills the log, so making room for "after" drops it whole.
  EXPECT_EQ(lines(UtilsAPI::traces()).size(), 1u);
  EXPECT_NE(UtilsAPI::traces().find("]after"), std::string::npos);
}

TEST(UtilsAPIReplaceTest, ReplacesEveryLiteralOccurrence) {
  struct Case {
    const char* input;
    const char* find;
    const char* replacement;
    const char* expected;
  };
  // An empty search text leaves the input as it is. Matching runs from left to right: in "aaa" the
  // first two letters become "b" and the one left over stays, giving "ba".
  const Case cases[] = {
      {"2.4.1", ".", "", "241"},
      {"2.4.1", "-", "", "2.4.1"},
      {"2.4.1", "", "x", "2.4.1"},
      {"", "a", "b", ""},
      {"a.*b", ".*", "?", "a?b"},    // no patterns
      {"aa", "a", "aa", "aaaa"},     // replacement is not searched again
      {"aaa", "aa", "b", "ba"},      // occurrences do not overlap
      {"abcabc", "abc", "", ""},
      {"x", "xyz", "q", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UtilsAPI::replace(c.input, c.find, c.replacement), c.expected)
        << c.input << " / " << c.find;
  }
}

}  // namespace
}  // namespace tessaland
