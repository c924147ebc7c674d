#pragma once
// The search's working copy of one game: its own copies of the board tiles
// (each with cell and piece), every seat's score and supplies, and the bag's
// contents. Moves are laid and scored by the rules (canPlace, canPlaceMeeple,
// calcEndTurn, calcEndGame), and every line of play is taken back again, so
// one copy serves a whole decision without copying the board per playout.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/model/Board.h"
#include "core/model/Tile.h"
#include "core/robot/ScoreTurnAI.h"
#include "core/rules/Scoring.h"

namespace tessaland {

// One seat as the search keeps it.
struct SearchSeat {
  int playerID = 0;
  int score = 0;
  int numFarmers = 0;
  int numTractors = 0;
  nlohmann::json robotLevel = 0;
  std::string color;
};

// A move for a drawn tile: cell, quarter turns from the tile as drawn, and a
// side (0..4) for a farmer or a quadrant (0..3) for a tractor, -1 for none.
struct SearchMove {
  int x = 0;
  int y = 0;
  int rotation = 0;
  int region = -1;
  int quadrant = -1;
  bool operator==(const SearchMove&) const = default;
};

class SearchGame {
 public:
  // scores in seat order; places the turn order (seat order when empty).
  SearchGame(const std::vector<TilePtr>& board, const ScoreTable& scores, const std::vector<int>& places);
  SearchGame(const SearchGame&) = delete;
  SearchGame& operator=(const SearchGame&) = delete;

  const Board& board() const { return board_; }
  const std::vector<SearchSeat>& seats() const { return seats_; }
  std::size_t seatOf(int playerID) const;
  // The seat that moves after `seat` in the turn order.
  std::size_t nextSeat(std::size_t seat) const;

  // Every distinct legal move of the drawn tile for that seat: each empty
  // cell and each turn that fits there (turns that repeat the side codes of
  // an accepted one left out), each without a piece, then with a farmer on
  // every free side that has a farmer place, then with a tractor on every
  // free quadrant that has a tractor place, while the seat holds that piece.
  std::vector<SearchMove> legalMoves(const Tile& drawn, std::size_t seat);

  // Lays a copy of the drawn tile as the session would for that seat (a
  // piece that may not stand is left off) and scores the turn, or the game
  // when `last` (no tile can follow). False, with nothing changed, when the
  // cell does not take the tile.
  bool play(const Tile& drawn, std::size_t seat, const SearchMove& move, bool last);

  // Takes back everything played since construction.
  void rewind();
  // How many tiles have been played since construction.
  std::size_t depth() const { return board_.size() - rootSize_; }

  // Whether the game was scored to its end in this line of play.
  bool over() const { return over_; }

 private:
  Board board_;
  std::size_t rootSize_ = 0;
  std::vector<SearchSeat> seats_;
  std::vector<SearchSeat> rootSeats_;
  std::vector<std::size_t> order_;  // seats in turn order
  // The pieces standing at the start, to put back after scoring took them.
  std::vector<std::pair<Tile*, MeeplePtr>> rootPieces_;
  std::vector<SeatTally> tallies_;
  std::vector<ScoreAnimation> animations_;
  bool over_ = false;
};

}  // namespace tessaland
