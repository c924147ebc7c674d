#include "core/robot/RegionGroupsAI.h"

#include <algorithm>
#include <cstdint>

#include "core/model/CellIndex.h"
#include "core/model/Region.h"
#include "core/robot/AIHelper.h"

namespace tessaland {

// ---------------------------------------------------------------------------
// Field groups. The build uses sides up as it goes (a used side reads "N"),
// on its own copy of the side codes, so that each field is found once and the
// separate caps of one tile can start groups of their own.

namespace {

struct CityBuild {
  const Board& board;
  const CellIndex& positions;
  int robotID;
  std::vector<std::array<Feature, 5>> codes;
  std::vector<char> visited;
  std::vector<char> inGroup;

  std::size_t positionOf(const Tile* t) const {
    return static_cast<std::size_t>(positions.find(t->indexes));
  }

  void expand(std::size_t t, std::size_t start, TileGroupAI& group) {
    auto& sides = codes[t];
    if (!anyCode(sides, isFieldCode)) return;
    const Tile& tile = *board.tiles()[t];
    bool usedOne = false;
    for (int s = 0; s < 4; ++s) {
      const auto si = static_cast<std::size_t>(s);
      if (!isFieldCode(sides[si])) continue;
      if (!inGroup[t] && (!visited[t] || t == start)) {
        group.tiles.push_back(&tile);
        if (anyCode(sides, [](Feature f) { return f == Feature::FM; })) group.tiles.push_back(&tile);
        inGroup[t] = 1;
        visited[t] = 1;
        if (tile.meeple && tile.meeple->regionOnTile == s) {
          group.meepleStatus.status =
              tile.meeple->playerID == robotID ? MeepleStatus::MEEPLE_MINE : MeepleStatus::MEEPLE_OTHERS;
        }
      }
      // Of several caps of one tile only the first met is used up.
      if (sides[si] != Feature::FC || !usedOne) {
        sides[si] = Feature::N;
        usedOne = true;
      }
      const Cell beyond = acrossSide(tile.indexes, s);
      const Tile* next = board.at(beyond);
      if (next == nullptr) {
        if (std::find(group.openings.begin(), group.openings.end(), beyond) == group.openings.end()) {
          group.openings.push_back(beyond);
        }
        continue;
      }
      const std::size_t u = positionOf(next);
      if (!inGroup[u] && !visited[u] && isFieldCode(codes[u][static_cast<std::size_t>(Region::opposite(s))])) {
        expand(u, start, group);
      }
    }
  }
};

int stageLimit(int stage) {
  switch (stage) {
    case AIHelper::BEGIN: return 3;
    case AIHelper::MIDDLE: return 2;
    default: return 1;
  }
}

void sortByWeight(std::vector<TileGroupAI>& groups) {
  std::stable_sort(groups.begin(), groups.end(),
                   [](const TileGroupAI& a, const TileGroupAI& b) { return a.weight() > b.weight(); });
}

}  // namespace

std::vector<TileGroupAI> RegionGroupsAI::getCityRegions(const Board& board, int robotID, const Tile& dealt,
                                                        int gameStage) {
  const auto& tiles = board.tiles();
  CellIndex positions;
  for (std::size_t i = 0; i < tiles.size(); ++i) positions.put(tiles[i]->indexes, static_cast<std::int32_t>(i));
  CityBuild build{board, positions, robotID, {}, {}, {}};
  build.codes.reserve(tiles.size());
  for (const auto& t : tiles) build.codes.push_back(t->features);
  build.visited.assign(tiles.size(), 0);
  const int limit = stageLimit(gameStage) + AIHelper::getTileCityOpenValue(dealt);

  std::vector<TileGroupAI> kept;
  for (std::size_t i = tiles.size(); i-- > 0;) {
    TileGroupAI group;
    build.inGroup.assign(tiles.size(), 0);
    build.expand(i, i, group);
    if (!group.tiles.empty() && group.meepleStatus.status != MeepleStatus::MEEPLE_OTHERS &&
        static_cast<int>(group.openings.size()) <= limit) {
      kept.push_back(std::move(group));
    }
  }
  sortByWeight(kept);
  return kept;
}

// ---------------------------------------------------------------------------
// Road groups: from each tile with a road side open to an empty cell, the
// road is walked away from that cell to its other end.

std::vector<TileGroupAI> RegionGroupsAI::getRoadRegions(const Board& board, int robotID) {
  const auto& tiles = board.tiles();
  std::vector<TileGroupAI> kept;
  for (std::size_t i = tiles.size(); i-- > 0;) {
    const Tile* tile = tiles[i].get();
    // Start side: the first road side open to an empty cell.
    int entry = -1;
    int exit = -1;
    for (int s = 0; s < 4; ++s) {
      const Feature f = tile->features[static_cast<std::size_t>(s)];
      if (board.occupied(acrossSide(tile->indexes, s))) continue;
      if (f == Feature::RE) {
        entry = s;
        break;
      }
      if (f == Feature::R) {
        entry = s;
        exit = AIHelper::getNextSide(s, *tile);
        break;
      }
    }
    if (entry == -1) continue;

    TileGroupAI group;
    if (!tile->isComplexRoad()) group.openings.push_back(acrossSide(tile->indexes, entry));
    const Tile* from = nullptr;
    // A road never meets a tile twice on a legal board; the bound only keeps
    // a broken board from walking for ever.
    for (std::size_t steps = 0; tile != nullptr && steps <= tiles.size(); ++steps) {
      if (!anyCode(tile->features, isRoadCode)) break;
      group.tiles.push_back(tile);
      if (tile->meeple && (tile->meeple->regionOnTile == entry ||
                           (exit != -1 && tile->meeple->regionOnTile == exit))) {
        group.meepleStatus.status =
            tile->meeple->playerID == robotID ? MeepleStatus::MEEPLE_MINE : MeepleStatus::MEEPLE_OTHERS;
      }
      const int through = exit != -1 ? exit : entry;
      const Cell beyond = acrossSide(tile->indexes, through);
      const Tile* next = board.at(beyond);
      if (next == nullptr) {
        if (std::find(group.openings.begin(), group.openings.end(), beyond) == group.openings.end()) {
          group.openings.push_back(beyond);
        }
        break;
      }
      if (next == from) break;
      entry = Region::opposite(through);
      exit = next->isComplexRoad() ? -1 : AIHelper::getNextSide(entry, *next);
      from = tile;
      tile = next;
    }
    if (!group.tiles.empty() && group.meepleStatus.status != MeepleStatus::MEEPLE_OTHERS &&
        !AIHelper::pathHasOpening(kept, group.openings)) {
      kept.push_back(std::move(group));
    }
  }
  sortByWeight(kept);
  return kept;
}

}  // namespace tessaland
