#pragma once
// The robot player: chooses a cell, a turn and maybe a piece for the tile it
// was dealt. One object serves one decision. Every legal placement, with
// every piece the robot could put on it, is first tried on a copy of the
// board and scored as if the turn ended there (ScoreTurnAI); then, unless
// the level is "easy", a fixed ladder of strategies picks the answer: take a
// big score, grow a field, start a cloister, grow a road, surround an own
// cloister, take any score, play at random.
//
// The live board, bag and records are never changed: the robot works on
// copies of the board tiles (each with its cell and piece) and of the score
// table. Options returned are the only objects that outlive it.

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/model/Board.h"
#include "core/model/CellIndex.h"
#include "core/model/PlrData.h"
#include "core/model/Tile.h"
#include "core/robot/MarkerPointAI.h"
#include "core/robot/ScoreTurnAI.h"
#include "core/robot/TileGroupAI.h"
#include "core/util/Random.h"

namespace tessaland {

class ArtificialIntelligenceHard {
 public:
  // Greedy thresholds of the ladder's first step: for a dealt tile with a
  // field, and for any other tile.
  static constexpr int USE_SIMPLE_MAX_POINTS_ALG_CITY = 12;
  static constexpr int USE_SIMPLE_MAX_POINTS_ALG_ROAD = 8;

  // board: the placed tiles in placement order; bag: the undrawn tiles (only
  // their number is used); scores: every player's record in seat order;
  // places: the seat order (kept, not used by the search); plrData: the
  // robot's own record, whose robotLevel picks the level and whose farmers
  // and tractors are the pieces in hand; random: for the random play.
  // Throws std::invalid_argument when two board tiles share a cell or one is
  // not on a cell.
  ArtificialIntelligenceHard(const std::vector<TilePtr>& board, const std::vector<TilePtr>& bag,
                             int robotID, const ScoreTable& scores, std::vector<int> places,
                             const PlrData& plrData, Random& random);

  // The move for the dealt tile: cell, quarter turns from the dealt
  // orientation, and a region or quadrant for a piece (-1 for none). Nothing
  // only when the tile fits nowhere. The flags do not change the choice.
  std::optional<MarkerPointAI> getPlay(const Tile& dealt, bool isServerPlay = false, bool isDebug = false);

  // Every empty cell next to the board where the tile fits, once, with the
  // first of 0..3 quarter turns that fits, in board order; no pieces.
  std::vector<MarkerPointAI> getPlaceOptions(const Tile& tile) const;

  // The field groups the robot may grow with the dealt tile at that stage
  // of the game, and the road groups (see RegionGroupsAI).
  std::vector<TileGroupAI> getCityRegions(const Tile& dealt, int gameStage) const;
  std::vector<TileGroupAI> getRoadRegions() const;

  // What the trials of the last getPlay found: the earliest option of
  // greatest gain where the robot leads (as the ladder may have changed it
  // since), and that gain; nothing and 0 when no option gained the robot
  // the lead.
  std::optional<MarkerPointAI> bestOption() const;
  int bestGain() const { return bestGain_; }

 private:
  // Which pieces the dealt tile may take at one cell and turn; found when
  // first asked.
  struct Freedom {
    Cell cell;
    int rotation = 0;
    bool known = false;
    std::array<bool, 5> regions{};
    std::array<bool, 4> quadrants{};
  };

  std::vector<MarkerPointAI> placeOptionsFor(const TilePtr& tile) const;
  void buildFullOptions();
  void runTrials();
  bool placeTile(MarkerPointAI& option, PlrData* trialRecord, Tile& trialTile);
  std::optional<MarkerPointAI> playEasy();
  std::optional<MarkerPointAI> playLadder();
  std::optional<MarkerPointAI> growField();
  std::optional<MarkerPointAI> startCloister();
  std::optional<MarkerPointAI> growRoad();
  std::optional<MarkerPointAI> surroundCloister(const Tile* activeCloister);
  std::optional<MarkerPointAI> getRandomPlay();
  const Tile* getActiveCloister() const;
  const MarkerPointAI* candidateAt(Cell c) const;

  // Farm-piece rule: the last free quadrant with a tractor place, when the
  // turned tile has a field (or, withRoads, a road).
  void putTractor(MarkerPointAI& option, bool withRoads);
  // Whether the asked region, or failing that the asked quadrant, is free for
  // the dealt tile turned by the option's rotation on the option's cell.
  bool canPlaceMeeple(const MarkerPointAI& option, int region, int quadrant);
  Freedom& freedomOf(const MarkerPointAI& option, Freedom& scratch);
  void traceFreedom(Freedom& f);

  int robotID_;
  PlrData plrData_;
  bool easy_;
  std::vector<int> places_;
  Random& random_;

  std::vector<TilePtr> tilesBoardOriginal_;
  // The copies; during a trial or a freedom check also the tile tried, which
  // removeLast takes back exactly.
  Board board_;
  std::size_t bagSize_;
  ScoreTable scoresInit_;
  ScoreTable scores_;

  TilePtr currentTileOriginal_;
  std::array<TilePtr, 4> trialTiles_;  // the dealt tile turned 0..3, for trials
  std::array<TilePtr, 4> freeTiles_;   // the same, never holding a piece
  int gameStage_ = 0;

  std::vector<MarkerPointAI> options_;  // the full list
  std::vector<std::size_t> candidates_;  // the plain candidates within it
  std::optional<std::size_t> best_;
  int bestGain_ = 0;

  CellIndex freedomIndex_;
  std::vector<Freedom> freedom_;
};

}  // namespace tessaland
