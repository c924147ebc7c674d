#include "core/model/Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "tests/core/model/ModelPrinters.h"

namespace tessaland {
namespace {

TilePtr tileAt(int x, int y, int id = 1) {
  auto t = Tile::fromPic(1 + id % 35, id);
  t->position(x, y);
  return t;
}

// The open cells as the rules define them: a walk over the tiles in board
// order, each looking above, left, right and below, keeping empty cells not
// yet listed. Linear scans on purpose.
std::vector<Cell> walkOpenCells(const std::vector<TilePtr>& tiles) {
  std::vector<Cell> open;
  for (const auto& t : tiles) {
    const Cell c = t->indexes;
    for (Cell n : {upPos(c), leftPos(c), rightPos(c), downPos(c)}) {
      if (getTileAt(tiles, n.x, n.y) != nullptr) continue;
      if (std::find(open.begin(), open.end(), n) == open.end()) open.push_back(n);
    }
  }
  return open;
}

TEST(BoardTest, AddLookUpAndTakeBack) {
  Board board;
  EXPECT_TRUE(board.empty());
  EXPECT_EQ(board.at(0, 0), nullptr);
  EXPECT_TRUE(board.openCells().empty());

  auto start = tileAt(0, 0, 1);
  auto second = tileAt(1, 0, 2);
  board.add(start);
  board.add(second);
  EXPECT_EQ(board.size(), 2u);
  EXPECT_EQ(board.at(0, 0), start.get());
  EXPECT_EQ(board.at(Cell{1, 0}), second.get());
  EXPECT_TRUE(board.occupied({1, 0}));
  EXPECT_FALSE(board.occupied({0, 1}));
  EXPECT_EQ(board.openCells(),
            (std::vector<Cell>{{0, -1}, {-1, 0}, {0, 1}, {1, -1}, {2, 0}, {1, 1}}));

  board.removeLast();
  EXPECT_EQ(board.size(), 1u);
  EXPECT_EQ(board.at(1, 0), nullptr);
  EXPECT_EQ(board.openCells(), (std::vector<Cell>{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}));
  board.removeLast();
  board.removeLast();  // an empty board stays empty
  EXPECT_TRUE(board.empty());
  EXPECT_TRUE(board.openCells().empty());
}

TEST(BoardTest, RefusesUnplacedAndDoubledTiles) {
  Board board;
  board.add(tileAt(0, 0, 1));
  EXPECT_THROW(board.add(tileAt(0, 0, 2)), std::invalid_argument);
  EXPECT_THROW(board.add(Tile::fromPic(3, 3)), std::invalid_argument);
  EXPECT_THROW(board.add(tileAt(-999, 4, 4)), std::invalid_argument);
  EXPECT_THROW(board.add(nullptr), std::invalid_argument);
  EXPECT_EQ(board.size(), 1u);
  EXPECT_EQ(board.openCells(), walkOpenCells(board.tiles()));

  EXPECT_THROW(Board({tileAt(0, 0, 1), tileAt(2, 2, 2), tileAt(0, 0, 3)}), std::invalid_argument);
}

// Random growth from the open cells (so boards have holes, long arms and
// cells reached from several sides), with trial placements taken back, and
// the incremental list compared with the walk after every step.
TEST(BoardTest, OpenCellsFollowTheWalkOnRandomBoards) {
  std::mt19937 rng(20240611);
  for (int game = 0; game < 40; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    Board board;
    std::vector<TilePtr> reference;
    int nextId = 1;
    auto place = [&](Cell c) {
      auto t = tileAt(c.x, c.y, nextId++);
      board.add(t);
      reference.push_back(t);
    };
    place({0, 0});
    for (int step = 0; step < 90; ++step) {
      const auto expected = walkOpenCells(reference);
      ASSERT_EQ(board.openCells(), expected) << "step " << step;
      for (const auto& t : reference) ASSERT_EQ(board.at(t->indexes), t.get());
      for (Cell c : expected) ASSERT_EQ(board.at(c), nullptr);

      const unsigned roll = rng() % 10;
      if (roll < 2 && reference.size() > 1) {
        board.removeLast();
        reference.pop_back();
      } else if (roll == 2 && reference.size() > 1) {
        // A trial placement: put a tile down, look, take it back, then carry on.
        place(expected[rng() % expected.size()]);
        ASSERT_EQ(board.openCells(), walkOpenCells(reference));
        board.removeLast();
        reference.pop_back();
        place(expected[rng() % expected.size()]);
      } else {
        place(expected[rng() % expected.size()]);
      }
    }
    ASSERT_EQ(board.tiles(), reference);
  }
}

TEST(BoardTest, CopiesAreIndependent) {
  Board original({tileAt(0, 0, 1), tileAt(0, 1, 2)});
  Board copy = original;
  copy.add(tileAt(5, 5, 3));
  copy.removeLast();
  copy.removeLast();
  copy.add(tileAt(-1, 0, 4));

  EXPECT_EQ(original.size(), 2u);
  EXPECT_NE(original.at(0, 1), nullptr);
  EXPECT_EQ(original.at(-1, 0), nullptr);
  EXPECT_EQ(original.openCells(), walkOpenCells(original.tiles()));
  EXPECT_EQ(copy.at(0, 1), nullptr);
  EXPECT_NE(copy.at(-1, 0), nullptr);
  EXPECT_EQ(copy.openCells(), walkOpenCells(copy.tiles()));

  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.at(0, 0), nullptr);
  EXPECT_TRUE(copy.openCells().empty());
  EXPECT_EQ(original.size(), 2u);
}

}  // namespace
}  // namespace tessaland
