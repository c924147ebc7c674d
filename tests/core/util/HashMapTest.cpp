/*
 * Checks a map that remembers insertion order: lookup, updates, removal, cloning, refusal of null
 * keys, and the variant keyed by cells. Putting a null value removes the key, so a removed key and
 * one that was never there look alike to get. The order of keys and values is part of the
 * contract, and the tests compare whole lists to pin it. A long run of random operations against a
 * simple model then checks that lookup and order stay in step.
 */
#include "core/util/HashMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/util/Cell.h"
#include "core/util/Random.h"

namespace tessaland {
namespace {

using Keys = std::vector<std::string>;
using Values = std::vector<int>;

TEST(HashMapTest, PutGetAndRemoveByNullValue) {
  HashMap<std::string, int> map;
  EXPECT_TRUE(map.isEmpty());
  EXPECT_EQ(map.get("missing"), std::nullopt);

  map.put("b", 2);
  map.put("a", 1);
  map.put("c", 3);
  EXPECT_EQ(map.size(), 3u);
  EXPECT_FALSE(map.isEmpty());
  EXPECT_EQ(map.get("a"), 1);
  EXPECT_TRUE(map.containsKey("c"));

  // A null value means removal, so nothing is stored under "a" and the size drops.
  map.put("a", std::nullopt);
  EXPECT_FALSE(map.containsKey("a"));
  EXPECT_EQ(map.get("a"), std::nullopt);
  EXPECT_EQ(map.size(), 2u);
  // Removing an absent key this way is no error and must not leave an empty entry behind.
  map.put("never there", std::nullopt);
  EXPECT_EQ(map.size(), 2u);
}

TEST(HashMapTest, IterationFollowsInsertionOrder) {
  HashMap<std::string, int> map;
  // The keys are neither in ascending nor descending order, so a map that sorted them would fail
  // here.
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, int>>{{"z", 26}, {"a", 1}, {"m", 13}, {"b", 2}}) {
    map.put(key, value);
  }
  EXPECT_EQ(map.keys(), (Keys{"z", "a", "m", "b"}));

  map.put("a", 100);  // an update keeps its place
  EXPECT_EQ(map.keys(), (Keys{"z", "a", "m", "b"}));
  EXPECT_EQ(map.values(), (Values{26, 100, 13, 2}));

  // The result tells whether the key was there, so a second removal gives false.
  EXPECT_TRUE(map.remove("z"));
  EXPECT_FALSE(map.remove("z"));
  map.put("z", 0);  // back in, now last
  EXPECT_EQ(map.keys(), (Keys{"a", "m", "b", "z"}));
  EXPECT_EQ(map.values(), (Values{100, 13, 2, 0}));
  // Lookups still find every entry after the others moved up.
  for (const auto& key : map.keys()) EXPECT_TRUE(map.get(key).has_value()) << key;
}

TEST(HashMapTest, GetKeyGivesTheEarliestKeyHoldingTheValue) {
  HashMap<std::string, int> map;
  map.put("late", 5);
  map.put("early", 7);
  map.put("again", 5);
  // "late" and "again" both hold 5. The one put in first wins, whatever its name says.
  EXPECT_EQ(map.getKey(5), "late");
  EXPECT_EQ(map.getKey(7), "early");
  EXPECT_EQ(map.getKey(6), std::nullopt);
  map.remove("late");
  // With the first holder gone, the next one in insertion order is found.
  EXPECT_EQ(map.getKey(5), "again");
}

TEST(HashMapTest, CloneAndClearAreIndependent) {
  HashMap<std::string, std::vector<int>> map;
  map.put("list", std::vector<int>{1, 2});
  auto copy = map.clone();
  // Replacing the list in the copy must leave the original's list alone, as the check on {1, 2}
  // shows.
  copy.put("list", std::vector<int>{9});
  copy.put("more", std::vector<int>{});
  EXPECT_EQ(map.get("list"), (std::vector<int>{1, 2}));
  EXPECT_EQ(map.size(), 1u);

  map.clear();
  EXPECT_TRUE(map.isEmpty());
  EXPECT_TRUE(map.keys().empty());
  EXPECT_EQ(copy.size(), 2u);
  // Clearing has to empty the lookup and the order together; a leftover in either would show up
  // beside "fresh".
  map.put("fresh", std::vector<int>{3});
  EXPECT_EQ(map.keys(), (Keys{"fresh"}));
}

TEST(HashMapTest, NullKeysAreRefused) {
  int target = 0;
  // Only key types that can be null, such as raw and shared pointers, can run into this rule.
  HashMap<const int*, int> byPointer;
  byPointer.put(&target, 1);
  EXPECT_EQ(byPointer.get(&target), 1);
  try {
    byPointer.put(nullptr, 2);
    FAIL() << "a null key was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "cannot put a value with undefined or null key!");
  }
  // The refused put must leave the map as it was.
  EXPECT_EQ(byPointer.size(), 1u);

  HashMap<std::shared_ptr<int>, int> byShared;
  EXPECT_THROW(byShared.put(nullptr, 1), std::invalid_argument);
  // The key is checked before the value counts, so even a put that would only remove something is
  // refused.
  EXPECT_THROW(byShared.put(nullptr, std::nullopt), std::invalid_argument);
}

// Random puts, removals and updates against a plain list of pairs, which is
// obviously right and obviously slow.
TEST(HashMapTest, AgreesWithAnOrderedListUnderRandomOperations) {
  HashMap<int, int> map;
  std::vector<std::pair<int, int>> model;
  // The fixed seed makes a failure repeatable at the same step.
  SeededRandom r(21);
  auto findIn = [&model](int key) {
    return std::find_if(model.begin(), model.end(),
                        [key](const auto& e) { return e.first == key; });
  };
  for (int step = 0; step < 5000; ++step) {
    // Just 40 possible keys over 5000 steps, so updates and removals often hit a key that is
    // present.
    const int key = static_cast<int>(r.next() * 40);
    const int value = static_cast<int>(r.next() * 1000);
    const double op = r.next();
    // Half of the steps put a value, a quarter call remove, and the last quarter remove through a
    // null value.
    if (op < 0.5) {
      map.put(key, value);
      if (auto it = findIn(key); it != model.end()) {
        // An update changes the pair in place, while a new key goes to the end, which is the order
        // the map must show.
        it->second = value;
      } else {
        model.emplace_back(key, value);
      }
    } else if (op < 0.75) {
      const bool wasThere = findIn(key) != model.end();
      ASSERT_EQ(map.remove(key), wasThere);
      if (wasThere) model.erase(findIn(key));
    } else {
      map.put(key, std::nullopt);
      if (auto it = findIn(key); it != model.end()) model.erase(it);
    }

    // The full order is compared after each step, so a failure names the first step that went
    // wrong and not a later symptom.
    std::vector<int> keys, values;
    for (const auto& [k, v] : model) {
      keys.push_back(k);
      values.push_back(v);
    }
    ASSERT_EQ(map.keys(), keys) << step;
    ASSERT_EQ(map.values(), values) << step;
    // Lookup is checked separately for the key just touched, since correct lists do not prove that
    // a key still leads to its own value.
    ASSERT_EQ(map.get(key), findIn(key) == model.end()
                                ? std::nullopt
                                : std::optional<int>(findIn(key)->second))
        << step;
  }
}

TEST(PointHashMapTest, KeyedByCell) {
  PointHashMap<std::string> map;
  map.put(Cell{0, 0}, "start");
  map.put(Cell{-1, 0}, "left");
  map.put(Cell{0, -1}, "up");
  map.put(Cell{}, "off board");
  // Cells come back in insertion order, and {-1, 0} and {0, -1} stay separate keys.
  EXPECT_EQ(map.keysAsPoints(),
            (std::vector<Cell>{{0, 0}, {-1, 0}, {0, -1}, {OFF_BOARD, OFF_BOARD}}));
  EXPECT_EQ(map.get(Cell{-1, 0}), "left");
  EXPECT_EQ(map.get(Cell{0, 1}), std::nullopt);

  // The clone is again a PointHashMap, so keysAsPoints still works on the copy.
  PointHashMap<std::string> copy = map.clone();
  copy.remove(Cell{0, 0});
  EXPECT_EQ(map.size(), 4u);
  EXPECT_EQ(copy.keysAsPoints().front(), (Cell{-1, 0}));
}

TEST(CellTest, DefaultIsOffBoardAndNearbyCellsHashApart) {
  EXPECT_EQ(Cell{}, (Cell{OFF_BOARD, OFF_BOARD}));
  EXPECT_NE((Cell{1, 2}), (Cell{2, 1}));

  std::unordered_set<std::size_t> hashes;
  for (int x = -50; x < 50; ++x) {
    for (int y = -50; y < 50; ++y) hashes.insert(std::hash<Cell>{}(Cell{x, y}));
  }
  // Stricter than std::hash demands, which allows collisions: the 10000 cells from -50 to 49 on
  // both axes must hash to 10000 different numbers.
  EXPECT_EQ(hashes.size(), 100u * 100u);
}

}  // namespace
}  // namespace tessaland
