/*
 * Checks general helpers: bounded random numbers, drawing from a list, list comparisons, an e-mail
 * test, a clock label, distance and JSON copying. Most of the tests run a table of cases through
 * one helper. Randomness enters through the Random interface, so a test either scripts the draws
 * to follow one result by hand or uses a seeded generator for wide but repeatable coverage. The
 * time stamp test changes process-wide state, the TZ variable and the clock, and puts both back at
 * its end.
 */
#include "core/util/CUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/util/Cell.h"
#include "core/util/Random.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {
namespace {

// Hands out the given values in turn, so a draw can be followed step by step.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
  // at() throws once the script runs out, so a helper that draws more often than expected fails
  // instead of reading past the end.
  double next() override { return values_.at(at_++); }

 private:
  std::vector<double> values_;
  std::size_t at_ = 0;
};

// The largest double below 1, the highest draw a generator on [0, 1) can give.
constexpr double ALMOST_ONE = 1.0 - 0x1.0p-53;

TEST(CUtilsRandRangeTest, MapsTheUnitIntervalOntoBothEnds) {
  struct Case {
    double draw;
    int min;
    int max;
    int expected;
  };
  // Both ends are included, so 1 to 6 is six values: a draw of 0.5 moves 3 up from 1 and gives 4.
  // The INT_MIN to INT_MAX rows need care because that range holds 2^32 values, a width that does
  // not fit in an int.
  const Case cases[] = {
      {0.0, 1, 6, 1},
      {ALMOST_ONE, 1, 6, 6},
      {0.5, 1, 6, 4},
      {0.49, 0, 1, 0},
      {0.5, 0, 1, 1},
      {0.3, 7, 7, 7},
      {ALMOST_ONE, 7, 7, 7},
      {0.0, -5, -2, -5},
      {ALMOST_ONE, -5, -2, -2},
      {0.0, INT_MIN, INT_MAX, INT_MIN},
      {ALMOST_ONE, INT_MIN, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    ScriptedRandom r({c.draw});
    EXPECT_EQ(CUtils::randRange(r, c.min, c.max), c.expected)
        << c.draw << " in [" << c.min << ", " << c.max << "]";
  }
}

TEST(CUtilsRandRangeTest, SeededDrawsCoverExactlyTheRange) {
  SeededRandom r(11);
  std::set<int> seen;
  // Eleven values in 10000 draws leave practically no chance of missing one, and the fixed seed
  // makes the outcome the same on each run.
  for (int i = 0; i < 10000; ++i) seen.insert(CUtils::randRange(r, 2, 12));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(CUtilsDrawTest, EachStepPicksAmongTheEntriesLeftInOrder) {
  // 4 left: 0.5 -> index 2 ("c"); 3 left: 0.0 -> "a"; 2 left: 0.9 -> index 1 ("d").
  std::vector<std::string> list{"a", "b", "c", "d"};
  ScriptedRandom r({0.5, 0.0, 0.9});
  EXPECT_EQ(CUtils::getNRandomObjectsFromArray(r, list, 3),
            (std::vector<std::string>{"c", "a", "d"}));
  // Without the fourth argument the source list stays as it was.
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));

  ScriptedRandom again({0.5, 0.0, 0.9});
  // With true as the fourth argument the drawn entries leave the list, and the same draws still
  // pick the same entries.
  EXPECT_EQ(CUtils::getNRandomObjectsFromArray(again, list, 3, true),
            (std::vector<std::string>{"c", "a", "d"}));
  EXPECT_EQ(list, (std::vector<std::string>{"b"}));
}

TEST(CUtilsDrawTest, CountIsClampedToTheList) {
  struct Case {
    int n;
    std::size_t drawn;
  };
  // A negative count draws nothing, and 99 from five entries draws just the five.
  const Case cases[] = {{-3, 0}, {0, 0}, {2, 2}, {5, 5}, {99, 5}};
  for (const auto& c : cases) {
    std::vector<int> list{1, 2, 3, 4, 5};
    SeededRandom r(5);
    const auto drawn = CUtils::getNRandomObjectsFromArray(r, list, c.n, true);
    EXPECT_EQ(drawn.size(), c.drawn) << c.n;
    // Drawn and remaining entries must add up to the original five, so none is lost or duplicated
    // between the two lists.
    EXPECT_EQ(list.size(), 5 - c.drawn) << c.n;
  }
  std::vector<int> empty;
  SeededRandom r(5);
  EXPECT_TRUE(CUtils::getNRandomObjectsFromArray(r, empty, 3).empty());
}

TEST(CUtilsDrawTest, ShuffleOfTheWholeBagIsAPermutationFixedBySeed) {
  std::vector<int> bag;
  for (int i = 0; i < 82; ++i) bag.push_back(i);
  // Two generators from one seed, since a single one would have moved on after the first shuffle.
  SeededRandom r1(2024), r2(2024);
  const auto first = CUtils::getNRandomObjectsFromArray(r1, bag, 82);
  const auto second = CUtils::getNRandomObjectsFromArray(r2, bag, 82);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, bag);
  auto sorted = first;
  std::sort(sorted.begin(), sorted.end());
  // The bag was built in ascending order, so sorting the shuffle must give it back exactly. That
  // rules out both lost and repeated entries.
  EXPECT_EQ(sorted, bag);
}

TEST(CUtilsListTest, ContainsAndContainsAll) {
  const std::vector<int> list{3, 1, 4, 1, 5};
  EXPECT_TRUE(CUtils::arrayContains(list, 4));
  EXPECT_FALSE(CUtils::arrayContains(list, 2));
  EXPECT_FALSE(CUtils::arrayContains(std::vector<int>{}, 0));
  EXPECT_TRUE(CUtils::arrayContains(std::vector<std::string>{"red", "blue"}, "blue"));

  struct Case {
    std::vector<int> list;
    std::vector<int> entries;
    bool expected;
  };
  // Order and repeats among the entries do not matter: {4, 3, 3} passes although the list has a
  // single 3. An empty entry list gives false, unlike the usual "all of nothing" rule, and callers
  // depend on that.
  const Case cases[] = {
      {{3, 1, 4}, {4, 3}, true},
      {{3, 1, 4}, {4, 3, 3}, true},
      {{3, 1, 4}, {4, 2}, false},
      {{3, 1, 4}, {}, false},  // a feature without pieces is never "already scored"
      {{}, {}, false},
      {{}, {1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CUtils::arrayContainsAll(c.list, c.entries), c.expected)
        << ::testing::PrintToString(c.list) << " " << ::testing::PrintToString(c.entries);
  }
}

TEST(CUtilsListTest, AddAllAppendsInOrderEvenOntoItself) {
  std::vector<int> list{1, 2};
  CUtils::arrayAddAll(list, std::vector<int>{3, 4});
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
  // The list being read is also the one that grows. Iterators taken beforehand can dangle when it
  // reallocates, and a loop up to the live size would never end.
  CUtils::arrayAddAll(list, list);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST(CUtilsListTest, ContainsPointOnAnythingWithXAndY) {
  const std::vector<Cell> cells{{0, 0}, {1, -1}, {}};
  EXPECT_TRUE(CUtils::arrayContainsPoint(cells, 1, -1));
  EXPECT_FALSE(CUtils::arrayContainsPoint(cells, -1, 1));
  // The third cell was default-made, and its coordinates are OFF_BOARD, which match like any other
  // numbers.
  EXPECT_TRUE(CUtils::arrayContainsPoint(cells, OFF_BOARD, OFF_BOARD));

  // A local type with double coordinates shows that the helper needs only x and y, and that 2.5 is
  // not cut down to an integer.
  struct Spot {
    double x;
    double y;
  };
  const std::vector<Spot> spots{{2.5, 3.0}};
  EXPECT_TRUE(CUtils::arrayContainsPoint(spots, 2.5, 3));
  EXPECT_FALSE(CUtils::arrayContainsPoint(spots, 3, 2.5));
}

TEST(CUtilsListTest, CompareNeedsSameEntriesInSameOrder) {
  using V = std::vector<int>;
  struct Case {
    V a;
    V b;
    bool expected;
  };
  // The rotated list has the same entries and still differs. The last two rows put the shorter
  // list on either side, so a check bounded by one list's length would be caught.
  const Case cases[] = {
      {{0, 1, 2, 3}, {0, 1, 2, 3}, true},
      {{}, {}, true},
      {{0, 1, 2, 3}, {1, 2, 3, 0}, false},
      {{0, 1, 2}, {0, 1, 2, 3}, false},
      {{0, 1, 2, 3}, {0, 1, 2}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CUtils::arrayCompare(c.a, c.b), c.expected);
}

TEST(CUtilsEmailTest, Table) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"john.doe@example.com", true},
      {"a_b-c.d@mail-server.co.uk", true},
      {"x@y.io", true},
      {"123@456.museum", true},  // {2,4} with an open end: "muse" suffices
      {"contact me at john@example.com please", true},
      {"<john@example.com>", true},
      {"John@example.com", true},  // "ohn@example.com" is inside it
      {"JOHN@example.com", false},
      {"john@Example.com", false},
      {"john@example.COM", false},
      {"", false},
      {"john", false},
      {"@example.com", false},
      {"john@", false},
      {"john@.com", false},  // the domain needs a character before its dot
      {"john@example", false},
      {"john@example.c", false},
      {"john@example.c0m", false},
      {"john@exa mple.com", false},
      {"john@@example.com", false},
      {"jo hn@example.com", true},
      {"john@ex@ample.com", true},  // "ex@ample.com"
      {"j\xC3\xA9@example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CUtils::isValidEmail(c.text), c.valid) << c.text;
}

TEST(CUtilsEmailTest, AgreesWithTheRegularExpressionOnRandomText) {
  // States the accepted form as a pattern; the hand-written check must agree with searching for
  // it.
  const std::regex reference("[a-z0-9._-]+@[a-z0-9.-]+\\.[a-z]{2,4}");
  // Few characters, so that "@", dots and letters often meet in an order that is nearly or fully
  // an address. Capital A and the space are the ones the pattern rejects.
  const std::string alphabet = "ab0.@-_A ";
  SeededRandom r(17);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int length = CUtils::randRange(r, 0, 12);
    for (int k = 0; k < length; ++k) {
      // randRange includes its upper end, so the last index is the size minus 1.
      text += alphabet[static_cast<std::size_t>(
          CUtils::randRange(r, 0, static_cast<int>(alphabet.size()) - 1))];
    }
    ASSERT_EQ(CUtils::isValidEmail(text), std::regex_search(text, reference)) << text;
  }
}

TEST(CUtilsEmailTest, HostileInputIsLinear) {
  // Each text is about a million characters and keeps looking like the start of an address without
  // completing one. Trying again from each position and rescanning the rest would take on the
  // order of 10^12 steps. In the last text a digit follows the single letter after each dot, so no
  // ending reaches two letters.
  const std::vector<std::string> hostile{
      std::string(1 << 20, 'a'),
      [] {
        std::string s;
        while (s.size() < (1 << 20)) s += "a@";
        return s;
      }(),
      "a@" + std::string(1 << 20, '.') + "a",
      "a@" + [] {
        std::string s;
        while (s.size() < (1 << 20)) s += "x.y1";
        return s;
      }(),
  };
  const auto start = std::chrono::steady_clock::now();
  for (const auto& text : hostile) EXPECT_FALSE(CUtils::isValidEmail(text));
  // One limit covers the four texts together, wide enough for a slow machine but far below
  // quadratic time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(CUtilsTimeStampTest, HoursAndMinutesWithLeadingZeros) {
  // Copied into a string, because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  std::optional<std::string> savedTz;
  if (const char* tz = std::getenv("TZ")) savedTz = tz;
  // POSIX zone strings count westward, so "XYZ-2" is two hours east of UTC.
  setenv("TZ", "XYZ-2", 1);
  tzset();

  using namespace std::chrono;
  struct Case {
    sys_seconds utc;
    const char* expected;
  };
  // Local time is two hours ahead: 22:05:59 UTC becomes 00:05 on the next day, with the seconds
  // dropped and not rounded up.
  const Case cases[] = {
      {sys_days{2026y / May / 1} + 22h + 5min + 59s, "00:05"},
      {sys_days{2026y / May / 1} + 7h + 9min, "09:09"},
      {sys_days{2026y / May / 1} + 21h + 59min, "23:59"},
      {sys_days{2026y / May / 1} + 10h + 30min, "12:30"},
  };
  for (const auto& c : cases) {
    UtilsAPI::setClock([t = c.utc] { return t; });
    EXPECT_EQ(CUtils::getTimeStampString(), c.expected);
  }

  // Clock and zone belong to the whole process, so later tests would see them if they stayed
  // changed.
  UtilsAPI::setClock(nullptr);
  if (savedTz) {
    setenv("TZ", savedTz->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(CUtilsTest, DistanceAndClone) {
  // The differences are 3 and 4, so the distance is 5.
  EXPECT_DOUBLE_EQ(CUtils::distance(Cell{1, 2}, Cell{4, -2}), 5.0);
  EXPECT_DOUBLE_EQ(CUtils::distance(Cell{}, Cell{}), 0.0);

  nlohmann::json record{{"name", "place_tile_request"},
                        {"data", {{"indexes", {{"x", 1}, {"y", 2}}}, {"list", {1, 2}}}}};
  nlohmann::json copy = CUtils::clone(record);
  // The changes go into a nested object and a nested list, because a copy that shared its inner
  // parts would pass a check on the top level alone.
  copy["data"]["indexes"]["x"] = 9;
  copy["data"]["list"].push_back(3);
  EXPECT_EQ(record["data"]["indexes"]["x"], 1);
  EXPECT_EQ(record["data"]["list"].size(), 2u);
}

}  // namespace
}  // namespace tessaland
