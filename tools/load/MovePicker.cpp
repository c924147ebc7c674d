/*
 * Finds a move by trial: the drawn tile is tried on each open cell in four rotations, one fit is
 * drawn at random, and the piece places for that placement are then listed and drawn from. The
 * piece comes second because its legality depends on where and how the tile lies. Nothing is kept
 * between calls except the state of the caller's Random.
 */
#include "tools/load/MovePicker.h"

#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"

namespace tessaland::load {

namespace {

// n must be above 0, since n - 1 would wrap. With n = 4 a draw of 0.6 gives index 2; the last line
// catches a product that reaches n.
std::size_t pickIndex(Random& random, std::size_t n) {
  const auto i = static_cast<std::size_t>(random.next() * static_cast<double>(n));
  return i < n ? i : n - 1;
}

}  // namespace

std::vector<Placement> legalPlacements(const Board& board, const Tile& drawn) {
  std::vector<Placement> out;
  for (const Cell& c : board.openCells()) {
    for (int r = 0; r < 4; ++r) {
      if (canPlace(board, drawn, c.x, c.y, r)) out.push_back(Placement{c.x, c.y, r});
    }
  }
  return out;
}

std::vector<PiecePlace> legalPieces(const Board& board, const Tile& drawn, const Placement& at, int farmers,
                                    int tractors) {
  std::vector<PiecePlace> out;
  if (farmers > 0) {
    for (int side = 0; side < 5; ++side) {
      if (canPlaceMeeple(board, drawn, at.x, at.y, at.rotation, side, -1)) out.push_back(PiecePlace{side, -1});
    }
  }
  if (tractors > 0) {
    // The markers are read from a turned copy, so q counts on the tile as laid, while
    // canPlaceMeeple takes the unturned tile and the rotation separately.
    TilePtr turned = drawn.clone();
    turned->rotate(at.rotation, false);
    for (int q = 0; q < 4; ++q) {
      if (turned->quadMarkerOverrides[static_cast<std::size_t>(q)].has_value() &&
          canPlaceMeeple(board, drawn, at.x, at.y, at.rotation, -1, q)) {
        out.push_back(PiecePlace{-1, q});
      }
    }
  }
  return out;
}

std::optional<protocol::PlaceTileRequest> pickMove(const Board& board, const Tile& drawn, int farmers,
                                                   int tractors, Random& random) {
  const std::vector<Placement> placements = legalPlacements(board, drawn);
  if (placements.empty()) return std::nullopt;
  const Placement& at = placements[pickIndex(random, placements.size())];
  const std::vector<PiecePlace> pieces = legalPieces(board, drawn, at, farmers, tractors);
  // Index pieces.size() stands for no piece.
  const std::size_t choice = pickIndex(random, pieces.size() + 1);
  protocol::PlaceTileRequest move{at.x, at.y, at.rotation, -1, -1};
  // With two pieces choice is 0, 1 or 2, and 2 leaves both fields at -1.
  if (choice < pieces.size()) {
    move.regionOnTile = pieces[choice].region;
    move.quadrantOnTile = pieces[choice].quadrant;
  }
  return move;
}

}  // namespace tessaland::load
