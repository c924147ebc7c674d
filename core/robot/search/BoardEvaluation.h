#pragma once
// What the search expects each seat to end the game with, seen from a board
// in mid-game: its score, plus what every feature that holds pieces is
// expected to be worth to its majority by the end (an open field may still
// be closed and doubled, a cloister surrounded, a windmill finished or lost),
// plus the worth of the pieces still in hand while there are turns to use
// them. Features are traced by the rules' calculators; only the expectations
// are the search's own.

#include <cstddef>
#include <vector>

#include "core/model/Board.h"
#include "core/robot/search/SearchGame.h"

namespace tessaland {

struct EvaluationWeights {
  // Tiles left after which an open feature is as good as finished; fewer
  // tiles scale its expected growth down linearly.
  double horizonTiles = 30.0;
  // Share of an open field's doubling that is expected with time enough.
  double fieldClosing = 0.55;
  // Expected extra tiles of an open road with time enough.
  double roadGrowth = 1.5;
  // The chance, with time enough, that one empty cell around a cloister or
  // windmill is filled by the end.
  double ringFill = 0.85;
  // Expected extra finished fields of a farm with time enough.
  double farmGrowth = 0.6;
  // Points a farmer or a tractor in hand is worth with turns enough to use
  // it; the seat's own turns left below `pieceTurns` scale it down.
  double farmerInHand = 3.0;
  double tractorInHand = 2.0;
  double pieceTurns = 6.0;
};

// The expected final points of every seat, in seat order. tilesLeft: the
// tiles still to be drawn.
std::vector<double> evaluateBoard(const Board& board, const std::vector<SearchSeat>& seats, std::size_t tilesLeft,
                                  const EvaluationWeights& w = {});

// How good the values are for one seat: its own minus the best of the others.
double seatAdvantage(const std::vector<double>& values, std::size_t seat);

}  // namespace tessaland
