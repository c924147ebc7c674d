#pragma once
// The tiles on the table, in placement order (the start tile first), with a
// cell index so that lookups do not scan the list, the open cells next to the
// board in the order a walk over the list would find them, and the roads,
// fields and farms as they grow, so that whether a region is finished or
// which region a side belongs to needs no walk. Every change of add() is
// logged, so removeLast() takes a trial tile back exactly.

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/CellIndex.h"
#include "core/model/Tile.h"

namespace tessaland {

class Board {
 public:
  Board() = default;
  // Throws std::invalid_argument when a tile is not on a cell or two tiles
  // share one.
  explicit Board(const std::vector<TilePtr>& tiles);
  // A copy answers every question as the original, but does not carry the
  // original's log: taking back a tile laid before the copy rebuilds the
  // board from its tiles.
  Board(const Board& other);
  Board& operator=(const Board& other);
  Board(Board&&) noexcept = default;
  Board& operator=(Board&&) noexcept = default;

  const std::vector<TilePtr>& tiles() const { return tiles_; }
  std::size_t size() const { return tiles_.size(); }
  bool empty() const { return tiles_.empty(); }

  Tile* at(int x, int y) const {
    const std::int32_t i = indexAt(Cell{x, y});
    return i < 0 ? nullptr : tiles_[static_cast<std::size_t>(i)].get();
  }
  Tile* at(Cell c) const { return at(c.x, c.y); }
  bool occupied(Cell c) const { return at(c) != nullptr; }

  // Board order positions: the position of the tile on a cell (-1 for none),
  // the tile at a position, and the position of the tile across side 0..3 of
  // the tile at position i (-1 at an open edge). Traversals walk these.
  std::int32_t indexAt(Cell c) const { return tileOfEntry(index_.find(c)); }
  Tile* tileAt(std::int32_t i) const { return tiles_[static_cast<std::size_t>(i)].get(); }
  std::int32_t neighbourIndex(std::int32_t i, int side) const {
    return adjacency_[static_cast<std::size_t>(i)][static_cast<std::size_t>(side)];
  }

  // Appends a tile standing on an empty cell; throws std::invalid_argument
  // otherwise. The tile's codes must not change while it is on the board.
  void add(TilePtr tile);
  // Takes the last tile off again (trial placements).
  void removeLast();
  void clear();

  // Roads and fields: the pairs (tile, side 0..3) that a trace from one of
  // them reaches form one region, named by the number regionOf gives every
  // pair of it (-1 for a side without a feature). The number of a region
  // changes as regions merge; compare numbers taken on the same board. Its
  // open edges are the traced edges that lead to an empty cell: none means
  // finished. Tracing enters every side of a tile's family from a side that
  // does not end traversal, and the catalogue never puts ending and
  // non-ending codes of one family on one tile, so these are symmetric.
  std::int32_t regionOf(std::int32_t tile, int side) const {
    if (!tileAt(tile)->featureObjs[static_cast<std::size_t>(side)]) return -1;
    return findRoot(regionParent_, tile * 4 + side);
  }
  int openEdges(std::int32_t region) const { return regionOpen_[static_cast<std::size_t>(region)]; }
  bool sideFinished(std::int32_t tile, int side) const {
    const std::int32_t r = regionOf(tile, side);
    return r >= 0 && openEdges(r) == 0;
  }
  // Farms: the pairs (tile, quadrant) one farm trace reaches.
  std::int32_t farmOf(std::int32_t tile, int quadrant) const { return findRoot(farmParent_, tile * 4 + quadrant); }
  // Occupied cells among the eight around the tile.
  int ringCount(std::int32_t tile) const { return ring_[static_cast<std::size_t>(tile)]; }
  // The positions of the eight cells around the tile (-1 for empty ones), in
  // the order of ringAround.
  std::array<std::int32_t, 8> ringOf(std::int32_t tile) const;
  // The tiles whose eight cells around are all taken, in the order they
  // filled up.
  const std::vector<std::int32_t>& fullRings() const { return fullRings_; }

  // Empty cells with an occupied edge neighbour, ordered as found by walking
  // the tiles in board order and, for each, the cells above, left, right and
  // below.
  const std::vector<Cell>& openCells() const;

  // What the occupied neighbours of each open cell demand of a tile laid
  // there, in the order of openCells(): per side of the new tile (LEFT, TOP,
  // RIGHT, BOTTOM) two bits of the facing code's family, and a mask with both
  // bits set for each side that has a neighbour. A tile whose side families
  // pack to p fits exactly when ((families ^ p) & mask) == 0.
  struct EdgeDemand {
    std::uint8_t families = 0;
    std::uint8_t mask = 0;
  };
  const std::vector<EdgeDemand>& openDemands() const;
  // Both as the board keeps them: one slot per cell ever found open, in the
  // order found, in parallel arrays so that a scan can take many demands at
  // once; a slot whose cell was taken since stays, with its bit in `live`
  // cleared (bit i % 64 of word i / 64). There are `count` slots; the
  // demand arrays run on to a whole number of 64 slots with zero bytes.
  struct OpenSlots {
    const Cell* cells;
    const std::uint8_t* families;
    const std::uint8_t* masks;
    const std::uint64_t* live;
    std::size_t count;
  };
  OpenSlots openSlots() const {
    return OpenSlots{openCell_.data(), openFamilies_.data(), openMask_.data(), openLive_.data(),
                     openCell_.size()};
  }
  // How a tile's own sides and quadrants go together before its edges join
  // anything: each gets the first side (quadrant) of its group. A featured
  // side that does not end traversal takes in every side of its family; a
  // quadrant goes with those of the same farm number.
  static std::array<int, 4> sideGroups(const Tile& tile);
  static std::array<int, 4> quadrantGroups(const Tile& tile);

  // The packed side families of codes, as EdgeDemand compares them.
  static std::uint8_t packFamilies(const std::array<Feature, 5>& codes) {
    std::uint8_t p = 0;
    for (unsigned s = 0; s < 4; ++s) p = static_cast<std::uint8_t>(p | (featureFamily(codes[s]) << (2 * s)));
    return p;
  }

 private:
  // Union by size without path compression, so that undoing a union is
  // putting back the values it changed.
  static std::int32_t findRoot(const std::vector<std::int32_t>& parent, std::int32_t x) {
    while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
    return x;
  }
  void uniteRegions(std::int32_t a, std::int32_t b);
  void uniteFarms(std::int32_t a, std::int32_t b);
  void joinRegions(std::int32_t at, const Tile& tile, const std::array<std::int32_t, 4>& links);
  void joinFarms(std::int32_t at, const Tile& tile, const std::array<std::int32_t, 4>& links);
  void extendOpenCells(Cell c, std::int32_t own, const std::array<std::int32_t, 4>& links,
                       const std::array<std::int32_t, 4>& openNext);
  std::array<std::int32_t, 8> ringFrom(Cell c, const std::array<std::int32_t, 4>& links) const;
  void reserveFor(std::size_t n);
  void appendOpen(Cell c, EdgeDemand d);
  void popOpen();
  void setLive(std::size_t slot, bool live) {
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    std::uint64_t& w = openLive_[slot / 64];
    w = live ? (w | bit) : (w & ~bit);
  }

  // One cell index serves tiles and open cells: a tile's board position p
  // is stored as 2p, an open cell's slot s as 2s + 1.
  static std::int32_t tileOfEntry(std::int32_t v) { return (v & 1) ? -1 : v >> 1; }
  static std::int32_t openOfEntry(std::int32_t v) { return v >= 0 && (v & 1) ? v >> 1 : -1; }

  // One logged change: which value, where, and what it was.
  enum class Change : std::uint8_t {
    REGION_PARENT, REGION_SIZE, REGION_OPEN, FARM_PARENT, FARM_SIZE, RING, FULL_RING, OPEN_DEMAND, OPEN_KILL,
    OPEN_APPEND
  };
  struct Undo {
    Change what;
    std::int32_t index;
    std::int32_t old;
  };
  void log(Change what, std::int32_t index, std::int32_t old) { undo_.push_back(Undo{what, index, old}); }
  // The pairs of the tile being added go when it goes; only older ones are logged.
  void logPair(Change what, std::int32_t pair, std::int32_t old) {
    if (pair < firstNewPair_) log(what, pair, old);
  }

  std::vector<TilePtr> tiles_;
  CellIndex index_;
  std::vector<std::array<std::int32_t, 4>> adjacency_;
  // Per pair tile * 4 + side (or quadrant); sizes and open edges count at roots.
  std::vector<std::int32_t> regionParent_;
  std::vector<std::int32_t> regionSize_;
  std::vector<std::int32_t> regionOpen_;
  std::vector<std::int32_t> farmParent_;
  std::vector<std::int32_t> farmSize_;
  std::vector<std::uint8_t> ring_;
  std::vector<std::int32_t> fullRings_;
  // Open cells by slot, as openSlots() gives them; a taken cell only loses its
  // live bit, so neither taking nor giving it back moves other slots. A copy
  // leaves the dead slots behind.
  std::vector<Cell> openCell_;
  std::vector<std::uint8_t> openFamilies_;
  std::vector<std::uint8_t> openMask_;
  std::vector<std::uint64_t> openLive_;
  std::vector<Undo> undo_;
  // Where the changes of each of the last frames_.size() tiles start in
  // undo_ (a copy starts without).
  std::vector<std::size_t> frames_;
  std::int32_t firstNewPair_ = 0;  // the first pair of the tile being added
  // The ring of the tile added last, which the end of its turn asks for.
  std::array<std::int32_t, 8> lastRing_{};
  std::int32_t lastRingTile_ = -1;
  mutable std::vector<Cell> openCells_;
  mutable std::vector<EdgeDemand> openDemands_;
  mutable bool openListed_ = true;
};

}  // namespace tessaland
