#pragma once
// The robot of level "hard": a determinized Monte Carlo search over its own
// moves. Every legal move (each cell, each turn that fits, with no piece or
// any piece it may put down) is laid on the search's copy of the game and
// judged by the expected final points of every seat (BoardEvaluation). The
// best of them are then played out: the tiles the other seats will draw are
// sampled from the bag's contents (never its order), each other seat answers
// as the strategy ladder would, and the board is judged again when the
// robot's next turn comes. Successive halving spends the playouts on the
// moves still in the running, every move of a round meeting the same
// sampled draws.
//
// The work is a fixed number of playout moves, not a time limit, and all
// chance comes from the injected Random, so a seed and a position give the
// same move on every machine.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/model/PlrData.h"
#include "core/model/Tile.h"
#include "core/robot/MarkerPointAI.h"
#include "core/robot/ScoreTurnAI.h"
#include "core/robot/search/BoardEvaluation.h"
#include "core/robot/search/SearchGame.h"
#include "core/util/Random.h"

namespace tessaland {

struct SearchConfig {
  // Moves kept for playouts after the first judgement of all of them.
  std::size_t shortlist = 12;
  // Moves of the other seats played out over the whole decision; a playout
  // takes one per other seat.
  int playoutMoves = 480;
  EvaluationWeights weights;
};

class SearchPlayer {
 public:
  // The arguments of the ladder's robot: board in placement order, the
  // undrawn tiles (their contents are used, never their order), the robot's
  // id, every seat's record in seat order, the turn order and the robot's own
  // record (added to the seats when the table lacks it).
  SearchPlayer(const std::vector<TilePtr>& board, const std::vector<TilePtr>& bag, int robotID,
               const ScoreTable& scores, const std::vector<int>& places, const PlrData& plrData, Random& random,
               SearchConfig config = {});

  // The move for the dealt tile, as the ladder gives it: cell, quarter turns
  // from the dealt orientation, a farmer's region or a tractor's quadrant
  // (-1 for none). Nothing only when the tile fits nowhere.
  std::optional<MarkerPointAI> getPlay(const Tile& dealt);

  // What the last getPlay did: moves judged, moves played out, playouts.
  struct Stats {
    std::size_t moves = 0;
    std::size_t shortlisted = 0;
    std::size_t playouts = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Candidate {
    SearchMove move;
    double first = 0;  // judgement right after the move
    double total = 0;  // sum over playouts
    int playouts = 0;
    // The judgement after each distinct draw played out so far.
    std::vector<std::optional<double>> values;
  };

  double judgeNow();
  // The tiles the other seats draw in one playout, sampled from the bag.
  std::vector<TilePtr> sampleDraws(std::size_t count);
  double playout(const Tile& dealt, const SearchMove& move, const std::vector<TilePtr>& draws);
  std::optional<SearchMove> ladderMove(std::size_t seat, const Tile& tile, std::size_t tilesLeft);

  ScoreTable table_;
  std::vector<int> places_;
  std::vector<TilePtr> bag_;
  int robotID_;
  Random& random_;
  SearchConfig config_;
  SearchGame game_;
  std::size_t seat_ = 0;
  Stats stats_;
};

}  // namespace tessaland
