#pragma once
// Boards shared by the rule benchmarks, each built once per run.

#include <memory>
#include <vector>

#include "bench/RandomGame.h"
#include "core/model/Board.h"
#include "core/model/Tile.h"

namespace tessaland::bench {

// A random game stopped with LATE_BOARD_TILES tiles on the board; its current
// tile is the next one to lay.
inline constexpr std::size_t LATE_BOARD_TILES = 64;
const RandomGame& lateGame();

// A finished random game of five seats whose players put a piece wherever
// they can: the board of the end-of-game scoring.
const RandomGame& fullGame();

// One tile of each of the 35 kinds, unturned and off the board.
const std::vector<TilePtr>& oneOfEachKind();

// Thirteen tiles around a free cell where one tile of picture 1 closes a road
// (farmers of two players at its two ends), closes a field (a farmer of a
// third player) and finishes the two cloisters beside it (a farmer each).
class ClosingBoard {
 public:
  // Throws std::logic_error if a tile of the layout does not fit.
  ClosingBoard();
  ClosingBoard(const ClosingBoard&) = delete;
  ClosingBoard& operator=(const ClosingBoard&) = delete;

  // Puts back the farmers that scoring returned; forgets the animations.
  void resetPieces();

  static constexpr int PLAYERS = 3;
  static constexpr int AWARDS = 5;  // road twice (a tie), field, two cloisters

  Board board;
  Tile* placed = nullptr;
  std::vector<ScoreAnimation> animationData;

 private:
  struct Farmer {
    Tile* tile;
    int side;
    int playerID;
  };
  std::vector<Farmer> farmers_;
};

}  // namespace tessaland::bench
