/*
 * Keeps a private game that the search can play forward and take back. The constructor clones the
 * board and records the root: its size, its seats and its pieces. From there legalMoves lists what
 * a seat may do with a drawn tile, play carries out one such move and lets the shared rules score
 * it into the seats, and nextSeat tells who follows. After a line of moves, rewind restores the
 * root, so one object serves many lines.
 */
#include "core/robot/search/SearchGame.h"

#include <algorithm>
#include <array>

#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"

namespace tessaland {

namespace {

// Lets the shared scoring write points and returned farmers straight into the seats. It holds only
// a reference, so the vector must outlive it; a player id without a seat changes nothing.
class SeatsLedger final : public ScoreLedger {
 public:
  explicit SeatsLedger(std::vector<SearchSeat>& seats) : seats_(seats) {}
  std::size_t seatCount() const override { return seats_.size(); }
  int seatPlayerID(std::size_t seat) const override { return seats_[seat].playerID; }
  void addScore(int playerID, int points) override {
    for (auto& s : seats_) {
      if (s.playerID == playerID) s.score += points;
    }
  }
  void returnFarmer(int playerID) override {
    for (auto& s : seats_) {
      if (s.playerID == playerID) s.numFarmers += 1;
    }
  }

 private:
  std::vector<SearchSeat>& seats_;
};

std::vector<TilePtr> copyTiles(const std::vector<TilePtr>& tiles) {
  std::vector<TilePtr> out;
  out.reserve(tiles.size());
  for (const auto& t : tiles) out.push_back(t->clone(false, true, true));
  return out;
}

}  // namespace

SearchGame::SearchGame(const std::vector<TilePtr>& board, const ScoreTable& scores, const std::vector<int>& places)
    : board_(copyTiles(board)), rootSize_(board_.size()) {
  for (const auto& e : scores) {
    seats_.push_back(SearchSeat{e.playerID, e.record.score, e.record.numFarmers, e.record.numTractors,
                                e.record.robotLevel, e.record.color});
  }
  rootSeats_ = seats_;
  // The order holds seat indexes, not player ids; unknown and repeated ids are dropped. With seats
  // of players 7, 8, 9 and places 9, 7, it becomes 2, 0, and the loop below appends 1.
  for (int id : places) {
    const std::size_t s = seatOf(id);
    if (s < seats_.size() && std::find(order_.begin(), order_.end(), s) == order_.end()) order_.push_back(s);
  }
  // Seats the turn order leaves out still move, after the others.
  for (std::size_t s = 0; s < seats_.size(); ++s) {
    if (std::find(order_.begin(), order_.end(), s) == order_.end()) order_.push_back(s);
  }
  // Remembers which piece stood on which tile, so that rewind can put it back whatever scoring
  // does to it meanwhile.
  for (const auto& t : board_.tiles()) {
    if (t->meeple) rootPieces_.emplace_back(t.get(), t->meeple);
  }
}

std::size_t SearchGame::seatOf(int playerID) const {
  for (std::size_t s = 0; s < seats_.size(); ++s) {
    if (seats_[s].playerID == playerID) return s;
  }
  // One past the last seat means not found; callers must compare before indexing.
  return seats_.size();
}

std::size_t SearchGame::nextSeat(std::size_t seat) const {
  const auto it = std::find(order_.begin(), order_.end(), seat);
  if (it == order_.end() || order_.empty()) return order_.empty() ? seat : order_.front();
  const auto next = it + 1;
  return next == order_.end() ? order_.front() : *next;
}

// Lists each placement bare first, then with each piece the seat can afford. A seat out of range
// gets bare placements only. The board is changed during the listing but is back as it was on
// return.
std::vector<SearchMove> SearchGame::legalMoves(const Tile& drawn, std::size_t seat) {
  std::vector<SearchMove> moves;
  const SearchSeat* me = seat < seats_.size() ? &seats_[seat] : nullptr;
  const std::vector<Cell> cells = board_.openCells();
  std::array<TilePtr, 4> turned;
  for (int r = 0; r < 4; ++r) {
    turned[static_cast<std::size_t>(r)] = drawn.clone();
    turned[static_cast<std::size_t>(r)]->rotate(r, false);
  }
  for (const Cell& c : cells) {
    std::vector<SideCodes> accepted;
    for (int r = 0; r < 4; ++r) {
      TilePtr& tile = turned[static_cast<std::size_t>(r)];
      // A turn that looks like one already accepted on this cell adds nothing: a tile with four
      // equal sides yields only rotation 0.
      if (std::find(accepted.begin(), accepted.end(), tile->features) != accepted.end()) continue;
      if (!canPlace(board_, drawn, c.x, c.y, r)) continue;
      accepted.push_back(tile->features);
      moves.push_back(SearchMove{c.x, c.y, r, -1, -1});
      if (me == nullptr || (me->numFarmers <= 0 && me->numTractors <= 0)) continue;
      // Free places depend on what the tile joins, so it is laid for the question and taken off
      // again. The four turned tiles are reused for every cell, hence the reset to OFF_BOARD.
      tile->position(c.x, c.y);
      board_.add(tile);
      const FreePlaces free = freePlacesOf(board_, tile.get());
      board_.removeLast();
      tile->position(OFF_BOARD, OFF_BOARD);
      if (me->numFarmers > 0) {
        for (int s = 0; s < 5; ++s) {
          const auto k = static_cast<std::size_t>(s);
          if (free.sides[k] && tile->featureMarkerOverrides[k]) moves.push_back(SearchMove{c.x, c.y, r, s, -1});
        }
      }
      if (me->numTractors > 0) {
        for (int q = 0; q < 4; ++q) {
          const auto k = static_cast<std::size_t>(q);
          if (free.quadrants[k] && tile->quadMarkerOverrides[k]) moves.push_back(SearchMove{c.x, c.y, r, -1, q});
        }
      }
    }
  }
  return moves;
}

// Returns false, with nothing changed, only when the tile cannot lie there. A piece that is not
// allowed or not in hand is dropped and the tile is still laid.
bool SearchGame::play(const Tile& drawn, std::size_t seat, const SearchMove& move, bool last) {
  if (move.rotation < 0 || move.rotation > 3 || !canPlace(board_, drawn, move.x, move.y, move.rotation)) return false;
  SearchSeat* me = seat < seats_.size() ? &seats_[seat] : nullptr;
  int region = -1;
  int quadrant = -1;
  if ((move.region > -1 || move.quadrant > -1) && move.region <= 4 && move.quadrant <= 3 &&
      (move.region < 0 || move.quadrant < 0) &&
      canPlaceMeeple(board_, drawn, move.x, move.y, move.rotation, move.region, move.quadrant)) {
    region = move.region;
    quadrant = move.quadrant;
  }
  TilePtr tile = drawn.clone();
  tile->rotate(move.rotation, false);
  tile->position(move.x, move.y);
  if (me != nullptr) {
    // The piece is set and paid for before scoring, so a feature this tile finishes can count it
    // and hand the farmer back in the same turn.
    if (region > -1 && me->numFarmers > 0) {
      tile->setModelMeeple(region, -1, me->playerID);
      me->numFarmers -= 1;
    } else if (quadrant > -1 && me->numTractors > 0 &&
               tile->quadMarkerOverrides[static_cast<std::size_t>(quadrant)].has_value()) {
      tile->setModelMeeple(-1, quadrant, me->playerID);
      me->numTractors -= 1;
    }
  }
  board_.add(tile);
  SeatsLedger ledger(seats_);
  animations_.clear();
  if (last) {
    calcEndGame(board_, ledger, animations_);
    over_ = true;
  } else {
    calcEndTurn(board_, tile.get(), ledger, animations_);
  }
  return true;
}

// Takes off the tiles laid since the root, newest first, then restores pieces, both ways of the
// link between tile and piece, and the seats as a whole.
void SearchGame::rewind() {
  while (board_.size() > rootSize_) {
    Tile* t = board_.tileAt(static_cast<std::int32_t>(board_.size() - 1));
    t->removeModelMeeple();
    board_.removeLast();
  }
  for (auto& [tile, piece] : rootPieces_) {
    tile->meeple = piece;
    piece->parentTile = tile;
  }
  seats_ = rootSeats_;
  over_ = false;
}

}  // namespace tessaland
