#include "bench/BenchBoards.h"

#include <stdexcept>
#include <string>

#include "core/model/Region.h"
#include "core/model/TileCatalogue.h"
#include "core/rules/Placement.h"

namespace tessaland::bench {

namespace {
constexpr std::uint64_t LATE_GAME_SEED = 20240611;
constexpr std::uint64_t FULL_GAME_SEED = 7;
}  // namespace

const RandomGame& lateGame() {
  static const std::unique_ptr<RandomGame> game = [] {
    auto g = std::make_unique<RandomGame>(LATE_GAME_SEED, RandomGameOptions{4, PiecePolicy::UNIFORM});
    g->playUntilBoardSize(LATE_BOARD_TILES);
    return g;
  }();
  return *game;
}

const RandomGame& fullGame() {
  static const std::unique_ptr<RandomGame> game = [] {
    auto g = std::make_unique<RandomGame>(FULL_GAME_SEED, RandomGameOptions{5, PiecePolicy::EAGER});
    g->playToEnd();
    return g;
  }();
  return *game;
}

const std::vector<TilePtr>& oneOfEachKind() {
  static const std::vector<TilePtr> kinds = [] {
    std::vector<TilePtr> v;
    for (int pic = 1; pic <= TILE_KINDS; ++pic) v.push_back(Tile::fromPic(pic, pic));
    return v;
  }();
  return kinds;
}

// The layout, in placement order, around the free cell (1, 1):
//
//        x=-1      x=0        x=1       x=2
//  y=-1  road +    road -     road end
//  y=0   road |    cloister   road end  field cap
//  y=1   road |    cloister   (1,1)     field cap
//  y=2   road end  field cap  road end
//
// Every tile is checked against its neighbours as the game server would.
ClosingBoard::ClosingBoard() {
  struct Lay {
    int pic, rotation, x, y;
  };
  static constexpr Lay LAYOUT[] = {
      {11, 0, 0, 0},  {32, 0, 1, 0},  {33, 1, 1, -1}, {27, 1, 0, -1}, {9, 3, -1, -1},
      {27, 0, -1, 0}, {27, 0, -1, 1}, {11, 0, 0, 1},  {34, 0, -1, 2}, {21, 1, 0, 2},
      {34, 0, 1, 2},  {21, 0, 2, 0},  {21, 2, 2, 1},  {1, 0, 1, 1},
  };
  int id = 0;
  for (const Lay& lay : LAYOUT) {
    TilePtr tile = Tile::fromPic(lay.pic, ++id);
    if (!board.empty() && !canPlace(board, *tile, lay.x, lay.y, lay.rotation)) {
      throw std::logic_error("closing board: pic " + std::to_string(lay.pic) + " does not fit at " +
                             std::to_string(lay.x) + "," + std::to_string(lay.y));
    }
    tile->rotate(lay.rotation, false);
    tile->position(lay.x, lay.y);
    board.add(std::move(tile));
  }
  placed = board.tiles().back().get();

  const int a = RandomGame::FIRST_PLAYER_ID;
  farmers_ = {
      {board.at(0, 0), Region::CENTER, a},
      {board.at(0, 1), Region::CENTER, a + 1},
      {board.at(1, 0), Region::BOTTOM, a},
      {board.at(1, 2), Region::TOP, a + 1},
      {board.at(2, 1), Region::LEFT, a + 2},
  };
  resetPieces();
}

void ClosingBoard::resetPieces() {
  for (const Farmer& f : farmers_) {
    if (!f.tile->meeple) f.tile->setModelMeeple(f.side, -1, f.playerID);
  }
  animationData.clear();
}

}  // namespace tessaland::bench
