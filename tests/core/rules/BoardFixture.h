#pragma once
// Boards for the rules tests, written the way the tiles were laid:
//
//   makeBoard({{32, 0, 0},                                  // pic, cell
//              {24, 0, 1, 0, farmer(Region::TOP, 9)},       // ... rotation, piece
//              {21, 1, 1, 3, tractor(Quadrant::TOP_LEFT, -1)}});
//
// List order is board order (the first entry is the start tile) and tiles get
// ids 1, 2, ... in that order. makeBoard refuses a board that could not have
// been laid: a tile that touches no earlier tile, or an edge whose codes do
// not join. Tests about illegal boards use makeAnyBoard.

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/Board.h"
#include "core/model/MarkerPoint.h"
#include "core/model/Region.h"
#include "core/model/Tile.h"

namespace tessaland {

// Readable failure messages for the values the rules hand back.
inline void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.x << "," << c.y << ")"; }
inline void PrintTo(const MarkerPoint& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << " r" << p.rotation << ")";
}

}  // namespace tessaland

namespace tessaland::fixture {

// A farmer (side or centre) or a tractor (quadrant) and its owner; the
// default is no piece.
struct Piece {
  int region = -1;
  int quadrant = -1;
  int playerID = 0;
};
inline Piece farmer(int region, int playerID) { return Piece{region, -1, playerID}; }
inline Piece tractor(int quadrant, int playerID) { return Piece{-1, quadrant, playerID}; }

struct TileAt {
  TileAt(int picture, int cellX, int cellY, int turns = 0, Piece onTile = Piece{})
      : pic(picture), x(cellX), y(cellY), rotation(turns), piece(onTile) {}
  int pic;
  int x;
  int y;
  int rotation;
  Piece piece;
};

// A model-only tile of the catalogue row, turned, on its cell, with its piece.
inline TilePtr makeTile(const TileAt& t, int id) {
  TilePtr tile = Tile::fromPic(t.pic, id);
  tile->rotate(t.rotation, false);
  tile->position(t.x, t.y);
  tile->setModelMeeple(t.piece.region, t.piece.quadrant, t.piece.playerID);
  return tile;
}

// A tile as drawn from the bag: unplaced, in the given rotation.
inline TilePtr drawnTile(int pic, int rotation = 0, int id = 99) {
  TilePtr tile = Tile::fromPic(pic, id);
  tile->rotate(rotation, false);
  return tile;
}

// Why the board could not have been laid in list order; empty when it could.
inline std::string layingProblems(const Board& board) {
  const auto& tiles = board.tiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = *tiles[i];
    bool touchesEarlier = false;
    for (int side = 0; side < 4; ++side) {
      const Tile* n = board.at(acrossSide(t.indexes, side));
      if (n == nullptr) continue;
      if (!Region::featuresBind(t.features[static_cast<std::size_t>(side)],
                                n->features[static_cast<std::size_t>(Region::opposite(side))])) {
        return "pic " + std::to_string(t.picID) + " at " + std::to_string(t.indexes.x) + "," +
               std::to_string(t.indexes.y) + " does not join its " + Region::name(side) +
               " neighbour";
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (tiles[j].get() == n) touchesEarlier = true;
      }
    }
    if (i > 0 && !touchesEarlier) {
      return "pic " + std::to_string(t.picID) + " at " + std::to_string(t.indexes.x) + "," +
             std::to_string(t.indexes.y) + " touches no earlier tile";
    }
  }
  return "";
}

inline Board makeAnyBoard(std::initializer_list<TileAt> tiles) {
  Board board;
  int id = 1;
  for (const TileAt& t : tiles) board.add(makeTile(t, id++));
  return board;
}

inline Board makeBoard(std::initializer_list<TileAt> tiles) {
  Board board = makeAnyBoard(tiles);
  if (const std::string problem = layingProblems(board); !problem.empty()) {
    throw std::logic_error("fixture is not a legal board: " + problem);
  }
  return board;
}

// Appends a tile as the one laid last (what calcEndTurn scores) and returns it.
inline Tile* lay(Board& board, const TileAt& t) {
  board.add(makeTile(t, static_cast<int>(board.size()) + 1));
  if (const std::string problem = layingProblems(board); !problem.empty()) {
    throw std::logic_error("laid tile makes an illegal board: " + problem);
  }
  return board.at(t.x, t.y);
}

}  // namespace tessaland::fixture
