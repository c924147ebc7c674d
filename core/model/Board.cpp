/*
 * Keeps a growing board of tiles and, with each tile laid, updates who its neighbours are, which
 * sides and quadrants belong together, how many of the eight cells around each tile are taken, and
 * which empty cells border the board. Tiles are numbered in the order laid, and side or quadrant k
 * of tile t has the number t * 4 + k in the region and farm union-find arrays. add() logs old
 * values in undo_ and marks where each tile's entries begin in frames_; removeLast() plays them
 * back, so tiles come off only in reverse order. Open cells live in numbered slots that are
 * switched off, not deleted, when a tile covers them.
 */
#include "core/model/Board.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "core/model/FarmEdges.h"
#include "core/model/Region.h"

namespace tessaland {

Board::Board(const std::vector<TilePtr>& tiles) {
  reserveFor(std::max(tiles.size(), static_cast<std::size_t>(TOTAL_TILES)));
  for (const auto& t : tiles) add(t);
}

// The undo log and its frames stay behind, because the slots are renumbered here and logged slot
// numbers would no longer fit. Removing a tile that was laid before the copy therefore rebuilds
// the board.
Board::Board(const Board& other)
    : tiles_(other.tiles_),
      index_(other.index_),
      adjacency_(other.adjacency_),
      regionParent_(other.regionParent_),
      regionSize_(other.regionSize_),
      regionOpen_(other.regionOpen_),
      farmParent_(other.farmParent_),
      farmSize_(other.farmSize_),
      ring_(other.ring_),
      fullRings_(other.fullRings_),
      openListed_(false) {
  // Only the live slots come along, renumbered in their order.
  const std::size_t n = other.openCell_.size();
  // Rounded up to whole 64-slot blocks, the unit appendOpen grows by: 70 slots give (70 + 63) / 64
  // * 64 = 128.
  const std::size_t slots = (n + 63) / 64 * 64;
  openCell_.reserve(slots);
  openFamilies_.reserve(slots);
  openMask_.reserve(slots);
  openLive_.reserve(slots / 64);
  for (std::size_t i = 0; i < n; ++i) {
    // One bit per slot: slot 70 is bit 6 of word 1.
    if (!((other.openLive_[i / 64] >> (i % 64)) & 1)) continue;
    // The entry must follow the cell to its new slot. The slot number is the size before
    // appendOpen adds the cell.
    index_.put(other.openCell_[i], static_cast<std::int32_t>(openCell_.size() * 2 + 1));
    appendOpen(other.openCell_[i], EdgeDemand{other.openFamilies_[i], other.openMask_[i]});
  }
}

Board& Board::operator=(const Board& other) {
  // Builds the copy first and then moves it in; this needs the move assignment, since with this
  // operator alone the line would call itself without end.
  if (this != &other) *this = Board(other);
  return *this;
}

// Both checks come before the first change, so a tile that is refused with an exception leaves the
// board as it was. Whether the tile's edges match its neighbours is not checked; that is up to the
// caller.
void Board::add(TilePtr tile) {
  if (!tile || !tile->positioned()) throw std::invalid_argument("a board tile must stand on a cell");
  const Cell c = tile->indexes;
  const std::int32_t own = index_.find(c);
  if (tileOfEntry(own) >= 0) {
    throw std::invalid_argument("cell " + std::to_string(c.x) + "," + std::to_string(c.y) + " is taken");
  }
  if (tiles_.capacity() == 0) reserveFor(static_cast<std::size_t>(TOTAL_TILES));
  // Everything logged from here on belongs to this tile, and removeLast undoes back to this point.
  frames_.push_back(undo_.size());
  const auto at = static_cast<std::int32_t>(tiles_.size());
  // Pairs from here on are the new tile's own, 20 to 23 for tile 5. removeLast cuts them off
  // whole, so they need no old values.
  firstNewPair_ = at * 4;
  // Even entries are tiles and odd ones open slots: tile 5 is stored as 10, open slot 5 as 11.
  // This overwrites the cell's open entry, which is why it was read into own beforehand.
  index_.put(c, at * 2);
  // One lookup per edge finds a neighbour tile or an open cell.
  std::array<std::int32_t, 4> links{-1, -1, -1, -1};
  std::array<std::int32_t, 4> openNext{-1, -1, -1, -1};
  for (int s = 0; s < 4; ++s) {
    const std::int32_t v = index_.find(acrossSide(c, s));
    openNext[static_cast<std::size_t>(s)] = openOfEntry(v);
    const std::int32_t n = tileOfEntry(v);
    if (n < 0) continue;
    links[static_cast<std::size_t>(s)] = n;
    adjacency_[static_cast<std::size_t>(n)][static_cast<std::size_t>((s + 2) % 4)] = at;
  }
  adjacency_.push_back(links);

  // The new tile's count is the number of taken cells around it, and each of those tiles counts
  // one more. A tile whose count reaches 8 joins fullRings_.
  std::uint8_t around = 0;
  lastRing_ = ringFrom(c, links);
  lastRingTile_ = at;
  for (const std::int32_t m : lastRing_) {
    if (m < 0) continue;
    ++around;
    const auto mi = static_cast<std::size_t>(m);
    log(Change::RING, m, ring_[mi]);
    if (++ring_[mi] == 8) {
      fullRings_.push_back(m);
      log(Change::FULL_RING, m, 0);
    }
  }
  ring_.push_back(around);
  if (around == 8) {
    fullRings_.push_back(at);
    log(Change::FULL_RING, at, 0);
  }

  tiles_.push_back(std::move(tile));
  const Tile& t = *tiles_.back();
  joinRegions(at, t, links);
  joinFarms(at, t, links);
  extendOpenCells(c, openOfEntry(own), links, openNext);
}

// The eight cells around, in ringAround's order, from the edge neighbours'
// links where one of them reaches the corner.
std::array<std::int32_t, 8> Board::ringFrom(Cell c, const std::array<std::int32_t, 4>& links) const {
  // A corner cell is reached in two steps, through the neighbour on side a or else the one on side
  // b. If either stands, its link is the answer, with -1 meaning an empty corner; the index is
  // searched only when both are missing.
  const auto corner = [&](int a, int towardsB, int b, int towardsA, Cell cell) {
    const std::int32_t na = links[static_cast<std::size_t>(a)];
    if (na >= 0) return adjacency_[static_cast<std::size_t>(na)][static_cast<std::size_t>(towardsB)];
    const std::int32_t nb = links[static_cast<std::size_t>(b)];
    if (nb >= 0) return adjacency_[static_cast<std::size_t>(nb)][static_cast<std::size_t>(towardsA)];
    return tileOfEntry(index_.find(cell));
  };
  using R = Region;
  return {links[R::RIGHT],
          corner(R::RIGHT, R::BOTTOM, R::BOTTOM, R::RIGHT, downRightPos(c)),
          links[R::BOTTOM],
          corner(R::LEFT, R::BOTTOM, R::BOTTOM, R::LEFT, downLeftPos(c)),
          links[R::LEFT],
          corner(R::LEFT, R::TOP, R::TOP, R::LEFT, upLeftPos(c)),
          links[R::TOP],
          corner(R::RIGHT, R::TOP, R::TOP, R::RIGHT, upRightPos(c))};
}

std::array<std::int32_t, 8> Board::ringOf(std::int32_t tile) const {
  if (tile == lastRingTile_) return lastRing_;
  return ringFrom(tileAt(tile)->indexes, adjacency_[static_cast<std::size_t>(tile)]);
}

// Room for a whole game, so that a growing board does not reallocate.
void Board::reserveFor(std::size_t n) {
  tiles_.reserve(n);
  adjacency_.reserve(n);
  regionParent_.reserve(n * 4);
  regionSize_.reserve(n * 4);
  regionOpen_.reserve(n * 4);
  farmParent_.reserve(n * 4);
  farmSize_.reserve(n * 4);
  ring_.reserve(n);
  fullRings_.reserve(n);
  // The first tile opens up to four cells and a tile laid against another up to three, and covered
  // slots are kept, hence n * 3 + 4. For n = 10 that is 34, rounded up to 64.
  const std::size_t slots = (n * 3 + 4 + 63) / 64 * 64;
  openCell_.reserve(slots);
  openFamilies_.reserve(slots);
  openMask_.reserve(slots);
  openLive_.reserve(slots / 64);
  undo_.reserve(n * 24);
  frames_.reserve(n);
  index_.reserve(n * 3 + 4);
}

// Hangs the smaller region under the root of the larger and adds its totals there, so sizes and
// open counts hold only at a root. The losing root keeps its own totals, so undoing needs just its
// old parent and the winner's two old totals.
void Board::uniteRegions(std::int32_t a, std::int32_t b) {
  a = findRoot(regionParent_, a);
  b = findRoot(regionParent_, b);
  if (a == b) return;
  if (regionSize_[static_cast<std::size_t>(a)] < regionSize_[static_cast<std::size_t>(b)]) std::swap(a, b);
  const auto ai = static_cast<std::size_t>(a);
  const auto bi = static_cast<std::size_t>(b);
  logPair(Change::REGION_PARENT, b, regionParent_[bi]);
  regionParent_[bi] = a;
  logPair(Change::REGION_SIZE, a, regionSize_[ai]);
  regionSize_[ai] += regionSize_[bi];
  logPair(Change::REGION_OPEN, a, regionOpen_[ai]);
  regionOpen_[ai] += regionOpen_[bi];
}

void Board::uniteFarms(std::int32_t a, std::int32_t b) {
  a = findRoot(farmParent_, a);
  b = findRoot(farmParent_, b);
  if (a == b) return;
  if (farmSize_[static_cast<std::size_t>(a)] < farmSize_[static_cast<std::size_t>(b)]) std::swap(a, b);
  logPair(Change::FARM_PARENT, b, farmParent_[static_cast<std::size_t>(b)]);
  farmParent_[static_cast<std::size_t>(b)] = a;
  logPair(Change::FARM_SIZE, a, farmSize_[static_cast<std::size_t>(a)]);
  farmSize_[static_cast<std::size_t>(a)] += farmSize_[static_cast<std::size_t>(b)];
}

// A side s that does not end traversal joins every side whose code is of
// its family: the groups are the parts of that joining, as sets of sides,
// each named by its first side.
std::array<int, 4> Board::sideGroups(const Tile& tile) {
  // Each side starts as a part of its own, held as a bit set. If sides 0 and 2 share a family and
  // the others stand alone, side 0 gives joined = 5, the parts become 5, 2, 5, 8, and the lowest
  // set bits name the groups 0, 1, 0, 3.
  std::array<unsigned, 4> part{1u, 2u, 4u, 8u};
  std::array<int, 4> family{};
  for (std::size_t o = 0; o < 4; ++o) family[o] = featureFamily(tile.features[o]);
  for (std::size_t s = 0; s < 4; ++s) {
    const auto& f = tile.featureObjs[s];
    if (!f || f->endsTraversal) continue;
    const int joins = featureFamily(f->id);
    unsigned joined = 1u << s;
    for (std::size_t o = 0; o < 4; ++o) joined |= static_cast<unsigned>(family[o] == joins) << o;
    unsigned whole = 0;
    // Every part that touches the joined sides is merged whole, so sides linked through an earlier
    // step come along.
    for (const unsigned p : part) whole |= (p & joined) != 0 ? p : 0u;
    for (unsigned& p : part) p = (p & whole) != 0 ? whole : p;
  }
  std::array<int, 4> group{};
  for (std::size_t s = 0; s < 4; ++s) group[s] = std::countr_zero(part[s]);
  return group;
}

// Names each quadrant by the first one with the same farm number: farms 1, 1, 2, 1 give 0, 0, 2,
// 0. The search stops at q itself at the latest.
std::array<int, 4> Board::quadrantGroups(const Tile& tile) {
  std::array<int, 4> first{};
  for (std::size_t q = 0; q < 4; ++q) {
    std::size_t p = 0;
    while (tile.farms[p] != tile.farms[q]) ++p;
    first[q] = static_cast<int>(p);
  }
  return first;
}

// The sides a trace joins on the tile itself, then each edge: a featured side
// facing an empty cell is an open edge; facing a featured side it joins that
// side's region, whose edge towards this cell is open no more.
void Board::joinRegions(std::int32_t at, const Tile& tile, const std::array<std::int32_t, 4>& links) {
  // On the tile itself the pairs are new, so they are set directly.
  const std::array<int, 4> group = sideGroups(tile);
  // Counts land on the naming side only: groups 0, 1, 0, 3 give sizes 2, 1, 0, 1. The 0 of side 2
  // does no harm, as it is not a root.
  std::array<std::int32_t, 4> sizes{};
  for (const int g : group) ++sizes[static_cast<std::size_t>(g)];
  for (std::size_t s = 0; s < 4; ++s) {
    regionParent_.push_back(at * 4 + group[s]);
    regionSize_.push_back(sizes[s]);
    regionOpen_.push_back(0);
  }
  for (int s = 0; s < 4; ++s) {
    const std::int32_t n = links[static_cast<std::size_t>(s)];
    const int facing = Region::opposite(s);
    const bool neighbourSide = n >= 0 && tileAt(n)->featureObjs[static_cast<std::size_t>(facing)].has_value();
    // The neighbour's edge is closed even if this tile has no feature on that side.
    if (neighbourSide) {
      const auto r = static_cast<std::size_t>(findRoot(regionParent_, n * 4 + facing));
      logPair(Change::REGION_OPEN, static_cast<std::int32_t>(r), regionOpen_[r]);
      regionOpen_[r] -= 1;
    }
    if (!tile.featureObjs[static_cast<std::size_t>(s)]) continue;
    if (n < 0) {
      // An earlier side may already have tied this one to an older region, so the root is looked
      // up afresh and its change logged.
      const auto r = static_cast<std::size_t>(findRoot(regionParent_, at * 4 + s));
      logPair(Change::REGION_OPEN, static_cast<std::int32_t>(r), regionOpen_[r]);
      regionOpen_[r] += 1;
    } else if (neighbourSide) {
      uniteRegions(at * 4 + s, n * 4 + facing);
    }
  }
}

void Board::joinFarms(std::int32_t at, const Tile& tile, const std::array<std::int32_t, 4>& links) {
  // Quadrants of one farm number join on the tile, under the first of them.
  const std::array<int, 4> first = quadrantGroups(tile);
  std::array<std::int32_t, 4> sizes{};
  for (const int p : first) ++sizes[static_cast<std::size_t>(p)];
  for (std::size_t q = 0; q < 4; ++q) {
    farmParent_.push_back(at * 4 + first[q]);
    farmSize_.push_back(sizes[q]);
  }
  for (int q = 0; q < 4; ++q) {
    for (const FarmCrossing& x : FARM_CROSSINGS[static_cast<std::size_t>(q)]) {
      const std::int32_t n = links[static_cast<std::size_t>(x.side)];
      // Only this tile's wall is asked, so facing edges are expected to agree.
      if (n >= 0 && !tile.farmWalls[static_cast<std::size_t>(x.side)]) uniteFarms(at * 4 + q, n * 4 + x.into);
    }
  }
}

// A new last tile: its own cell leaves the open list and its empty neighbours
// not yet listed join at the end, which is where a walk in board order would
// first meet them. Open cells next to the tile now demand its facing codes.
void Board::extendOpenCells(Cell c, std::int32_t own, const std::array<std::int32_t, 4>& links,
                            const std::array<std::int32_t, 4>& openNext) {
  openListed_ = false;
  // Only the live bit is cleared. Deleting the slot would shift the later ones and break their
  // index entries and logged numbers.
  if (own >= 0) {
    setLive(static_cast<std::size_t>(own), false);
    log(Change::OPEN_KILL, own, 0);
  }
  // An empty cell that is not listed has no occupied neighbour, so a new one
  // demands only what this tile shows it; a listed one adds that.
  const Tile& t = *tiles_.back();
  // This order of sides is also the order in which openCells() lists the new cells.
  for (int s : {1, 0, 2, 3}) {
    const auto si = static_cast<std::size_t>(s);
    if (links[si] >= 0) continue;
    const int facing = Region::opposite(s);
    // Two bits per side, so a family must lie in 0 to 3. Family 2 on facing side 3 gives 0x80
    // under mask 0xC0. The mask tells a demanded family 0 from a side with no neighbour.
    const auto families = static_cast<std::uint8_t>(featureFamily(t.features[si]) << (2 * facing));
    const auto mask = static_cast<std::uint8_t>(3u << (2 * facing));
    if (const std::int32_t known = openNext[si]; known >= 0) {
      const auto k = static_cast<std::size_t>(known);
      // Both old bytes share one log value, families low and mask high: 0x80 and 0xC0 become
      // 0xC080.
      log(Change::OPEN_DEMAND, known, openFamilies_[k] | (openMask_[k] << 8));
      openFamilies_[k] = static_cast<std::uint8_t>((openFamilies_[k] & ~mask) | families);
      openMask_[k] = static_cast<std::uint8_t>(openMask_[k] | mask);
      continue;
    }
    const Cell n = acrossSide(c, s);
    const auto slot = static_cast<std::int32_t>(openCell_.size());
    index_.put(n, slot * 2 + 1);
    appendOpen(n, EdgeDemand{families, mask});
    log(Change::OPEN_APPEND, slot, 0);
  }
}

void Board::appendOpen(Cell c, EdgeDemand d) {
  const std::size_t slot = openCell_.size();
  openCell_.push_back(c);
  // The demand arrays grow by zero-filled blocks of 64 along with one live word, so they are
  // usually longer than openCell_, whose size is the true slot count. Slot 64 takes them to 128.
  if (slot % 64 == 0) {
    openFamilies_.resize(slot + 64, 0);
    openMask_.resize(slot + 64, 0);
    openLive_.push_back(0);
  }
  openFamilies_[slot] = d.families;
  openMask_[slot] = d.mask;
  setLive(slot, true);
}

// Exact reverse of appendOpen; there must be a slot to remove. The live bit is cleared before its
// word may go, and the freed places return to zero.
void Board::popOpen() {
  const std::size_t slot = openCell_.size() - 1;
  setLive(slot, false);
  openFamilies_[slot] = 0;
  openMask_[slot] = 0;
  if (slot % 64 == 0) {
    openLive_.pop_back();
    openFamilies_.resize(slot);
    openMask_.resize(slot);
  }
  openCell_.pop_back();
}

void Board::removeLast() {
  if (tiles_.empty()) return;
  openListed_ = false;
  // The rebuild adds the remaining tiles one by one, which gives each a frame, so further removals
  // use the log again.
  if (frames_.empty()) {
    // Laid before this board was copied: no log to undo.
    std::vector<TilePtr> rest(tiles_.begin(), tiles_.end() - 1);
    *this = Board(rest);
    return;
  }
  lastRingTile_ = -1;
  // The tile's cell goes first: undoing the tile may list it as open again.
  index_.erase(tiles_.back()->indexes);
  const std::size_t start = frames_.back();
  frames_.pop_back();
  // Newest first matters, because one tile may change the same value twice: an open count going 3,
  // 2, 3 logs 3 and then 2, and must end on the 3.
  while (undo_.size() > start) {
    const Undo u = undo_.back();
    undo_.pop_back();
    const auto i = static_cast<std::size_t>(u.index);
    switch (u.what) {
      case Change::REGION_PARENT: regionParent_[i] = u.old; break;
      case Change::REGION_SIZE: regionSize_[i] = u.old; break;
      case Change::REGION_OPEN: regionOpen_[i] = u.old; break;
      case Change::FARM_PARENT: farmParent_[i] = u.old; break;
      case Change::FARM_SIZE: farmSize_[i] = u.old; break;
      case Change::RING: ring_[i] = static_cast<std::uint8_t>(u.old); break;
      // Later entries are already undone, so the one to drop is the last.
      case Change::FULL_RING: fullRings_.pop_back(); break;
      case Change::OPEN_DEMAND:
        openFamilies_[i] = static_cast<std::uint8_t>(u.old & 0xff);
        openMask_[i] = static_cast<std::uint8_t>(u.old >> 8);
        break;
      // The slot's demands were not touched while it was off, so the bit and the index entry are
      // enough to bring it back.
      case Change::OPEN_KILL:
        setLive(i, true);
        index_.put(openCell_[i], u.index * 2 + 1);
        break;
      case Change::OPEN_APPEND:
        index_.erase(openCell_.back());
        popOpen();
        break;
    }
  }
  const std::size_t pairs = (tiles_.size() - 1) * 4;
  regionParent_.resize(pairs);
  regionSize_.resize(pairs);
  regionOpen_.resize(pairs);
  farmParent_.resize(pairs);
  farmSize_.resize(pairs);
  ring_.pop_back();

  // The neighbours' links back must be cleared while the leaving tile's own links can still be
  // read.
  for (int s = 0; s < 4; ++s) {
    const std::int32_t n = adjacency_.back()[static_cast<std::size_t>(s)];
    if (n >= 0) adjacency_[static_cast<std::size_t>(n)][static_cast<std::size_t>((s + 2) % 4)] = -1;
  }
  adjacency_.pop_back();
  tiles_.pop_back();
}

void Board::clear() { *this = Board(); }

// Both lists are filled in the same pass, so demand i belongs to cell i of openCells().
const std::vector<Board::EdgeDemand>& Board::openDemands() const {
  openCells();
  return openDemands_;
}

// The lists are refilled in place on the first call after a tile is added or removed, so a
// reference taken earlier then shows the new contents. This const method writes to the board,
// which matters if threads share one.
const std::vector<Cell>& Board::openCells() const {
  if (!openListed_) {
    openCells_.clear();
    openDemands_.clear();
    for (std::size_t i = 0; i < openCell_.size(); ++i) {
      if (!((openLive_[i / 64] >> (i % 64)) & 1)) continue;
      openCells_.push_back(openCell_[i]);
      openDemands_.push_back(EdgeDemand{openFamilies_[i], openMask_[i]});
    }
    openListed_ = true;
  }
  return openCells_;
}

}  // namespace tessaland
