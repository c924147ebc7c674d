#pragma once
// The robot's own trial scorer: how many points every player would make if a
// trial placement ended the turn or the game. It follows the live scoring
// closely but not exactly (pieces stay where they are, the end of the game
// traces regions in the ordinary mode, and at most one neighbouring cloister
// or windmill is scored per turn), because these are the numbers the robot
// has always judged its moves by.

#include <vector>

#include "core/model/Board.h"
#include "core/model/PlrData.h"
#include "core/rules/RegionCalc.h"

namespace tessaland {

// One player's record in the robot's score table.
struct ScoreTableEntry {
  int playerID = 0;
  PlrData record;
};
// Every player in seat order. Ties of a majority are awarded to all tied
// players; seat order only fixes who is looked at first.
using ScoreTable = std::vector<ScoreTableEntry>;

// The record of a player in the table, or null.
PlrData* findRecord(ScoreTable& table, int playerID);
const PlrData* findRecord(const ScoreTable& table, int playerID);

class ScoreTurnAI {
 public:
  // Changes this very table in place.
  explicit ScoreTurnAI(ScoreTable& scores) : scores(scores) {}

  // The end of a turn for a trial tile already on the board: finished
  // regions of the tile (each once), then the first finished cloister or
  // windmill around it. Farmers of scored features go back to their owners'
  // counts but stay on the board.
  ScoreTable& endTurn(const Board& board, Tile* tile);

  // The end of the game: every piece on the board, in board order, scores its
  // region (finished or not) or its farm once, by majority. Nothing returns.
  ScoreTable& endGame(const Board& board);

  ScoreTable& scores;

 private:
  void score(int value, const MeepleList& pieces, bool returnPieces);
};

}  // namespace tessaland
