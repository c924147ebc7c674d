#include "core/rules/Scoring.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "core/model/Region.h"
#include "core/model/FarmEdges.h"
#include "core/rules/RegionCalc.h"
#include "core/rules/RegionPieces.h"

namespace tessaland {

void TallyLedger::addScore(int playerID, int points) {
  for (auto& s : seats_) {
    if (s.playerID == playerID) s.score += points;
  }
}

void TallyLedger::returnFarmer(int playerID) {
  for (auto& s : seats_) {
    if (s.playerID == playerID) s.numFarmers += 1;
  }
}

namespace {

using Awarded = std::vector<const Meeple*>;

// True when every meeple of the list was awarded already; an empty list never
// counts as awarded.
bool allAwarded(const Awarded& awarded, const MeepleList& list) {
  if (list.empty()) return false;
  return std::all_of(list.begin(), list.end(), [&](const MeeplePtr& m) {
    return std::find(awarded.begin(), awarded.end(), m.get()) != awarded.end();
  });
}

void remember(Awarded& awarded, const MeepleList& list) {
  for (const auto& m : list) awarded.push_back(m.get());
}

// The majority of the feature's meeples wins the full points; ties share
// nothing and each tied player gets them all. At end of turn the meeples go
// back to their owners, after their records are taken.
void award(int points, const MeepleList& meeples, const std::vector<Cell>& cells, bool returnMeeples,
           ScoreLedger& ledger, std::vector<ScoreAnimation>& out) {
  if (meeples.empty()) return;
  struct Count {
    int playerID;
    int n;
  };
  thread_local std::vector<Count> countsBuffer;
  std::vector<Count>& counts = countsBuffer;
  counts.clear();
  int highest = 0;
  Cell center;
  std::vector<MeepleRaw> raws;
  raws.reserve(meeples.size());
  for (const MeeplePtr& m : meeples) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const Count& c) { return c.playerID == m->playerID; });
    if (it == counts.end()) {
      counts.push_back(Count{m->playerID, 0});
      it = counts.end() - 1;
    }
    highest = std::max(highest, ++it->n);
    if (m->parentTile != nullptr) center = m->parentTile->indexes;
    raws.push_back(m->getRaw());
    if (returnMeeples) {
      ledger.returnFarmer(m->playerID);
      if (m->parentTile != nullptr) m->parentTile->removeModelMeeple();
    }
  }
  // The winners in seat order; the last takes the records themselves, those
  // before it a copy.
  thread_local std::vector<int> winnersBuffer;
  std::vector<int>& winners = winnersBuffer;
  winners.clear();
  for (std::size_t seat = 0; seat < ledger.seatCount(); ++seat) {
    const int id = ledger.seatPlayerID(seat);
    auto it = std::find_if(counts.begin(), counts.end(), [&](const Count& c) { return c.playerID == id; });
    if (it != counts.end() && it->n == highest) winners.push_back(id);
  }
  const std::size_t n = winners.size();
  for (std::size_t w = 0; w < n; ++w) {
    ledger.addScore(winners[w], points);
    if (w + 1 == n) {
      out.push_back(ScoreAnimation{cells, points, center, winners[w], std::move(raws)});
    } else {
      out.push_back(ScoreAnimation{cells, points, center, winners[w], raws});
    }
  }
}

// A cloister's or windmill's block: its own cell, then the eight around it.
std::vector<Cell> blockCells(Cell c) {
  std::vector<Cell> cells{c};
  for (const Cell& n : ringAround(c)) cells.push_back(n);
  return cells;
}

bool ringFull(const Board& board, Cell c) { return board.ringCount(board.indexAt(c)) == 8; }

const std::vector<Cell>& awardCells(const RegionCalc& calc) {
  return calc.getCompletedTilePoints().empty() ? calc.getInCompletedTilePoints()
                                               : calc.getCompletedTilePoints();
}

// Quadrant q touches sides q and q + 1 (round the tile), and no others.
constexpr bool touchesSidesQAndNext() {
  for (int q = 0; q < 4; ++q) {
    for (int s = 0; s < 4; ++s) {
      if (Region::isAdjacentTo(s, q) != (s == q || s == (q + 1) % 4)) return false;
    }
  }
  return true;
}
static_assert(touchesSidesQAndNext());

// One farm as its trace finds it: the cells in the order first reached, the
// tractors in the order met, and the value of the finished fields beside it,
// each once, from the board's kept fields.
class FarmWalk {
 public:
  explicit FarmWalk(const Board& board) : board_(board) {
    const std::size_t pairs = board.size() * 4;
    if (mark_.size() < pairs) mark_.resize(pairs, 0);
    if (tileMark_.size() < board.size()) tileMark_.resize(board.size(), 0);
    if (fieldMark_.size() < pairs) fieldMark_.resize(pairs, 0);
    if (++stamp_ == 0) {
      std::fill(mark_.begin(), mark_.end(), 0);
      std::fill(tileMark_.begin(), tileMark_.end(), 0);
      std::fill(fieldMark_.begin(), fieldMark_.end(), 0);
      stamp_ = 1;
    }
  }
  void walk(std::int32_t at, int quadrant) {
    cells.clear();
    tractors.clear();
    pairs_.clear();
    step(at, quadrant);
  }
  // Kept from walk to walk, so that their room is reused.
  int value() {
    int v = 0;
    for (const auto& [at, q] : pairs_) {
      const Tile* tile = board_.tileAt(at);
      // The two sides that touch the quadrant, in side order.
      const int a = q;
      const int b = (q + 1) % 4;
      for (const int s : {std::min(a, b), std::max(a, b)}) {
        const auto& f = tile->featureObjs[static_cast<std::size_t>(s)];
        if (!f || f->farmPointValue == 0) continue;
        const auto r = static_cast<std::size_t>(board_.regionOf(at, s));
        if (fieldMark_[r] == stamp_) continue;
        fieldMark_[r] = stamp_;
        if (board_.openEdges(static_cast<std::int32_t>(r)) == 0) v += f->farmPointValue;
      }
    }
    return v;
  }
  static thread_local std::vector<Cell> cells;
  static thread_local MeepleList tractors;

 private:
  // Most pairs a step reaches are walked already: that is asked before the
  // call.
  bool fresh(std::int32_t at, int q) const {
    return at >= 0 && mark_[static_cast<std::size_t>(at) * 4 + static_cast<std::size_t>(q)] != stamp_;
  }
  void step(std::int32_t at, int q) {
    if (!fresh(at, q)) return;
    const auto pair = static_cast<std::size_t>(at) * 4 + static_cast<std::size_t>(q);
    mark_[pair] = stamp_;
    Tile* tile = board_.tileAt(at);
    if (tileMark_[static_cast<std::size_t>(at)] != stamp_) {
      tileMark_[static_cast<std::size_t>(at)] = stamp_;
      cells.push_back(tile->indexes);
    }
    pairs_.emplace_back(at, q);
    if (tile->meeple && tile->meeple->quadrantOnTile == q) tractors.push_back(tile->meeple);
    for (const FarmCrossing& c : FARM_CROSSINGS[static_cast<std::size_t>(q)]) {
      if (tile->farmWalls[static_cast<std::size_t>(c.side)]) continue;
      const std::int32_t n = board_.neighbourIndex(at, c.side);
      if (fresh(n, c.into)) step(n, c.into);
    }
    const int farm = tile->farms[static_cast<std::size_t>(q)];
    for (int p = 0; p < 4; ++p) {
      if (tile->farms[static_cast<std::size_t>(p)] == farm && fresh(at, p)) step(at, p);
    }
  }

  const Board& board_;
  static thread_local std::vector<std::pair<std::int32_t, int>> pairs_;
  static thread_local std::vector<std::uint32_t> mark_;
  static thread_local std::vector<std::uint32_t> tileMark_;
  static thread_local std::vector<std::uint32_t> fieldMark_;
  static thread_local std::uint32_t stamp_;
};
thread_local std::vector<Cell> FarmWalk::cells;
thread_local MeepleList FarmWalk::tractors;
thread_local std::vector<std::pair<std::int32_t, int>> FarmWalk::pairs_;
thread_local std::vector<std::uint32_t> FarmWalk::mark_;
thread_local std::vector<std::uint32_t> FarmWalk::tileMark_;
thread_local std::vector<std::uint32_t> FarmWalk::fieldMark_;
thread_local std::uint32_t FarmWalk::stamp_ = 0;

// A block's value once all eight cells around it are taken, as the centre
// trace finds it.
int fullBlockValue(const TileFeature& centre) { return centre.pointValue * 9 * completionMultiplier(centre.id); }

}  // namespace

void calcEndTurn(const Board& board, Tile* placed, ScoreLedger& ledger,
                 std::vector<ScoreAnimation>& animationData) {
  const Cell cell = placed->indexes;
  const std::int32_t at = board.indexAt(cell);
  if (at < 0 || board.tileAt(at) != placed) throw std::logic_error("the traced tile is not on the board");
  // The tile's regions are traced only when a finished one holds a piece:
  // otherwise nothing is awarded for them.
  if (finishedRegionHoldsPiece(board, at)) {
    RegionCalc calc;
    for (int s = 0; s < 5; ++s) calc.traverseRegion(board, placed, s);

    // A region reached from two sides of the tile is scored once.
    Awarded awarded;
    for (int s = 0; s < 5; ++s) {
      if (!calc.getRegionCompletion(cell, s)) continue;
      const MeepleList& list = calc.meepleList(cell, s);
      if (allAwarded(awarded, list)) continue;
      award(calc.getScoreOfRegion(cell, s), list, awardCells(calc), true, ledger, animationData);
      remember(awarded, list);
    }
  }

  // The first cloister or windmill around the tile that this tile finished.
  const auto ring = board.ringOf(at);
  const auto cells = ringAround(cell);
  // The neighbours whose blocks are full, found without a branch on each:
  // few are.
  unsigned full = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    const std::int32_t i = ring[k];
    full |= static_cast<unsigned>((i >= 0) & (board.ringCount(std::max(i, 0)) == 8)) << k;
  }
  for (; full != 0; full &= full - 1) {
    const auto k = static_cast<std::size_t>(std::countr_zero(full));
    const std::int32_t i = ring[k];
    Tile* t = board.tileAt(i);
    const auto& centre = t->featureObjs[Region::CENTER];
    if (!centre) continue;
    MeepleList list;
    if (t->meeple && t->meeple->regionOnTile == Region::CENTER) list.push_back(t->meeple);
    award(fullBlockValue(*centre), list, blockCells(cells[k]), true, ledger, animationData);
    break;
  }

  // Any other cloister or windmill finished in the same turn: each farmer
  // still standing on a full block scores alone, in board order. Only full
  // blocks can score, and the board lists them.
  thread_local std::vector<std::int32_t> fullWithFarmer;
  fullWithFarmer.clear();
  for (const std::int32_t i : board.fullRings()) {
    const Tile* t = board.tileAt(i);
    if (!t->meeple || t->meeple->regionOnTile != Region::CENTER) continue;
    if (!isCloisterPic(t->picID) && !isWindmillPic(t->picID)) continue;
    fullWithFarmer.push_back(i);
  }
  std::sort(fullWithFarmer.begin(), fullWithFarmer.end());
  for (const std::int32_t i : fullWithFarmer) {
    Tile* t = board.tileAt(i);
    const Feature code = isWindmillPic(t->picID) ? Feature::C2 : Feature::C;
    const int points = tileFeatureInfo(code)->pointValue * 9;
    const MeepleList alone{t->meeple};
    award(points, alone, blockCells(t->indexes), true, ledger, animationData);
  }
}

void calcEndGame(const Board& board, ScoreLedger& ledger, std::vector<ScoreAnimation>& animationData) {
  thread_local Awarded awardedBuffer;
  Awarded& awarded = awardedBuffer;
  awarded.clear();
  // A road or field awarded once holds no meeple that is not awarded, so it
  // is skipped by its region number before it is traced again.
  thread_local std::vector<std::int32_t> awardedRegionsBuffer;
  std::vector<std::int32_t>& awardedRegions = awardedRegionsBuffer;
  awardedRegions.clear();
  // A farm is walked when its first tractor comes; its other tractors find
  // it awarded.
  thread_local std::vector<std::int32_t> awardedFarmsBuffer;
  std::vector<std::int32_t>& awardedFarms = awardedFarmsBuffer;
  awardedFarms.clear();
  const auto& tiles = board.tiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const TilePtr& t = tiles[i];
    if (!t->meeple) continue;
    const Meeple& m = *t->meeple;
    const Cell cell = t->indexes;
    if (m.regionOnTile > -1) {
      const std::int32_t region =
          m.regionOnTile < Region::CENTER ? board.regionOf(static_cast<std::int32_t>(i), m.regionOnTile) : -1;
      if (region >= 0 &&
          std::find(awardedRegions.begin(), awardedRegions.end(), region) != awardedRegions.end()) {
        continue;
      }
      RegionCalc calc(true);
      calc.traverseRegion(board, t.get(), m.regionOnTile);
      const MeepleList& list = calc.meepleList(cell, m.regionOnTile);
      if (allAwarded(awarded, list)) continue;
      if (m.regionOnTile == Region::CENTER && isWindmillPic(t->picID) && !ringFull(board, cell)) {
        continue;
      }
      award(calc.getScoreOfRegion(cell, m.regionOnTile), list, awardCells(calc), false, ledger,
            animationData);
      remember(awarded, list);
      if (region >= 0) awardedRegions.push_back(region);
    } else if (m.quadrantOnTile > -1 && m.quadrantOnTile < 4) {
      const std::int32_t farm = board.farmOf(static_cast<std::int32_t>(i), m.quadrantOnTile);
      if (std::find(awardedFarms.begin(), awardedFarms.end(), farm) != awardedFarms.end()) continue;
      FarmWalk walk(board);
      walk.walk(static_cast<std::int32_t>(i), m.quadrantOnTile);
      if (allAwarded(awarded, walk.tractors)) continue;
      award(walk.value(), walk.tractors, walk.cells, false, ledger, animationData);
      remember(awarded, walk.tractors);
      awardedFarms.push_back(farm);
    }
  }
}

}  // namespace tessaland
