/*
 * Adds the end-of-game points to a score table for a board that is a known base board plus one
 * tile, without scoring the whole board again. The constructor sums the base board once: the value
 * of each region, the fields beside each farm, and one unit with its piece counts for each feature
 * that holds pieces. addEndGame then recomputes what the new tile joins, surrounds or finishes and
 * reuses the stored value of the other units. When a position does not suit this shortcut, the
 * full scoring of ScoreTurnAI runs instead. The trial board must hold the base tiles at their old
 * indices, with the new tile last.
 */
#include "core/robot/EndGameTrialsAI.h"

#include <algorithm>

#include "core/model/FarmEdges.h"
#include "core/model/Region.h"

namespace tessaland {

namespace {

// Every field scores the same for a farm beside it.
constexpr int FIELD_FOR_FARM = 5;

// Packs a tile and one of its sides or quadrants into one number: tile 3, side 2 gives 14, and 14
// / 4 and 14 % 4 give them back. Region and farm numbers are such pairs too, so they can index the
// arrays sized by pairs and can be looked up again on a larger board.
std::int32_t pairOf(std::int32_t tile, int k) { return tile * 4 + k; }

// The region through a pair on a board that has grown since the pair's
// region was numbered.
std::int32_t regionNow(const Board& board, std::int32_t pair) { return board.regionOf(pair / 4, pair % 4); }

bool contains(const std::vector<std::int32_t>& v, std::int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

// Adds k pieces to the player's entry, opening one on first sight. False means the table is full
// and this new player was not counted, so the tally is no longer complete and must not be awarded.
bool EndGameTrialsAI::Counts::add(int playerID, int k) {
  for (std::size_t i = 0; i < size; ++i) {
    if (ids[i] == playerID) {
      n[i] += k;
      return true;
    }
  }
  if (size == MAX_OWNERS) return false;
  ids[size] = playerID;
  n[size++] = k;
  return true;
}

// Stops at the first player that does not fit and leaves the earlier ones added, so the caller has
// to drop the whole tally on false.
bool EndGameTrialsAI::Counts::addAll(const Counts& other) {
  for (std::size_t i = 0; i < other.size; ++i) {
    if (!add(other.ids[i], other.n[i])) return false;
  }
  return true;
}

// The majority takes the whole value, each tied player alike.
void EndGameTrialsAI::award(int value, const Counts& counts, const ScoreTable& scores, std::vector<int>& gains) {
  // With counts 2, 2 and 1 and a value of 6, the first two players gain 6 each and the third
  // nothing. A greatest count of 0 means there are no pieces, and nobody gains.
  int greatest = 0;
  for (std::size_t i = 0; i < counts.size; ++i) greatest = std::max(greatest, counts.n[i]);
  if (greatest == 0) return;
  // gains runs parallel to scores, by position and not by player ID, so the ID has to be matched
  // here.
  for (std::size_t e = 0; e < scores.size(); ++e) {
    for (std::size_t i = 0; i < counts.size; ++i) {
      if (counts.ids[i] == scores[e].playerID && counts.n[i] == greatest) gains[e] += value;
    }
  }
}

EndGameTrialsAI::EndGameTrialsAI(const Board& board) : tiles_(board.size()) {
  const auto n = static_cast<std::int32_t>(board.size());
  const auto pairs = static_cast<std::size_t>(n) * 4;
  regionOfPair_.assign(pairs, -1);
  farmOfPair_.assign(pairs, -1);
  tileSum_.assign(pairs, 0);
  mult_.assign(pairs, 1);
  for (std::int32_t i = 0; i < n; ++i) {
    const Tile& t = *board.tileAt(i);
    // The distinct regions of this tile. A region that reaches several sides must add the tile's
    // value to its sum just once.
    std::array<std::int32_t, 4> seen{-1, -1, -1, -1};
    std::size_t distinct = 0;
    for (int s = 0; s < 4; ++s) {
      const std::int32_t r = board.regionOf(i, s);
      regionOfPair_[static_cast<std::size_t>(pairOf(i, s))] = r;
      farmOfPair_[static_cast<std::size_t>(pairOf(i, s))] = board.farmOf(i, s);
      if (r < 0 || std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
      seen[distinct++] = r;
      const auto& f = t.featureObjs[static_cast<std::size_t>(s)];
      tileSum_[static_cast<std::size_t>(r)] += f->pointValue;
      mult_[static_cast<std::size_t>(r)] = completionMultiplier(f->id);
    }
    // A tile in two or more regions is noted under each of them. If a later tile joins two of
    // these regions, their sums both contain this tile, and addChanges uses the list to take the
    // surplus out.
    if (distinct > 1) {
      for (std::size_t k = 0; k < distinct; ++k) shared_.push_back({seen[k], i});
    }
    // Notes which farm lies beside which field, from each quadrant and the sides next to it. A
    // farmPointValue of 0 marks a feature that gives a farm nothing.
    for (int q = 0; q < 4; ++q) {
      for (int s = 0; s < 4; ++s) {
        const auto& f = t.featureObjs[static_cast<std::size_t>(s)];
        if (!f || f->farmPointValue == 0 || !Region::isAdjacentTo(s, q)) continue;
        farmFields_.push_back({board.farmOf(i, q), board.regionOf(i, s)});
      }
    }
  }
  // Sorting puts the fields of one farm in a single run, and unique leaves each field once in it,
  // so base values can be summed without a check for repeats.
  std::sort(farmFields_.begin(), farmFields_.end());
  farmFields_.erase(std::unique(farmFields_.begin(), farmFields_.end()), farmFields_.end());
  farmFieldsStart_.assign(pairs, 0);
  farmFieldsEnd_.assign(pairs, 0);
  // Walking backwards leaves the lowest position of a farm as its start; walking forwards leaves
  // one past the highest as its end. A run at 4, 5 and 6 gives start 4 and end 7. Farms without
  // fields keep 0 and 0, an empty run.
  for (std::size_t k = farmFields_.size(); k-- > 0;) farmFieldsStart_[static_cast<std::size_t>(farmFields_[k][0])] = static_cast<std::int32_t>(k);
  for (std::size_t k = 0; k < farmFields_.size(); ++k) farmFieldsEnd_[static_cast<std::size_t>(farmFields_[k][0])] = static_cast<std::int32_t>(k + 1);

  // One unit per road, field, centre and farm that holds pieces.
  auto unitFor = [this](Kind kind, std::int32_t key) -> Unit* {
    // The pointer returned is valid only until the next push_back on units_, which is why the
    // callers take units_.back() after adding a unit.
    for (Unit& u : units_) {
      if (u.kind == kind && u.key == key) return &u;
    }
    return nullptr;
  };
  std::vector<std::int32_t> fieldScratch;
  for (std::int32_t i = 0; i < n; ++i) {
    const Tile& t = *board.tileAt(i);
    if (!t.meeple) continue;
    const Meeple& m = *t.meeple;
    // A piece that claims both a region and a quadrant has no single unit here. Clearing usable_
    // sends every later trial on this base to the full scoring.
    if (m.regionOnTile > -1 && m.quadrantOnTile > -1) usable_ = false;
    if (m.regionOnTile > -1 && m.regionOnTile < Region::CENTER) {
      const std::int32_t r = board.regionOf(i, m.regionOnTile);
      if (r < 0) continue;
      Unit* u = unitFor(Kind::REGION, r);
      if (u == nullptr) {
        const auto ri = static_cast<std::size_t>(r);
        // The multiplier counts only for a region without open edges; an unfinished one is worth
        // its plain sum.
        units_.push_back(Unit{Kind::REGION, r, {}, tileSum_[ri] * (board.openEdges(r) == 0 ? mult_[ri] : 1)});
        u = &units_.back();
      }
      // The add stands before the && so that it still runs when usable_ is already false.
      usable_ = u->counts.add(m.playerID) && usable_;
    } else if (m.regionOnTile == Region::CENTER) {
      const auto& c = t.featureObjs[Region::CENTER];
      if (!c) continue;
      const int ring = board.ringCount(i);
      // The centre tile counts along with its neighbours: with a point value of 1 and 5 tiles
      // around it is worth 6. The multiplier applies only when all 8 neighbours are there. The key
      // is the tile index, as a centre never joins another.
      Unit u{Kind::CENTRE, i, {}, c->pointValue * (1 + ring) * (ring == 8 ? completionMultiplier(c->id) : 1)};
      u.counts.add(m.playerID);
      units_.push_back(u);
    } else if (m.regionOnTile == -1 && m.quadrantOnTile > -1 && m.quadrantOnTile < 4) {
      const std::int32_t f = board.farmOf(i, m.quadrantOnTile);
      Unit* u = unitFor(Kind::FARM, f);
      if (u == nullptr) {
        fieldScratch.clear();
        const auto fi = static_cast<std::size_t>(f);
        for (std::int32_t k = farmFieldsStart_[fi]; k < farmFieldsEnd_[fi]; ++k) {
          fieldScratch.push_back(farmFields_[static_cast<std::size_t>(k)][1]);
        }
        int value = 0;
        // Only finished fields pay: a farm beside three fields, two of them closed, is worth 10.
        for (const std::int32_t r : fieldScratch) {
          if (board.openEdges(r) == 0) value += FIELD_FOR_FARM;
        }
        units_.push_back(Unit{Kind::FARM, f, {}, value});
        u = &units_.back();
      }
      usable_ = u->counts.add(m.playerID) && usable_;
    } else if (m.regionOnTile > Region::CENTER) {
      usable_ = false;
    }
  }
}

// The finished fields among base field regions, each once as the trial
// board numbers them.
int EndGameTrialsAI::fieldsValue(const Board& trial, const std::int32_t* first, const std::int32_t* last,
                                 std::vector<std::int32_t>& seen) const {
  // The list may mix base region numbers with pairs of the new tile, since both are looked up as
  // pairs on the trial board. Two base fields that the tile has joined then get the same number
  // and count once. The caller clears seen first; it carries the fields already counted.
  int value = 0;
  for (const std::int32_t* p = first; p != last; ++p) {
    const std::int32_t r = regionNow(trial, *p);
    if (contains(seen, r)) continue;
    seen.push_back(r);
    if (trial.openEdges(r) == 0) value += FIELD_FOR_FARM;
  }
  return value;
}

void EndGameTrialsAI::addEndGame(const Board& trial, ScoreTable& scores) const {
  // The order matters: addChanges runs only for a usable base and a board exactly one tile larger.
  // When it returns false it has not touched scores, so the full scoring starts from the unchanged
  // table.
  if (!usable_ || trial.size() != tiles_ + 1 || !addChanges(trial, scores)) ScoreTurnAI(scores).endGame(trial);
}

// False, with nothing added, when the trial meets what the estimate does not
// model.
bool EndGameTrialsAI::addChanges(const Board& trial, ScoreTable& scores) const {
  const auto at = static_cast<std::int32_t>(tiles_);
  const Tile& tile = *trial.tileAt(at);
  // The buffers keep their memory from call to call, since this runs for many trials, and each
  // thread has its own. Their old contents stay too, so each is reset before use.
  thread_local std::vector<int> gainsBuffer;
  std::vector<int>& gains = gainsBuffer;
  // Points gather here and reach scores only in the last step, so any return of false on the way
  // leaves the table as it was.
  gains.assign(scores.size(), 0);
  // A featured side must face a featured side, as on every legal board.
  for (int s = 0; s < 4; ++s) {
    const std::int32_t nb = trial.neighbourIndex(at, s);
    if (nb < 0) continue;
    const bool mine = tile.featureObjs[static_cast<std::size_t>(s)].has_value();
    const bool theirs = trial.tileAt(nb)->featureObjs[static_cast<std::size_t>(Region::opposite(s))].has_value();
    if (mine != theirs) return false;
    // The farm step below looks at this tile's walls alone when it crosses an edge, so both sides
    // of the edge have to agree.
    if (tile.farmWalls[static_cast<std::size_t>(s)] !=
        trial.tileAt(nb)->farmWalls[static_cast<std::size_t>(Region::opposite(s))]) {
      return false;
    }
  }
  const Meeple* own = tile.meeple.get();
  const auto ring = trial.ringOf(at);

  // The regions and farms of the tile: what joins each of them across its
  // edges, by the numbers of the board before the trial.
  thread_local std::vector<std::int32_t> mergedBuffer;
  thread_local std::vector<std::int32_t> fieldsBuffer;
  thread_local std::vector<std::int32_t> seenBuffer;
  std::vector<std::int32_t>& merged = mergedBuffer;  // base regions and farms the tile joins
  std::vector<std::int32_t>& fields = fieldsBuffer;
  std::vector<std::int32_t>& seen = seenBuffer;
  merged.clear();
  // Whether x is among the base numbers joined since position `from`.
  const auto joined = [&merged](std::size_t from, std::int32_t x) {
    // The start position matters because merged holds regions first and farms after them, and a
    // region and a farm can bear the same number. It also keeps the groups of the tile apart from
    // one another.
    return std::find(merged.begin() + static_cast<std::ptrdiff_t>(from), merged.end(), x) != merged.end();
  };

  std::array<std::int32_t, 4> sideRegion{};
  for (int s = 0; s < 4; ++s) sideRegion[static_cast<std::size_t>(s)] = trial.regionOf(at, s);
  std::array<std::int32_t, 4> quadrantFarm{};
  for (int q = 0; q < 4; ++q) quadrantFarm[static_cast<std::size_t>(q)] = trial.farmOf(at, q);

  // Roads and fields the tile joins.
  std::array<bool, 4> doneSide{};
  // Each region of the tile is handled once, at its lowest side; the inner loop gathers the other
  // sides with the same number.
  for (int s = 0; s < 4; ++s) {
    const std::int32_t root = sideRegion[static_cast<std::size_t>(s)];
    if (root < 0 || doneSide[static_cast<std::size_t>(s)]) continue;
    const std::size_t firstMerged = merged.size();
    Counts counts;
    int sum = 0;
    bool usable = true;
    for (int o = s; o < 4; ++o) {
      if (sideRegion[static_cast<std::size_t>(o)] != root) continue;
      doneSide[static_cast<std::size_t>(o)] = true;
      if (own && own->regionOnTile == o) usable = counts.add(own->playerID) && usable;
      // The tile's own value goes in at the first side only, however many sides the region
      // reaches.
      if (o == s) sum += tile.featureObjs[static_cast<std::size_t>(o)]->pointValue;
      const std::int32_t nb = trial.neighbourIndex(at, o);
      if (nb < 0) continue;
      const std::int32_t base = regionOfPair_[static_cast<std::size_t>(pairOf(nb, Region::opposite(o)))];
      // A base region met across two edges, as when a road closes into a loop, brings its sum and
      // its pieces once.
      if (base < 0 || joined(firstMerged, base)) {
        continue;
      }
      merged.push_back(base);
      sum += tileSum_[static_cast<std::size_t>(base)];
    }
    // A tile in two of the joined regions counts once in the joined one.
    fields.clear();
    // From here fields briefly holds tile indices. After sorting, a tile that lies in several
    // joined regions stands beside itself, and each repeat takes its value out once: sums of 4 and
    // 3 that share a tile worth 1 make 6, and a tile in three regions is taken out twice.
    for (const auto& e : shared_) {
      if (joined(firstMerged, e[0])) fields.push_back(e[1]);
    }
    std::sort(fields.begin(), fields.end());
    for (std::size_t k = 1; k < fields.size(); ++k) {
      if (fields[k] == fields[k - 1]) {
        const Tile& dup = *trial.tileAt(fields[k]);
        // The tile's value in this family: its sides in the joined regions
        // share one code.
        for (int d = 0; d < 4; ++d) {
          const std::int32_t r = regionOfPair_[static_cast<std::size_t>(pairOf(fields[k], d))];
          if (r >= 0 && joined(firstMerged, r)) {
            sum -= dup.featureObjs[static_cast<std::size_t>(d)]->pointValue;
            break;
          }
        }
      }
    }
    // The pieces of all joined regions compete together with the piece just placed, so the
    // majority may change hands.
    for (const Unit& u : units_) {
      if (u.kind == Kind::REGION && joined(firstMerged, u.key)) {
        usable = counts.addAll(u.counts) && usable;
      }
    }
    if (!usable) return false;
    const int factor = trial.openEdges(root) == 0 ? completionMultiplier(tile.features[static_cast<std::size_t>(s)]) : 1;
    award(sum * factor, counts, scores, gains);
  }
  // Marks where the regions end in merged; the farms are added behind this point.
  const std::size_t mergedRegions = merged.size();

  // The tile's own cloister or windmill.
  if (own && own->regionOnTile == Region::CENTER && tile.featureObjs[Region::CENTER]) {
    const auto& c = *tile.featureObjs[Region::CENTER];
    const int around = trial.ringCount(at);
    Counts counts;
    counts.add(own->playerID);
    award(c.pointValue * (1 + around) * (around == 8 ? completionMultiplier(c.id) : 1), counts, scores, gains);
  }

  // Fields the tile finishes, by their base numbers: farms beside them gain.
  thread_local std::vector<std::int32_t> finishedBuffer;
  std::vector<std::int32_t>& finishedNow = finishedBuffer;
  finishedNow.clear();
  // A farm can border a finished field far from the new tile without being joined by it. The base
  // numbers kept here let the last loop find such farms through their stored field lists.
  for (int s = 0; s < 4; ++s) {
    const std::int32_t root = sideRegion[static_cast<std::size_t>(s)];
    if (root < 0 || trial.openEdges(root) != 0) continue;
    const auto& f = tile.featureObjs[static_cast<std::size_t>(s)];
    if (f->farmPointValue == 0) continue;
    const std::int32_t nb = trial.neighbourIndex(at, s);
    if (nb < 0) continue;
    const std::int32_t base = regionOfPair_[static_cast<std::size_t>(pairOf(nb, Region::opposite(s)))];
    if (base >= 0 && !contains(finishedNow, base)) finishedNow.push_back(base);
  }

  // Farms the tile joins.
  std::array<bool, 4> doneQuadrant{};
  for (int q = 0; q < 4; ++q) {
    const std::int32_t root = quadrantFarm[static_cast<std::size_t>(q)];
    if (doneQuadrant[static_cast<std::size_t>(q)]) continue;
    const std::size_t firstMerged = merged.size();
    Counts counts;
    bool usable = true;
    fields.clear();
    for (int o = q; o < 4; ++o) {
      if (quadrantFarm[static_cast<std::size_t>(o)] != root) continue;
      doneQuadrant[static_cast<std::size_t>(o)] = true;
      if (own && own->regionOnTile == -1 && own->quadrantOnTile == o) usable = counts.add(own->playerID) && usable;
      for (int s = 0; s < 4; ++s) {
        const auto& f = tile.featureObjs[static_cast<std::size_t>(s)];
        // The tile's own field is stored as a pair of the new tile, since it may have no number on
        // the base board. fieldsValue resolves it together with the base numbers.
        if (f && f->farmPointValue != 0 && Region::isAdjacentTo(s, o)) fields.push_back(pairOf(at, s));
      }
      for (const FarmCrossing& x : FARM_CROSSINGS[static_cast<std::size_t>(o)]) {
        const std::int32_t nb = trial.neighbourIndex(at, x.side);
        // A wall on this side keeps the farm from running across the edge.
        if (nb < 0 || tile.farmWalls[static_cast<std::size_t>(x.side)]) continue;
        const std::int32_t base = farmOfPair_[static_cast<std::size_t>(pairOf(nb, x.into))];
        if (joined(firstMerged, base)) {
          continue;
        }
        merged.push_back(base);
        const auto bi = static_cast<std::size_t>(base);
        for (std::int32_t k = farmFieldsStart_[bi]; k < farmFieldsEnd_[bi]; ++k) {
          fields.push_back(farmFields_[static_cast<std::size_t>(k)][1]);
        }
      }
    }
    for (const Unit& u : units_) {
      if (u.kind == Kind::FARM && joined(firstMerged, u.key)) {
        usable = counts.addAll(u.counts) && usable;
      }
    }
    if (!usable) return false;
    // Without pieces nobody can gain, so the count of fields is skipped.
    if (counts.size == 0) continue;
    seen.clear();
    // The same field can come in from several joined farms or from the tile itself; seen, cleared
    // for each farm, makes it count once.
    award(fieldsValue(trial, fields.data(), fields.data() + fields.size(), seen), counts, scores, gains);
  }

  // Every other piece's feature: as before the trial, but for cloisters and
  // windmills around the tile, and farms beside a field it finished.
  for (const Unit& u : units_) {
    switch (u.kind) {
      case Kind::REGION:
        // Only the region part of merged is searched. A joined region was already awarded above
        // with its new sum, and awarding it here again would count it twice.
        if (std::find(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(mergedRegions), u.key) !=
            merged.begin() + static_cast<std::ptrdiff_t>(mergedRegions)) {
          continue;
        }
        award(u.value, u.counts, scores, gains);
        break;
      case Kind::CENTRE: {
        // A centre away from the new tile keeps its stored value. One beside it is counted afresh:
        // with a point value of 1, going from 7 to 8 neighbours turns 8 points into 9 times the
        // multiplier.
        if (std::find(ring.begin(), ring.end(), u.key) == ring.end()) {
          award(u.value, u.counts, scores, gains);
          break;
        }
        const auto& c = *trial.tileAt(u.key)->featureObjs[Region::CENTER];
        const int around = trial.ringCount(u.key);
        award(c.pointValue * (1 + around) * (around == 8 ? completionMultiplier(c.id) : 1), u.counts, scores, gains);
        break;
      }
      case Kind::FARM: {
        // Searches the farm part of merged; those farms were awarded in the quadrant loop.
        if (joined(mergedRegions, u.key)) continue;
        const auto fi = static_cast<std::size_t>(u.key);
        bool touched = false;
        for (std::int32_t k = farmFieldsStart_[fi]; k < farmFieldsEnd_[fi] && !touched; ++k) {
          touched = contains(finishedNow, farmFields_[static_cast<std::size_t>(k)][1]);
        }
        // A farm with no newly finished field beside it is worth what it was before.
        if (!touched) {
          award(u.value, u.counts, scores, gains);
          break;
        }
        // A full recount is needed, because adding 5 for each finished base field would be too
        // much when the tile joined some of them: two open fields closed as one raise the farm
        // from 0 to 5, not to 10.
        fields.clear();
        for (std::int32_t k = farmFieldsStart_[fi]; k < farmFieldsEnd_[fi]; ++k) {
          fields.push_back(farmFields_[static_cast<std::size_t>(k)][1]);
        }
        seen.clear();
        award(fieldsValue(trial, fields.data(), fields.data() + fields.size(), seen), u.counts, scores, gains);
        break;
      }
    }
  }
  // Nothing can fail from here on, so the gains of all steps go into the table at once.
  for (std::size_t e = 0; e < scores.size(); ++e) scores[e].record.score += gains[e];
  return true;
}

}  // namespace tessaland
