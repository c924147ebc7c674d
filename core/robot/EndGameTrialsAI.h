#pragma once
// The robot's end-of-game estimate for the trials of the last tile, worked
// out once for the board before the trials: what every piece's road, field,
// cloister, windmill or farm is worth and who holds its majority. A trial
// then adds only what its tile changes: the regions and farms the tile joins,
// the cloisters and windmills around it, and the farms beside a field the
// tile finishes. The sums are those of ScoreTurnAI::endGame on the trial
// board (a test compares both on random boards).

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/Board.h"
#include "core/robot/ScoreTurnAI.h"

namespace tessaland {

class EndGameTrialsAI {
 public:
  // The board as it stands before any trial; its regions are read now.
  explicit EndGameTrialsAI(const Board& board);

  // False when the board holds something the estimate does not model (a
  // piece on both a side and a quadrant, or more players than it counts);
  // the caller then scores the trial with ScoreTurnAI::endGame.
  bool usable() const { return usable_; }

  // Adds to `scores` what ScoreTurnAI(scores).endGame(trial) would: `trial`
  // is the board of the construction with one tile laid last.
  void addEndGame(const Board& trial, ScoreTable& scores) const;

 private:
  static constexpr std::size_t MAX_OWNERS = 8;
  struct Counts {
    std::array<int, MAX_OWNERS> ids{};
    std::array<int, MAX_OWNERS> n{};
    std::size_t size = 0;
    bool add(int playerID, int k = 1);
    bool addAll(const Counts& other);
  };
  enum class Kind : std::uint8_t { REGION, CENTRE, FARM };
  struct Unit {
    Kind kind;
    std::int32_t key;  // region or farm number on the board before the trials, or the tile of a centre
    Counts counts;
    int value;
  };

  static void award(int value, const Counts& counts, const ScoreTable& scores, std::vector<int>& gains);
  bool addChanges(const Board& trial, ScoreTable& scores) const;
  int fieldsValue(const Board& trial, const std::int32_t* first, const std::int32_t* last,
                  std::vector<std::int32_t>& seen) const;

  bool usable_ = true;
  std::size_t tiles_ = 0;
  std::vector<Unit> units_;
  std::vector<std::int32_t> regionOfPair_;  // per pair tile * 4 + side, -1 without feature
  std::vector<std::int32_t> farmOfPair_;
  std::vector<std::int32_t> tileSum_;       // per region: the value of its tiles, each once
  std::vector<std::int32_t> mult_;          // per region: the factor once finished
  // Tiles that lie in more than one region, as (region, tile).
  std::vector<std::array<std::int32_t, 2>> shared_;
  // The fields beside each farm, as (farm, field region), sorted.
  std::vector<std::array<std::int32_t, 2>> farmFields_;
  std::vector<std::int32_t> farmFieldsStart_;  // per farm number: first entry in farmFields_, and one past
  std::vector<std::int32_t> farmFieldsEnd_;
};

}  // namespace tessaland
