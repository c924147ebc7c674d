#pragma once
// Traces roads, fields, cloisters and windmills: the region that starts at one
// side of one tile, with its value, whether it is finished and the meeples in
// it. A calculator lives for one question or one end-of-turn computation and
// remembers everything it traced, so tracing a pair twice changes nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "model/Board.h"
#include "model/CellIndex.h"

namespace tessaland {

using MeepleList = std::vector<MeeplePtr>;

class RegionCalc {
 public:
  // In game-end mode every cloister and windmill counts as finished.
  explicit RegionCalc(bool endingGame = false) : endingGame_(endingGame) {}

  // Traces the region of the tile's side (0..4) and records it. The tile must
  // stand on the board.
  void traverseRegion(const Board& board, Tile* tile, int side);

  // The region's value through that pair, or -1 when never traced.
  int getScoreOfRegion(Cell c, int side) const;
  // A copy of the region's meeple list; empty when never traced.
  MeepleList getMeepleList(Cell c, int side) const { return meepleList(c, side); }
  // The region's shared meeple list itself (empty when never traced).
  const MeepleList& meepleList(Cell c, int side) const;
  // True only when the pair was traced and its region is finished.
  bool getRegionCompletion(Cell c, int side) const;
  // Cells of finished regions with meeples, in the order found, over every
  // trace of this calculator.
  const std::vector<Cell>& getCompletedTilePoints() const { return tilesResult_; }
  // Every cell with a completion entry: all cells traced from a side, and the
  // cells of finished cloisters and windmills, in the order first recorded.
  const std::vector<Cell>& getInCompletedTilePoints() const { return completionCells_; }
  // Whether some side traced at that cell has a non-empty meeple list.
  bool hasMeepleForCompletedPoint(Cell c) const;

  bool endingGame() const { return endingGame_; }

 private:
  static constexpr std::int8_t NO_ENTRY = -1;
  struct CellRecord {
    Cell cell;
    std::array<std::int32_t, 5> score{-1, -1, -1, -1, -1};
    std::array<std::int32_t, 5> meeples{-1, -1, -1, -1, -1};  // index into lists_
    std::array<std::int8_t, 5> complete{NO_ENTRY, NO_ENTRY, NO_ENTRY, NO_ENTRY, NO_ENTRY};
    bool hasCompletionEntry = false;
  };
  struct Visit {
    Tile* tile;
    std::array<std::int8_t, 5> sides;  // in visit order
    std::int8_t count;
  };

  CellRecord& recordAt(Cell c);
  const CellRecord* findRecord(Cell c) const;
  void setComplete(CellRecord& rec, int side, bool finished);
  bool step(const Board& board, Tile* tile, int side, std::int32_t list, std::vector<Visit>& visits,
            bool ok);
  bool traverseCenter(const Board& board, Tile* tile, std::int32_t list);

  bool endingGame_;
  CellIndex index_;
  std::vector<CellRecord> records_;
  std::vector<MeepleList> lists_;
  std::vector<Cell> tilesResult_;
  std::vector<Cell> completionCells_;
  std::vector<Visit> scratch_;
};

}  // namespace tessaland
