#pragma once
// End-of-turn and end-of-game scoring: majorities of meeples in each scored
// feature, farmers returned from finished features, and one animation record
// per winner.

#include <cstddef>
#include <vector>

#include "core/model/Board.h"
#include "core/rules/ScoreAnimation.h"

namespace tessaland {

// The players' records as scoring changes them. Seats are in seat order;
// ties are awarded in that order.
class ScoreLedger {
 public:
  virtual ~ScoreLedger() = default;
  virtual std::size_t seatCount() const = 0;
  virtual int seatPlayerID(std::size_t seat) const = 0;
  virtual void addScore(int playerID, int points) = 0;
  // A farmer comes back to its owner's supply.
  virtual void returnFarmer(int playerID) = 0;
};

// A ledger over plain seat records, for tests and simulations.
struct SeatTally {
  int playerID = 0;
  int score = 0;
  int numFarmers = 0;
};
class TallyLedger final : public ScoreLedger {
 public:
  explicit TallyLedger(std::vector<SeatTally>& seats) : seats_(seats) {}
  std::size_t seatCount() const override { return seats_.size(); }
  int seatPlayerID(std::size_t seat) const override { return seats_[seat].playerID; }
  void addScore(int playerID, int points) override;
  void returnFarmer(int playerID) override;

 private:
  std::vector<SeatTally>& seats_;
};

// Scores the turn of the tile just placed (already on the board). Farmers of
// finished features leave the board. Appends to `animationData`.
void calcEndTurn(const Board& board, Tile* placed, ScoreLedger& ledger,
                 std::vector<ScoreAnimation>& animationData);

// Scores every meeple left on the board once with its feature; nothing is
// returned. Appends to `animationData`.
void calcEndGame(const Board& board, ScoreLedger& ledger, std::vector<ScoreAnimation>& animationData);

}  // namespace tessaland
