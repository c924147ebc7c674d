#include "core/rules/PieceRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/TileCatalogue.h"
#include "core/rules/Placement.h"
#include "core/util/Random.h"
#include "tests/core/rules/BoardFixture.h"
#include "tests/core/rules/RandomBoards.h"

namespace tessaland {
namespace {

using test::below;
using test::layRandomTile;
using test::startedBoard;

using fixture::drawnTile;
using fixture::farmer;
using fixture::makeBoard;
using fixture::tractor;

constexpr int NONE = -1;

// A road claimed by a farmer of 9 at its upper end, open below (0,1):
//
//   (0,0) [32]  road end, farmer of 9
//   (0,1) [24]  road
//   (0,2)  ( )  the cell asked about
Board claimedRoad() {
  return makeBoard({{32, 0, 0, 0, farmer(Region::BOTTOM, 9)}, {24, 0, 1}});
}

struct Ask {
  const char* what;
  int pic;
  int x;
  int y;
  int rotation;
  int side;
  int quadrant;
  bool expected;
};

void expectAnswers(const Board& board, const std::vector<Ask>& asks) {
  for (const Ask& a : asks) {
    EXPECT_EQ(canPlaceMeeple(board, *drawnTile(a.pic), a.x, a.y, a.rotation, a.side, a.quadrant),
              a.expected)
        << a.what;
  }
}

TEST(CanPlaceMeepleTest, SidesAreFreeOnlyWhereTheirRegionHoldsNoPiece) {
  expectAnswers(claimedRoad(), {
      {"straight road joining the claimed road, top", 24, 0, 2, 0, Region::TOP, NONE, false},
      {"same road on the tile, bottom", 24, 0, 2, 0, Region::BOTTOM, NONE, false},
      {"road end turned to face the road", 32, 0, 2, 2, Region::TOP, NONE, false},
      {"crossroads: the road end meeting the road", 19, 0, 2, 0, Region::TOP, NONE, false},
      {"crossroads: another road end is a road of its own", 19, 0, 2, 0, Region::LEFT, NONE, true},
      {"road end beside the road, facing down", 32, 1, 1, 0, Region::BOTTOM, NONE, true},
      {"road end beside the road, turned to face up", 32, 1, 1, 2, Region::TOP, NONE, true},
      {"farmland side", 32, 1, 1, 2, Region::BOTTOM, NONE, false},
      {"farmland side of a straight road", 24, 0, 2, 0, Region::LEFT, NONE, false},
      {"no centre on a road tile", 24, 0, 2, 0, Region::CENTER, NONE, false},
      {"nothing asked", 24, 0, 2, 0, NONE, NONE, false},
  });
}

TEST(CanPlaceMeepleTest, CloisterCentreIsAlwaysItsOwnRegion) {
  // [11 with a farmer of 9 on its centre] next to the new cloister.
  const Board board = makeBoard({{11, 0, 0, 0, farmer(Region::CENTER, 9)}});
  expectAnswers(board, {
      {"centre of a cloister beside a claimed cloister", 11, 1, 0, 0, Region::CENTER, NONE, true},
      {"centre of a windmill below the claimed cloister", 12, 0, 1, 0, Region::CENTER, NONE, true},
      {"all-farmland side of the cloister", 11, 1, 0, 0, Region::LEFT, NONE, false},
  });
}

TEST(CanPlaceMeepleTest, QuadrantIsFreeOnlyWhereItsFarmHoldsNoTractor) {
  // Open edge: [11 tractor of -1] [11 new]   farmland runs across
  // Wall:      [21 tractor of -1]=[28 r3]    the caps' edge walls the farms off
  const Board open = makeBoard({{11, 0, 0, 0, tractor(Quadrant::TOP_LEFT, -1)}});
  expectAnswers(open, {
      {"farm meets the tractor over an open edge", 11, 1, 0, 0, NONE, Quadrant::BOTTOM_LEFT, false},
      {"same farm, far quadrant", 11, 1, 0, 0, NONE, Quadrant::TOP_RIGHT, false},
  });
  const Board walled = makeBoard({{21, 0, 0, 0, tractor(Quadrant::TOP_LEFT, -1)}});
  expectAnswers(walled, {
      {"behind the field cap's wall", 28, 1, 0, 3, NONE, Quadrant::TOP_LEFT, true},
  });
}

TEST(CanPlaceMeepleTest, EitherAskedPlaceBeingFreeIsEnough) {
  // The new road's side is claimed; its left-hand farm runs up round the
  // road end, where no tractor stands.
  expectAnswers(claimedRoad(), {
      {"side taken, quadrant free", 24, 0, 2, 0, Region::TOP, Quadrant::TOP_LEFT, true},
      {"side taken alone", 24, 0, 2, 0, Region::TOP, NONE, false},
      {"quadrant free alone", 24, 0, 2, 0, NONE, Quadrant::TOP_LEFT, true},
  });
}

TEST(CanPlaceMeepleTest, LeavesTheBoardAndTheDrawnTileAsTheyWere) {
  const Board board = claimedRoad();
  const std::vector<TilePtr> tilesBefore = board.tiles();
  const std::vector<Cell> openBefore = board.openCells();
  const Meeple* farmerBefore = board.at(0, 0)->meeple.get();
  const auto drawn = drawnTile(24);

  ASSERT_TRUE(canPlaceMeeple(board, *drawn, 0, 2, 0, NONE, Quadrant::TOP_LEFT));

  EXPECT_EQ(board.tiles(), tilesBefore);
  EXPECT_EQ(board.at(0, 2), nullptr);
  EXPECT_EQ(board.openCells(), openBefore);
  EXPECT_EQ(board.at(0, 0)->meeple.get(), farmerBefore);
  ASSERT_NE(farmerBefore, nullptr);
  EXPECT_EQ(farmerBefore->parentTile, board.at(0, 0));
  EXPECT_FALSE(drawn->positioned());
  EXPECT_EQ(drawn->rotation, 0);
  EXPECT_EQ(drawn->meeple, nullptr);
}

// The literal reading: lay a copy of the drawn tile, turned, on a copy of the
// board, and ask which of its places are free there; nothing for a taken
// cell. A request is valid when a place it asks for is free.
std::optional<FreePlaces> laidAndAsked(const Board& board, const Tile& drawn, int x, int y, int rotation) {
  TilePtr copy = drawn.clone();
  copy->rotate(rotation, false);
  copy->position(x, y);
  Board trial = board;
  if (trial.at(x, y) != nullptr) return std::nullopt;
  trial.add(copy);
  return freePlacesOf(trial, copy.get());
}
bool valid(const std::optional<FreePlaces>& free, int side, int quadrant) {
  if (!free || side > 4 || quadrant > 3) return false;
  return (side > -1 && free->sides[static_cast<std::size_t>(side)]) ||
         (quadrant > -1 && free->quadrants[static_cast<std::size_t>(quadrant)]);
}

// Random boards with random pieces on them; every kind, already turned or
// not, asked about every side and quadrant in every turn on every open
// cell, where it may not even fit, and on a cell that touches nothing.
TEST(CanPlaceMeepleTest, AnswersAsLayingTheTileOnACopyWould) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SeededRandom rng(seed);
    Board board = startedBoard(rng);
    for (int id = 2; id <= 50; ++id) {
      const TilePtr tile = layRandomTile(rng, board, id);
      if (!tile) continue;
      if (below(rng, 3) == 0) {
        tile->setModelMeeple(below(rng, 5), -1, 9 + below(rng, 2));
      } else if (below(rng, 3) == 0) {
        tile->setModelMeeple(-1, below(rng, 4), 9 + below(rng, 2));
      }
      if (id % 15 != 10) continue;
      std::vector<Cell> cells = board.openCells();
      cells.push_back(Cell{100, 100});
      cells.push_back(board.tileAt(0)->indexes);
      for (int pic = 1; pic <= TILE_KINDS; ++pic) {
        const auto drawn = drawnTile(pic, below(rng, 4));
        for (const Cell& c : cells) {
          for (int r = 0; r < 4; ++r) {
            const std::optional<FreePlaces> free = laidAndAsked(board, *drawn, c.x, c.y, r);
            const std::string where = "seed " + std::to_string(seed) + " tile " + std::to_string(id) + " pic " +
                                      std::to_string(pic) + " at " + std::to_string(c.x) + "," +
                                      std::to_string(c.y) + " turn " + std::to_string(r);
            for (const auto& [side, q] : std::vector<std::pair<int, int>>{
                     {0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {-1, 3},
                     {-1, -1}, {1, 2}, {5, -1}, {-1, 4}}) {
              ASSERT_EQ(canPlaceMeeple(board, *drawn, c.x, c.y, r, side, q), valid(free, side, q))
                  << where << " side " << side << " quadrant " << q;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessaland
