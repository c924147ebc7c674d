#pragma once
// Traces farms: the open land between roads and fields, as (tile, quadrant)
// pairs, with the farm's value (5 for each finished field bordering it) and
// its tractors. Like RegionCalc, one calculator serves one board and
// remembers all it traced.

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/Board.h"
#include "core/rules/ScratchPool.h"
#include "core/rules/RegionCalc.h"

namespace tessaland {

class QuadCalc {
 public:
  // How a farm's value is found: by tracing every bordering field with a
  // region calculator, as the rules read, or from the fields the board
  // keeps, which gives the same numbers without the traces.
  enum class Values { TRACED, KEPT };
  explicit QuadCalc(Values values = Values::TRACED) : values_(values) {}

  void traverseQuadrant(const Board& board, Tile* tile, int quadrant);

  // The farm's value through that pair, or -1 when never traced.
  int getNumCastles(Cell c, int quadrant) const;
  // The farm's shared meeple list; empty when never traced.
  const MeepleList& getMeepleList(Cell c, int quadrant) const;
  // Every cell traced, in the order first reached.
  const std::vector<Cell>& getQuadTilePoints() const { return s_->cells_; }
  // The cells of the one farm through that pair, in the order its trace first
  // reached them: what getQuadTilePoints gives after tracing that farm alone
  // with a fresh calculator. Empty when never traced.
  const std::vector<Cell>& farmCells(Cell c, int quadrant) const;

 private:
  struct CellRecord {
    std::array<std::int32_t, 4> value{-1, -1, -1, -1};
    std::array<std::int32_t, 4> meeples{-1, -1, -1, -1};
    // The visit of this cell in the trace running now (see trace_).
    std::uint32_t visitTrace = 0;
    std::int32_t visit = -1;
  };
  struct Visit {
    std::int32_t tile;    // board position
    std::int32_t record;  // index into records_
    std::array<std::int8_t, 4> quadrants;
    std::int8_t count;
  };
  const CellRecord* findRecord(Cell c) const;
  CellRecord& recordAt(std::int32_t tile);
  int farmValue() const;
  int keptFarmValue() const;
  void step(std::int32_t tile, int quadrant, std::int32_t list);

  struct Store {
    std::vector<std::int32_t> recordOf_;  // board position -> index into records_
    std::vector<CellRecord> records_;
    std::vector<Cell> cells_;
    std::vector<MeepleList> lists_;  // the first listCount_ are in use
    std::vector<std::vector<Cell>> listCells_;  // the cells of each farm
    std::size_t listCount_ = 0;
    std::vector<Visit> visits_;
    void reset();
  };
  std::int32_t newList();

  Values values_;
  const Board* board_ = nullptr;
  Pooled<Store> s_;
  std::uint32_t trace_ = 0;
};

}  // namespace tessaland
