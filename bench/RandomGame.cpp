/*
 * Runs a game from one random generator: the constructor fills the bag and draws the first tile,
 * then each turn lays the drawn tile, may put a piece on it, draws the next and scores. Because
 * all choices share that generator, adding, removing or reordering a draw changes the game a seed
 * gives. A null drawn tile means the bag is used up and leads to the final scoring. Scoring
 * reaches the seats through the ledger, while tractors are counted here and only ever go down.
 */
#include "bench/RandomGame.h"

#include <array>
#include <stdexcept>

#include "core/model/TileCatalogue.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/util/CUtils.h"

namespace tessaland::bench {

RandomGame::RandomGame(std::uint64_t seed, RandomGameOptions options)
    : random_(seed), pieces_(options.pieces) {
  int seats = options.seats;
  // Drawing the number of seats uses up a random number, so a seed can play differently with 0
  // than with the same number of seats given outright. The check below still rejects a given 1.
  if (seats == 0) seats = CUtils::randRange(random_, 2, MAX_PLAYERS);
  if (seats < 2 || seats > MAX_PLAYERS) throw std::invalid_argument("2 to 5 seats");
  seats_.reserve(static_cast<std::size_t>(seats));
  for (int i = 0; i < seats; ++i) seats_.push_back(SeatTally{FIRST_PLAYER_ID + i, 0, START_FARMERS});
  tractors_.assign(static_cast<std::size_t>(seats), START_TRACTORS);

  // Ids run over the rows and, within a row, over its copies; the first copy
  // of the start kind opens the board and the rest go into the bag.
  const int startIndex = CUtils::randRange(random_, 0, TILE_KINDS - 1);
  std::vector<TilePtr> unshuffled;
  unshuffled.reserve(TOTAL_TILES - 1);
  int id = 0;
  const auto& rows = tilesInit();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int copy = 0; copy < rows[r].count; ++copy) {
      auto tile = std::make_shared<Tile>(rows[r], ++id);
      if (static_cast<int>(r) == startIndex && copy == 0) {
        tile->position(0, 0);
        board_.add(std::move(tile));
      } else {
        unshuffled.push_back(std::move(tile));
      }
    }
  }
  // Asks for as many tiles as there are, so the whole set comes back, in random order.
  bag_ = CUtils::getNRandomObjectsFromArray(random_, unshuffled,
                                            static_cast<int>(unshuffled.size()), true);
  current_ = drawNext();
}

// A tile is judged against the board of the moment and, once dropped, is not tried again, even if
// a later board would take it. The index only moves forward, so the emptied pointers behind it are
// not read again.
TilePtr RandomGame::drawNext() {
  while (nextInBag_ < bag_.size()) {
    TilePtr& candidate = bag_[nextInBag_++];
    if (hasValidPlacement(board_, *candidate)) return std::move(candidate);
    ++dropped_;
  }
  return nullptr;
}

RandomGame::Piece RandomGame::choosePiece(Tile& tile, std::size_t seat) {
  const bool hasFarmer = seats_[seat].numFarmers > 0;
  const bool hasTractor = tractors_[seat] > 0;
  if (!hasFarmer && !hasTractor) return {};

  // A piece is offered only where the tile's picture has a place for it.
  std::array<Piece, 10> offered{};
  std::size_t n = 0;
  // Slot 0 means no piece. With 5 sides and 4 quadrants at most 10 slots are filled, the size of
  // the array.
  offered[n++] = Piece{};
  const FreePlaces free = freePlacesOf(board_, &tile);
  if (hasFarmer) {
    for (int s = 0; s < 5; ++s) {
      const auto i = static_cast<std::size_t>(s);
      if (free.sides[i] && tile.featureMarkerOverrides[i]) offered[n++] = Piece{s, -1};
    }
  }
  if (hasTractor) {
    for (int q = 0; q < 4; ++q) {
      const auto i = static_cast<std::size_t>(q);
      if (free.quadrants[i] && tile.quadMarkerOverrides[i]) offered[n++] = Piece{-1, q};
    }
  }
  const int last = static_cast<int>(n) - 1;
  // With two sides and one quadrant offered, last is 3: UNIFORM draws from 0..3 and skips the
  // piece one time in four, EAGER draws from 1..3. With nothing offered both get slot 0.
  const int first = (pieces_ == PiecePolicy::EAGER && last > 0) ? 1 : 0;
  return offered[static_cast<std::size_t>(CUtils::randRange(random_, first, last))];
}

bool RandomGame::playTurn() {
  if (over_) return false;
  if (!current_) {
    endGame();
    return false;
  }
  // Uses the count before this turn is added: with 3 seats and 4 turns played, seat 1 moves.
  const std::size_t seat = static_cast<std::size_t>(turns_) % seats_.size();
  std::vector<MarkerPoint>& options = options_;
  // There is at least one option, because drawNext found a place for this tile and the board has
  // not changed since.
  getPlaceOptions(board_, *current_, options);
  const MarkerPoint& place =
      options[static_cast<std::size_t>(CUtils::randRange(random_, 0, static_cast<int>(options.size()) - 1))];

  // The move into the board empties current_, so the tile is reached through this pointer from
  // then on; the board keeps it alive.
  Tile* tile = current_.get();
  tile->rotate(place.rotation, false);
  tile->position(place.x, place.y);
  board_.add(std::move(current_));
  ++turns_;

  const Piece piece = choosePiece(*tile, seat);
  if (piece.side > -1) {
    tile->setModelMeeple(piece.side, -1, seats_[seat].playerID);
    --seats_[seat].numFarmers;
  } else if (piece.quadrant > -1) {
    tile->setModelMeeple(-1, piece.quadrant, seats_[seat].playerID);
    --tractors_[seat];
  }

  // The tile laid last has no end of turn: the end of the game scores it.
  current_ = drawNext();
  if (!current_) {
    endGame();
    // A tile was laid, so this turn still counts; the next call returns false.
    return true;
  }
  animationData_.clear();
  calcEndTurn(board_, tile, ledger_, animationData_);
  return true;
}

void RandomGame::endGame() {
  animationData_.clear();
  calcEndGame(board_, ledger_, animationData_);
  over_ = true;
}

void RandomGame::playUntilBoardSize(std::size_t n) {
  // Stops short of n if the game ends first, and plays nothing if the board is already that large.
  while (board_.size() < n && playTurn()) {
  }
}

RandomGameResult RandomGame::playToEnd() {
  while (playTurn()) {
  }
  return result();
}

// May be called in mid-game; the scores then lack the end-of-game awards.
RandomGameResult RandomGame::result() const {
  RandomGameResult r;
  r.scores.reserve(seats_.size());
  for (const SeatTally& s : seats_) r.scores.push_back(s.score);
  r.turns = turns_;
  r.dropped = dropped_;
  return r;
}

std::size_t RandomGame::meeplesOnBoard() const {
  std::size_t n = 0;
  for (const TilePtr& t : board_.tiles()) {
    if (t->meeple) ++n;
  }
  return n;
}

RandomGameResult playRandomGame(std::uint64_t seed, RandomGameOptions options) {
  RandomGame game(seed, options);
  return game.playToEnd();
}

}  // namespace tessaland::bench
