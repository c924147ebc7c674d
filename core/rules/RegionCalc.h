#pragma once
// Traces roads, fields, cloisters and windmills: the region that starts at one
// side of one tile, with its value, whether it is finished and the meeples in
// it. A calculator lives for one question or one end-of-turn computation on
// one board and remembers everything it traced, so tracing a pair twice
// changes nothing.

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/Board.h"
#include "core/rules/ScratchPool.h"

namespace tessaland {

using MeepleList = std::vector<MeeplePtr>;

class RegionCalc {
 public:
  // In game-end mode every cloister and windmill counts as finished.
  explicit RegionCalc(bool endingGame = false) : endingGame_(endingGame) {}

  // Traces the region of the tile's side (0..4) and records it. The tile must
  // stand on the board; every trace of one calculator is on the same board
  // (std::logic_error otherwise), which may grow between traces.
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
  const std::vector<Cell>& getCompletedTilePoints() const { return s_->tilesResult_; }
  // Every cell with a completion entry: all cells traced from a side, and the
  // cells of finished cloisters and windmills, in the order first recorded.
  const std::vector<Cell>& getInCompletedTilePoints() const { return s_->completionCells_; }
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
    // The visit of this cell in the trace running now (see trace_).
    std::uint32_t visitTrace = 0;
    std::int32_t visit = -1;
  };
  struct Visit {
    std::int32_t tile;    // board position
    std::int32_t record;  // index into records_
    std::array<std::int8_t, 5> sides;  // in visit order
    std::int8_t count;
  };

  // Records are kept per board position.
  CellRecord& recordAt(std::int32_t tile);
  const CellRecord* findRecord(Cell c) const;
  bool hasMeeple(const CellRecord& rec) const;
  void setComplete(CellRecord& rec, int side, bool finished);
  bool step(std::int32_t tile, int side, std::int32_t list, bool ok);
  bool traverseCenter(std::int32_t tile, std::int32_t list);

  struct Store {
    std::vector<std::int32_t> recordOf_;  // board position -> index into records_
    std::vector<CellRecord> records_;
    std::vector<MeepleList> lists_;  // the first listCount_ are in use
    std::size_t listCount_ = 0;
    std::vector<Cell> tilesResult_;
    std::vector<Cell> completionCells_;
    std::vector<Visit> visits_;
    void reset();
  };
  std::int32_t newList();

  bool endingGame_;
  const Board* board_ = nullptr;
  Pooled<Store> s_;
  std::uint32_t trace_ = 0;
  // The board position of the cell asked about last.
  mutable Cell lastCell_{};
  mutable std::int32_t lastTile_ = -1;
  mutable std::size_t lastBoardSize_ = 0;
};

}  // namespace tessaland
