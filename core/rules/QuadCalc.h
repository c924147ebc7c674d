#pragma once
// Traces farms: the open land between roads and fields, as (tile, quadrant)
// pairs, with the farm's value (5 for each finished field bordering it) and
// its tractors. Like RegionCalc, one calculator remembers all it traced.

#include <array>
#include <cstdint>
#include <vector>

#include "model/Board.h"
#include "model/CellIndex.h"
#include "rules/RegionCalc.h"

namespace tessaland {

class QuadCalc {
 public:
  void traverseQuadrant(const Board& board, Tile* tile, int quadrant);

  // The farm's value through that pair, or -1 when never traced.
  int getNumCastles(Cell c, int quadrant) const;
  // The farm's shared meeple list; empty when never traced.
  const MeepleList& getMeepleList(Cell c, int quadrant) const;
  // Every cell traced, in the order first reached.
  const std::vector<Cell>& getQuadTilePoints() const { return cells_; }

 private:
  struct CellRecord {
    std::array<std::int32_t, 4> value{-1, -1, -1, -1};
    std::array<std::int32_t, 4> meeples{-1, -1, -1, -1};
  };
  struct Visit {
    Tile* tile;
    std::array<std::int8_t, 4> quadrants;
    std::int8_t count;
  };
  const CellRecord* findRecord(Cell c) const;
  CellRecord& recordAt(Cell c);
  void step(const Board& board, Tile* tile, int quadrant, std::int32_t list, std::vector<Visit>& visits);

  CellIndex index_;
  std::vector<CellRecord> records_;
  std::vector<Cell> cells_;
  std::vector<MeepleList> lists_;
};

}  // namespace tessaland
