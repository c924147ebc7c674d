#pragma once
// Shared pieces of the robot tests: board descriptions (from the rules
// tests' fixture), score tables, the robot's own record and a Random that
// hands out chosen values.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/core/rules/BoardFixture.h"
#include "core/model/PlrData.h"
#include "core/robot/ArtificialIntelligenceHard.h"
#include "core/robot/MarkerPointAI.h"
#include "core/robot/ScoreTurnAI.h"
#include "core/util/Random.h"

namespace tessaland {

inline void PrintTo(const MarkerPointAI& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << " r" << p.rotation << " region " << p.region << " quadrant "
      << p.quadrant << ")";
}

}  // namespace tessaland

namespace tessaland::robotfixture {

using fixture::farmer;
using fixture::makeBoard;
using fixture::TileAt;
using fixture::tractor;

inline constexpr int ROBOT = -1;
inline constexpr int OTHER = 9;

struct Seat {
  int id;
  int score = 0;
  int farmers = 4;
  int tractors = 3;
};

inline ScoreTable scoreTable(std::initializer_list<Seat> seats) {
  ScoreTable t;
  for (const Seat& s : seats) t.push_back(ScoreTableEntry{s.id, PlrData(s.score, "", s.farmers, s.tractors)});
  return t;
}

inline PlrData robotData(nlohmann::json level, int farmers = 4, int tractors = 3) {
  PlrData d(0, "red", farmers, tractors);
  d.robotLevel = std::move(level);
  return d;
}

// Hands out the given values in turn and counts the draws; running out is a
// test failure, reported as an exception.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
  double next() override {
    if (draws_ >= values_.size()) throw std::logic_error("the script of random values ran out");
    return values_[draws_++];
  }
  std::size_t draws() const { return draws_; }

 private:
  std::vector<double> values_;
  std::size_t draws_ = 0;
};

// The value that makes randRange(0, n - 1) give index i.
inline double pickOf(std::size_t i, std::size_t n) {
  return (static_cast<double>(i) + 0.5) / static_cast<double>(n);
}

// n tiles standing in for the bag (only their number counts).
inline std::vector<TilePtr> bagOf(std::size_t n) {
  std::vector<TilePtr> bag;
  for (std::size_t i = 0; i < n; ++i) bag.push_back(Tile::fromPic(24, 200 + static_cast<int>(i)));
  return bag;
}

// What a placement request would carry.
struct Move {
  int x, y, rotation, region = -1, quadrant = -1;
  bool operator==(const Move&) const = default;
};
inline void PrintTo(const Move& m, std::ostream* os) {
  *os << "(" << m.x << "," << m.y << " r" << m.rotation << " region " << m.region << " quadrant " << m.quadrant
      << ")";
}
inline std::optional<Move> moveOf(const std::optional<MarkerPointAI>& p) {
  if (!p) return std::nullopt;
  return Move{p->x, p->y, p->rotation, p->region, p->quadrant};
}

// The robot (ROBOT) and one other player (OTHER, 4 farmers and 3 tractors,
// nothing scored yet), the robot's pieces in hand the same in its record and
// in the score table.
struct RobotSetup {
  nlohmann::json level = "medium";
  int farmers = 4;
  int tractors = 3;
  std::size_t bagSize = 40;
  bool robotSeatedFirst = false;
};

struct Outcome {
  std::optional<MarkerPointAI> play;
  std::optional<MarkerPointAI> best;  // after the ladder had its say
  int bestGain = 0;
};

inline Outcome decide(const Board& board, int dealtPic, const RobotSetup& s, Random& random) {
  const Seat robot{ROBOT, 0, s.farmers, s.tractors};
  const Seat other{OTHER};
  const ScoreTable table = s.robotSeatedFirst ? scoreTable({robot, other}) : scoreTable({other, robot});
  ArtificialIntelligenceHard ai(board.tiles(), bagOf(s.bagSize), ROBOT, table, {OTHER, ROBOT},
                                robotData(s.level, s.farmers, s.tractors), random);
  Outcome out;
  out.play = ai.getPlay(*Tile::fromPic(dealtPic, 99), false);
  out.best = ai.bestOption();
  out.bestGain = ai.bestGain();
  return out;
}

}  // namespace tessaland::robotfixture
