#include "core/model/Board.h"

#include <algorithm>
#include <stdexcept>

#include "core/model/FarmEdges.h"
#include "core/model/Region.h"

namespace tessaland {

Board::Board(const std::vector<TilePtr>& tiles) {
  reserveFor(std::max(tiles.size(), static_cast<std::size_t>(TOTAL_TILES)));
  for (const auto& t : tiles) add(t);
}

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
      open_(other.open_),
      openSeq_(other.openSeq_),
      nextSeq_(other.nextSeq_),
      openIndex_(other.openIndex_),
      openListed_(false) {}

Board& Board::operator=(const Board& other) {
  if (this != &other) *this = Board(other);
  return *this;
}

void Board::add(TilePtr tile) {
  if (!tile || !tile->positioned()) throw std::invalid_argument("a board tile must stand on a cell");
  if (index_.find(tile->indexes) >= 0) {
    throw std::invalid_argument("cell " + std::to_string(tile->indexes.x) + "," +
                                std::to_string(tile->indexes.y) + " is taken");
  }
  if (tiles_.capacity() == 0) reserveFor(static_cast<std::size_t>(TOTAL_TILES));
  frames_.push_back(undo_.size());
  const auto at = static_cast<std::int32_t>(tiles_.size());
  firstNewPair_ = at * 4;
  const Cell c = tile->indexes;
  index_.put(c, at);
  std::array<std::int32_t, 4> links{-1, -1, -1, -1};
  for (int s = 0; s < 4; ++s) {
    const std::int32_t n = index_.find(acrossSide(c, s));
    if (n < 0) continue;
    links[static_cast<std::size_t>(s)] = n;
    adjacency_[static_cast<std::size_t>(n)][static_cast<std::size_t>((s + 2) % 4)] = at;
  }
  adjacency_.push_back(links);

  std::uint8_t around = 0;
  for (const std::int32_t m : ringFrom(c, links)) {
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
  extendOpenCells(c, links);
}

// The eight cells around, in ringAround's order, from the edge neighbours'
// links where one of them reaches the corner.
std::array<std::int32_t, 8> Board::ringFrom(Cell c, const std::array<std::int32_t, 4>& links) const {
  const auto corner = [&](int a, int towardsB, int b, int towardsA, Cell cell) {
    const std::int32_t na = links[static_cast<std::size_t>(a)];
    if (na >= 0) return adjacency_[static_cast<std::size_t>(na)][static_cast<std::size_t>(towardsB)];
    const std::int32_t nb = links[static_cast<std::size_t>(b)];
    if (nb >= 0) return adjacency_[static_cast<std::size_t>(nb)][static_cast<std::size_t>(towardsA)];
    return index_.find(cell);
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
  open_.reserve(n * 2 + 4);
  openSeq_.reserve(n * 2 + 4);
  killed_.reserve(n);
  undo_.reserve(n * 24);
  frames_.reserve(n);
  index_.reserve(n);
  openIndex_.reserve(n + 4);
}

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

// The sides a trace joins on the tile itself, then each edge: a featured side
// facing an empty cell is an open edge; facing a featured side it joins that
// side's region, whose edge towards this cell is open no more.
void Board::joinRegions(std::int32_t at, const Tile& tile, const std::array<std::int32_t, 4>& links) {
  // On the tile itself: a side that does not end traversal joins every
  // side of its family. The tile's own pairs are new, so they are set
  // directly, each to the first side of its group.
  std::array<int, 4> group{0, 1, 2, 3};
  for (int s = 0; s < 4; ++s) {
    const auto& f = tile.featureObjs[static_cast<std::size_t>(s)];
    if (!f || f->endsTraversal) continue;
    for (int o = 0; o < 4; ++o) {
      if (o == s || !featuresBindCodes(tile.features[static_cast<std::size_t>(o)], f->id)) continue;
      const int from = group[static_cast<std::size_t>(o)];
      const int to = group[static_cast<std::size_t>(s)];
      for (int& g : group) g = g == from ? std::min(from, to) : g == to ? std::min(from, to) : g;
    }
  }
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
    if (neighbourSide) {
      const auto r = static_cast<std::size_t>(findRoot(regionParent_, n * 4 + facing));
      logPair(Change::REGION_OPEN, static_cast<std::int32_t>(r), regionOpen_[r]);
      regionOpen_[r] -= 1;
    }
    if (!tile.featureObjs[static_cast<std::size_t>(s)]) continue;
    if (n < 0) {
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
  std::array<std::int32_t, 4> first{};
  std::array<std::int32_t, 4> sizes{};
  for (std::size_t q = 0; q < 4; ++q) {
    std::size_t p = 0;
    while (tile.farms[p] != tile.farms[q]) ++p;
    first[q] = static_cast<std::int32_t>(p);
    ++sizes[p];
  }
  for (std::size_t q = 0; q < 4; ++q) {
    farmParent_.push_back(at * 4 + first[q]);
    farmSize_.push_back(sizes[q]);
  }
  for (int q = 0; q < 4; ++q) {
    for (const FarmCrossing& x : FARM_CROSSINGS[static_cast<std::size_t>(q)]) {
      const std::int32_t n = links[static_cast<std::size_t>(x.side)];
      if (n >= 0 && !tile.farmWalls[static_cast<std::size_t>(x.side)]) uniteFarms(at * 4 + q, n * 4 + x.into);
    }
  }
}

// A new last tile: its own cell leaves the open list and its empty neighbours
// not yet listed join at the end, which is where a walk in board order would
// first meet them. Open cells next to the tile now demand its facing codes.
void Board::extendOpenCells(Cell c, const std::array<std::int32_t, 4>& links) {
  openListed_ = false;
  if (const std::int32_t own = openIndex_.find(c); own >= 0) {
    const std::size_t at = openPosition(own);
    killed_.push_back(open_[at]);
    log(Change::OPEN_KILL, own, 0);
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(at));
    openSeq_.erase(openSeq_.begin() + static_cast<std::ptrdiff_t>(at));
    openIndex_.erase(c);
  }
  // An empty cell that is not listed has no occupied neighbour, so a new one
  // demands only what this tile shows it; a listed one adds that.
  const Tile& t = *tiles_.back();
  for (int s : {1, 0, 2, 3}) {
    if (links[static_cast<std::size_t>(s)] >= 0) continue;
    const Cell n = acrossSide(c, s);
    const int facing = Region::opposite(s);
    const auto families = static_cast<std::uint8_t>(featureFamily(t.features[static_cast<std::size_t>(s)]) << (2 * facing));
    const auto mask = static_cast<std::uint8_t>(3u << (2 * facing));
    if (const std::int32_t known = openIndex_.find(n); known >= 0) {
      EdgeDemand& d = open_[openPosition(known)].demand;
      log(Change::OPEN_DEMAND, known, d.families | (d.mask << 8));
      d.families = static_cast<std::uint8_t>((d.families & ~mask) | families);
      d.mask = static_cast<std::uint8_t>(d.mask | mask);
      continue;
    }
    const std::int32_t seq = nextSeq_++;
    open_.push_back(OpenEntry{n, EdgeDemand{families, mask}});
    openSeq_.push_back(seq);
    openIndex_.put(n, seq);
    log(Change::OPEN_APPEND, seq, 0);
  }
}

// Open cells are listed by the number each got when found, so a cell's place
// in the list is found by halving.
std::size_t Board::openPosition(std::int32_t seq) const {
  return static_cast<std::size_t>(std::lower_bound(openSeq_.begin(), openSeq_.end(), seq) - openSeq_.begin());
}

void Board::removeLast() {
  if (tiles_.empty()) return;
  openListed_ = false;
  if (frames_.empty()) {
    // Laid before this board was copied: no log to undo.
    std::vector<TilePtr> rest(tiles_.begin(), tiles_.end() - 1);
    *this = Board(rest);
    return;
  }
  const std::size_t start = frames_.back();
  frames_.pop_back();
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
      case Change::FULL_RING: fullRings_.pop_back(); break;
      case Change::OPEN_DEMAND:
        open_[openPosition(u.index)].demand =
            EdgeDemand{static_cast<std::uint8_t>(u.old & 0xff), static_cast<std::uint8_t>(u.old >> 8)};
        break;
      case Change::OPEN_KILL: {
        const auto at = static_cast<std::ptrdiff_t>(
            std::lower_bound(openSeq_.begin(), openSeq_.end(), u.index) - openSeq_.begin());
        open_.insert(open_.begin() + at, killed_.back());
        openSeq_.insert(openSeq_.begin() + at, u.index);
        openIndex_.put(killed_.back().cell, u.index);
        killed_.pop_back();
        break;
      }
      case Change::OPEN_APPEND:
        openIndex_.erase(open_.back().cell);
        open_.pop_back();
        openSeq_.pop_back();
        nextSeq_ = u.index;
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

  index_.erase(tiles_.back()->indexes);
  for (int s = 0; s < 4; ++s) {
    const std::int32_t n = adjacency_.back()[static_cast<std::size_t>(s)];
    if (n >= 0) adjacency_[static_cast<std::size_t>(n)][static_cast<std::size_t>((s + 2) % 4)] = -1;
  }
  adjacency_.pop_back();
  tiles_.pop_back();
}

void Board::clear() { *this = Board(); }

const std::vector<Board::EdgeDemand>& Board::openDemands() const {
  openCells();
  return openDemands_;
}

const std::vector<Cell>& Board::openCells() const {
  if (!openListed_) {
    openCells_.clear();
    openDemands_.clear();
    for (const OpenEntry& e : open_) {
      openCells_.push_back(e.cell);
      openDemands_.push_back(e.demand);
    }
    openListed_ = true;
  }
  return openCells_;
}

}  // namespace tessaland
