// The end of a turn traces only what scores and the end of the game walks
// each region and farm once; over whole random games, with players that put
// pieces wherever they can, every award, its cells, centre, pieces and order,
// every returned farmer and every score must be what a literal reading of the
// rules gives: trace all five sides, award each finished region once, the
// first finished block around the tile, then every full block with a farmer;
// at the end trace every piece's feature afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/model/Region.h"
#include "core/model/TileCatalogue.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/rules/QuadCalc.h"
#include "core/rules/RegionCalc.h"
#include "core/rules/Scoring.h"
#include "core/util/Random.h"

namespace tessaland {
namespace {

// Relies on next() staying in [0, 1), so the cast yields 0 to n - 1: with n = 4, 0.99 gives 3. The
// results index vectors, so n must be at least 1.
int below(SeededRandom& rng, int n) { return static_cast<int>(rng.next() * n); }

namespace literal {

using Awarded = std::vector<const Meeple*>;

// Pieces are matched by address and the stored pointers are never followed. An empty list counts
// as not yet awarded; award() then drops it.
bool allAwarded(const Awarded& awarded, const MeepleList& list) {
  if (list.empty()) return false;
  return std::all_of(list.begin(), list.end(), [&](const MeeplePtr& m) {
    return std::find(awarded.begin(), awarded.end(), m.get()) != awarded.end();
  });
}

// Counts the pieces per player, then pays the full points to each player who reaches the highest
// count. With two pieces of 9 and one of 10 just 9 is paid; with one each, both are. Points of 0
// still produce a record.
void award(int points, const MeepleList& meeples, const std::vector<Cell>& cells, bool returnMeeples,
           ScoreLedger& ledger, std::vector<ScoreAnimation>& out) {
  if (meeples.empty()) return;
  std::vector<std::pair<int, int>> counts;
  int highest = 0;
  Cell center;
  std::vector<MeepleRaw> raws;
  for (const MeeplePtr& m : meeples) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == m->playerID; });
    if (it == counts.end()) it = counts.insert(counts.end(), {m->playerID, 0});
    highest = std::max(highest, ++it->second);
    // Overwritten on each pass, so the centre ends up as the cell of the last piece in the list.
    if (m->parentTile != nullptr) center = m->parentTile->indexes;
    // Taken before the piece leaves its tile, so the record describes it where it stood.
    raws.push_back(m->getRaw());
    if (returnMeeples) {
      ledger.returnFarmer(m->playerID);
      if (m->parentTile != nullptr) m->parentTile->removeModelMeeple();
    }
  }
  // Walking the ledger rather than counts puts tied winners in seat order, whichever piece the
  // trace met first.
  for (std::size_t seat = 0; seat < ledger.seatCount(); ++seat) {
    const int id = ledger.seatPlayerID(seat);
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == id; });
    if (it == counts.end() || it->second != highest) continue;
    ledger.addScore(id, points);
    out.push_back(ScoreAnimation{cells, points, center, id, raws});
  }
}

// The cell comes first, then its ring; the order matters because whole records are compared for
// equality.
std::vector<Cell> blockCells(Cell c) {
  std::vector<Cell> cells{c};
  for (const Cell& n : ringAround(c)) cells.push_back(n);
  return cells;
}

bool ringFull(const Board& board, Cell c) {
  for (const Cell& n : ringAround(c)) {
    if (board.at(n) == nullptr) return false;
  }
  return true;
}

// The points belong to the whole calc, not to one region, so awards made from a shared calc list
// the same cells.
const std::vector<Cell>& awardCells(const RegionCalc& calc) {
  return calc.getCompletedTilePoints().empty() ? calc.getInCompletedTilePoints() : calc.getCompletedTilePoints();
}

void endTurn(const Board& board, Tile* placed, ScoreLedger& ledger, std::vector<ScoreAnimation>& out) {
  const Cell cell = placed->indexes;
  RegionCalc calc;
  // Tracing is complete before the first award, since awards take pieces off the tiles and list
  // cells gathered from every side.
  for (int s = 0; s < 5; ++s) calc.traverseRegion(board, placed, s);
  Awarded awarded;
  for (int s = 0; s < 5; ++s) {
    if (!calc.getRegionCompletion(cell, s)) continue;
    const MeepleList list = calc.getMeepleList(cell, s);
    // A road that leaves the tile by two sides yields the same pieces for both; the second side is
    // skipped here.
    if (allAwarded(awarded, list)) continue;
    award(calc.getScoreOfRegion(cell, s), list, awardCells(calc), true, ledger, out);
    for (const auto& m : list) awarded.push_back(m.get());
  }
  for (const Cell& n : ringAround(cell)) {
    Tile* t = board.at(n);
    if (t == nullptr) continue;
    calc.traverseRegion(board, t, Region::CENTER);
    if (calc.getRegionCompletion(n, Region::CENTER)) {
      award(calc.getScoreOfRegion(n, Region::CENTER), calc.getMeepleList(n, Region::CENTER), blockCells(n), true,
            ledger, out);
      // Leaves the loop even when the finished centre held no piece and award() recorded nothing.
      break;
    }
  }
  for (const TilePtr& t : board.tiles()) {
    // Pieces awarded above have already left their tiles, so this check also keeps them from being
    // paid twice.
    if (!t->meeple || t->meeple->regionOnTile != Region::CENTER) continue;
    if (!isCloisterPic(t->picID) && !isWindmillPic(t->picID)) continue;
    if (!ringFull(board, t->indexes)) continue;
    // Nine cells at the feature's value: a cloister at 2 gives 18, a windmill at 4 gives 36.
    const int points = tileFeatureInfo(isWindmillPic(t->picID) ? Feature::C2 : Feature::C)->pointValue * 9;
    award(points, MeepleList{t->meeple}, blockCells(t->indexes), true, ledger, out);
  }
}

void endGame(const Board& board, ScoreLedger& ledger, std::vector<ScoreAnimation>& out) {
  Awarded awarded;
  for (const TilePtr& t : board.tiles()) {
    if (!t->meeple) continue;
    const Meeple& m = *t->meeple;
    const Cell cell = t->indexes;
    if (m.regionOnTile > -1) {
      // A new calc for each piece keeps the cells of other features out of this award.
      RegionCalc calc(true);
      calc.traverseRegion(board, t.get(), m.regionOnTile);
      const MeepleList list = calc.getMeepleList(cell, m.regionOnTile);
      if (allAwarded(awarded, list)) continue;
      // A windmill pays only with all eight neighbours laid, while a cloister goes on to score as
      // it stands.
      if (m.regionOnTile == Region::CENTER && isWindmillPic(t->picID) && !ringFull(board, cell)) continue;
      award(calc.getScoreOfRegion(cell, m.regionOnTile), list, awardCells(calc), false, ledger, out);
      for (const auto& p : list) awarded.push_back(p.get());
    } else if (m.quadrantOnTile > -1) {
      QuadCalc farms;
      farms.traverseQuadrant(board, t.get(), m.quadrantOnTile);
      const MeepleList list = farms.getMeepleList(cell, m.quadrantOnTile);
      if (allAwarded(awarded, list)) continue;
      // The result is used as points with no factor: a farm with two finished fields has to give
      // 10 here to agree with calcEndGame.
      award(farms.getNumCastles(cell, m.quadrantOnTile), list, farms.getQuadTilePoints(), false, ledger, out);
      for (const auto& p : list) awarded.push_back(p.get());
    }
  }
}

}  // namespace literal

// Two copies of one seeded game, laid move for move: one scored by the
// rules, one by the literal reading.
struct Side {
  Board board;
  std::vector<SeatTally> seats;
  // Writes through to seats, which must therefore be declared first. The test fills seats only
  // after this is built, and a copied Side would still score into the original's seats.
  TallyLedger ledger{seats};
  std::vector<ScoreAnimation> animations;
};

TEST(ScoringWalkTest, WholeGamesScoreAsTheLiteralReading) {
  int awards = 0;
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    SeededRandom rng(seed);
    const int players = 2 + below(rng, 4);
    Side fast;
    Side plain;
    for (int p = 0; p < players; ++p) {
      fast.seats.push_back(SeatTally{9 + p, 0, 7});
      plain.seats.push_back(SeatTally{9 + p, 0, 7});
    }
    const int startPic = 1 + below(rng, TILE_KINDS);
    for (Side* s : {&fast, &plain}) {
      auto start = Tile::fromPic(startPic, 1);
      start->position(0, 0);
      s->board.add(start);
    }
    // Tile 1 is the start, so up to 81 more follow. Pictures are drawn independently, not from a
    // limited bag.
    for (int id = 2; id <= 82; ++id) {
      const int pic = 1 + below(rng, TILE_KINDS);
      const auto options = getPlaceOptions(fast.board, *Tile::fromPic(pic, id));
      if (options.empty()) continue;
      const MarkerPoint at = options[static_cast<std::size_t>(below(rng, static_cast<int>(options.size())))];
      const int player = 9 + below(rng, players);
      // 0 to 4 ask for a side, 5 to 8 for quadrants 0 to 3, and 9 for no piece.
      const int k = below(rng, 10);
      const bool last = id == 82;
      std::vector<Tile*> laid;
      for (Side* s : {&fast, &plain}) {
        // Each board needs its own tile, because scoring removes pieces from the tile itself.
        auto tile = Tile::fromPic(pic, id);
        tile->rotate(at.rotation, false);
        tile->position(at.x, at.y);
        s->board.add(tile);
        laid.push_back(tile.get());
      }
      // Read once while both new tiles are bare; asking again after the first piece is set could
      // give the second board a different answer.
      const FreePlaces free = freePlacesOf(fast.board, laid[0]);
      for (Tile* t : laid) {
        if (k < 5 && free.sides[static_cast<std::size_t>(k)]) t->setModelMeeple(k, -1, player);
        if (k >= 5 && k < 9 && free.quadrants[static_cast<std::size_t>(k - 5)]) t->setModelMeeple(-1, k - 5, player);
      }
      fast.animations.clear();
      plain.animations.clear();
      // The last tile goes straight to the final scoring, with no end-of-turn scoring before it.
      if (last) {
        calcEndGame(fast.board, fast.ledger, fast.animations);
        literal::endGame(plain.board, plain.ledger, plain.animations);
      } else {
        calcEndTurn(fast.board, laid[0], fast.ledger, fast.animations);
        literal::endTurn(plain.board, laid[1], plain.ledger, plain.animations);
      }
      // Stops at the first difference, as later turns would build on boards that no longer match.
      ASSERT_EQ(fast.animations, plain.animations) << "seed " << seed << " tile " << id;
      awards += static_cast<int>(fast.animations.size());
      for (std::size_t p = 0; p < fast.seats.size(); ++p) {
        ASSERT_EQ(fast.seats[p].score, plain.seats[p].score) << "seed " << seed << " tile " << id;
        ASSERT_EQ(fast.seats[p].numFarmers, plain.seats[p].numFarmers) << "seed " << seed << " tile " << id;
      }
    }
  }
  // Guards against games that agree only because little was scored: it demands more than ten
  // awards per seed on average.
  EXPECT_GT(awards, 5000);
}

}  // namespace
}  // namespace tessaland
