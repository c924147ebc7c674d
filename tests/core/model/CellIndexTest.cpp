#include "core/model/CellIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/core/model/ModelPrinters.h"

namespace tessaland {
namespace {

void expectSame(const CellIndex& index, const std::unordered_map<Cell, std::int32_t>& want,
                const std::vector<Cell>& probes) {
  ASSERT_EQ(index.size(), want.size());
  for (Cell c : probes) {
    const auto it = want.find(c);
    ASSERT_EQ(index.find(c), it == want.end() ? -1 : it->second) << c.x << "," << c.y;
  }
}

// Random put / overwrite / erase sequences against std::unordered_map, on key
// sets dense enough to build long probe runs and through several growths.
TEST(CellIndexTest, AgreesWithAStandardMap) {
  struct KeySpace {
    const char* name;
    std::vector<Cell> cells;
  };
  std::vector<KeySpace> spaces;
  {
    KeySpace around{"around the start", {}};
    for (int x = -6; x <= 6; ++x) {
      for (int y = -6; y <= 6; ++y) around.cells.push_back({x, y});
    }
    spaces.push_back(around);
    KeySpace extremes{"extreme coordinates", {}};
    for (int x : {INT_MIN, INT_MIN + 1, -1000, -999, -2, -1, 0, 1, 998, INT_MAX - 1, INT_MAX}) {
      for (int y : {INT_MIN, -999, -1, 0, 1, INT_MAX}) extremes.cells.push_back({x, y});
    }
    spaces.push_back(extremes);
    KeySpace line{"one long row", {}};
    for (int x = -100; x < 100; ++x) line.cells.push_back({x, -1});
    spaces.push_back(line);
  }

  std::mt19937 rng(77);
  for (const auto& space : spaces) {
    SCOPED_TRACE(space.name);
    for (int run = 0; run < 20; ++run) {
      CellIndex index;
      std::unordered_map<Cell, std::int32_t> want;
      // Runs alternate between growing towards the whole space and hovering.
      const unsigned eraseShare = run % 2 == 0 ? 3 : 5;
      for (int op = 0; op < 600; ++op) {
        const Cell c = space.cells[rng() % space.cells.size()];
        if (rng() % 10 < eraseShare) {
          index.erase(c);
          want.erase(c);
        } else {
          const auto v = static_cast<std::int32_t>(rng() % 1000);
          index.put(c, v);
          want[c] = v;
        }
        if (op % 25 == 0) expectSame(index, want, space.cells);
      }
      expectSame(index, want, space.cells);

      // A copy goes its own way.
      CellIndex copy = index;
      const auto before = want;
      for (Cell c : space.cells) copy.erase(c);
      EXPECT_EQ(copy.size(), 0u);
      expectSame(index, before, space.cells);
    }
  }
}

// The index mixes its keys as below today. Keys that share a home slot near
// the end of the 64-slot table make probe runs that wrap around, which is
// where deletion by moving entries back is easiest to get wrong. Should the
// mixing change, this still checks correctness, only less sharply.
std::size_t homeSlot(Cell c, std::size_t slots) {
  std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
                      static_cast<std::uint32_t>(c.y);
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdULL;
  key ^= key >> 33;
  return static_cast<std::size_t>(key) & (slots - 1);
}

TEST(CellIndexTest, WrappingProbeRunsSurviveErasure) {
  std::vector<Cell> keys;
  for (int x = -300; x < 300 && keys.size() < 24; ++x) {
    for (int y = -300; y < 300 && keys.size() < 24; ++y) {
      const std::size_t home = homeSlot({x, y}, 64);
      if (home == 63 || home == 62 || home == 0) keys.push_back({x, y});
    }
  }
  ASSERT_EQ(keys.size(), 24u);

  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    CellIndex index;
    std::unordered_map<Cell, std::int32_t> want;
    std::vector<Cell> order = keys;
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t i = 0; i < order.size(); ++i) {
      index.put(order[i], static_cast<std::int32_t>(i));
      want[order[i]] = static_cast<std::int32_t>(i);
    }
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t i = 0; i < order.size(); ++i) {
      index.erase(order[i]);
      want.erase(order[i]);
      expectSame(index, want, keys);
      if (i % 3 == 0) {  // put one back now and then to refill the holes
        index.put(order[i], 500);
        want[order[i]] = 500;
        expectSame(index, want, keys);
        index.erase(order[i]);
        want.erase(order[i]);
      }
    }
  }
}

TEST(CellIndexTest, EveryCellIsAKey) {
  // Each 64-bit key comes from some cell, so no key value can stand for "empty".
  for (Cell c : {Cell{-1, -1}, Cell{0, 0}, Cell{INT_MAX, INT_MAX}, Cell{-1, 0}, Cell{0, -1}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    CellIndex index;
    index.put(c, 7);
    EXPECT_EQ(index.find(c), 7);
    for (int i = 0; i < 100; ++i) index.put({i, 1000}, i);  // grows several times
    EXPECT_EQ(index.find(c), 7);
    EXPECT_EQ(index.size(), 101u);
    index.erase(c);
    EXPECT_EQ(index.find(c), -1);
    EXPECT_EQ(index.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(index.find({i, 1000}), i);
  }
  CellIndex index;
  index.erase({-1, -1});  // erasing what is not there changes nothing
  EXPECT_EQ(index.size(), 0u);
  index.clear();
  EXPECT_EQ(index.find({-1, -1}), -1);
}

}  // namespace
}  // namespace tessaland
