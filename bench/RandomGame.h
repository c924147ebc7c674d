#pragma once
// A complete game between random players, for the benchmarks: the tiles are
// built and shuffled as a local game builds them, each turn lays the drawn
// tile on a uniformly chosen place and maybe puts a piece on it, and the game
// is scored with the same rules the game server uses. A seed fixes the game.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/Board.h"
#include "core/model/MarkerPoint.h"
#include "core/model/Tile.h"
#include "core/rules/ScoreAnimation.h"
#include "core/rules/Scoring.h"
#include "core/util/Random.h"

namespace tessaland::bench {

enum class PiecePolicy {
  UNIFORM,  // none or any offered place, with equal chance
  EAGER,    // a piece whenever one is offered: boards with many pieces
};

struct RandomGameOptions {
  int seats = 2;  // 2..5; 0 draws the number of seats from the seed
  PiecePolicy pieces = PiecePolicy::UNIFORM;
};

struct RandomGameResult {
  std::vector<int> scores;  // in seat order
  int turns = 0;            // tiles laid after the start tile
  int dropped = 0;          // drawn tiles that fit nowhere
  bool operator==(const RandomGameResult&) const = default;
};

class RandomGame {
 public:
  static constexpr int START_FARMERS = 4;
  static constexpr int START_TRACTORS = 3;
  static constexpr int FIRST_PLAYER_ID = 9;

  explicit RandomGame(std::uint64_t seed, RandomGameOptions options = {});
  // The ledger refers to the seats of this object.
  RandomGame(const RandomGame&) = delete;
  RandomGame& operator=(const RandomGame&) = delete;

  // Lays the drawn tile and scores the turn; the game ends when no further
  // tile fits, and the end of the game is scored then. False once over.
  bool playTurn();
  // Plays until the board holds at least n tiles or the game is over.
  void playUntilBoardSize(std::size_t n);
  // Plays the rest of the game.
  RandomGameResult playToEnd();

  const Board& board() const { return board_; }
  // The tile to be laid next (it fits somewhere), or null once over.
  const Tile* currentTile() const { return current_.get(); }
  bool over() const { return over_; }
  RandomGameResult result() const;
  std::size_t meeplesOnBoard() const;

 private:
  struct Piece {
    int side = -1;
    int quadrant = -1;
  };

  // The next bag tile that fits somewhere; tiles that fit nowhere are dropped.
  TilePtr drawNext();
  Piece choosePiece(Tile& tile, std::size_t seat);
  void endGame();

  SeededRandom random_;
  PiecePolicy pieces_;
  Board board_;
  std::vector<TilePtr> bag_;  // shuffled; drawn from the front
  std::size_t nextInBag_ = 0;
  TilePtr current_;
  std::vector<SeatTally> seats_;
  std::vector<int> tractors_;
  TallyLedger ledger_{seats_};
  std::vector<ScoreAnimation> animationData_;
  std::vector<MarkerPoint> options_;
  int turns_ = 0;
  int dropped_ = 0;
  bool over_ = false;
};

RandomGameResult playRandomGame(std::uint64_t seed, RandomGameOptions options = {});

}  // namespace tessaland::bench
