#include "core/robot/ArtificialIntelligenceHard.h"

#include <algorithm>

#include "core/model/Region.h"
#include "core/robot/AIHelper.h"
#include "core/robot/EndGameTrialsAI.h"
#include "core/robot/RegionGroupsAI.h"
#include "core/rules/Placement.h"
#include "core/rules/RegionPieces.h"
#include "core/util/CUtils.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

namespace {

std::vector<TilePtr> copyTiles(const std::vector<TilePtr>& tiles) {
  std::vector<TilePtr> copies;
  copies.reserve(tiles.size());
  for (const auto& t : tiles) copies.push_back(t->clone(false, true, true));
  return copies;
}

int normalTurns(int rotation) { return ((rotation % 4) + 4) % 4; }

}  // namespace

ArtificialIntelligenceHard::ArtificialIntelligenceHard(const std::vector<TilePtr>& board,
                                                       const std::vector<TilePtr>& bag, int robotID,
                                                       const ScoreTable& scores, std::vector<int> places,
                                                       const PlrData& plrData, Random& random)
    : robotID_(robotID),
      plrData_(plrData),
      easy_(plrData.isEasy()),
      places_(std::move(places)),
      random_(random),
      tilesBoardOriginal_(copyTiles(board)),
      board_(tilesBoardOriginal_),
      bagSize_(bag.size()),
      scoresInit_(scores),
      scores_(scores) {}

std::vector<MarkerPointAI> ArtificialIntelligenceHard::getPlaceOptions(const Tile& tile) const {
  return placeOptionsFor(tile.clone());
}

// The walk over the board (every tile in board order, its cells above, left,
// right and below, each turn 0..3 in order) is the one the placement rules
// make; the copy ends in the orientation it started in, so every option
// refers to the tile as given.
std::vector<MarkerPointAI> ArtificialIntelligenceHard::placeOptionsFor(const TilePtr& tile) const {
  std::vector<MarkerPointAI> out;
  for (const MarkerPoint& p : tessaland::getPlaceOptions(board_, *tile)) {
    out.emplace_back(p.x, p.y, p.rotation, tile);
  }
  return out;
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::getPlay(const Tile& dealt, bool isServerPlay,
                                                                 bool isDebug) {
  static_cast<void>(isServerPlay);
  static_cast<void>(isDebug);
  currentTileOriginal_ = dealt.clone();
  for (int r = 0; r < 4; ++r) {
    const auto i = static_cast<std::size_t>(r);
    trialTiles_[i] = currentTileOriginal_->clone();
    trialTiles_[i]->rotate(r, false);
    freeTiles_[i] = currentTileOriginal_->clone();
    freeTiles_[i]->rotate(r, false);
  }
  freedomIndex_.clear();
  freedom_.clear();
  best_.reset();
  bestGain_ = 0;

  options_ = placeOptionsFor(currentTileOriginal_);
  buildFullOptions();
  runTrials();
  return easy_ ? playEasy() : playLadder();
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::bestOption() const {
  if (!best_) return std::nullopt;
  return options_[*best_];
}

// Piece variants: after each candidate, one copy per farmer place of the
// dealt tile and one per tractor place, each slot carried to where the turn
// puts it. Only when the robot's record has some piece left.
void ArtificialIntelligenceHard::buildFullOptions() {
  candidates_.clear();
  const PlrData* me = findRecord(scoresInit_, robotID_);
  const bool pieces = me != nullptr && (me->numFarmers >= 1 || me->numTractors >= 1);
  if (!pieces) {
    for (std::size_t i = 0; i < options_.size(); ++i) candidates_.push_back(i);
    return;
  }
  const Tile& dealt = *currentTileOriginal_;
  std::vector<MarkerPointAI> full;
  full.reserve(options_.size() * 6);
  for (const MarkerPointAI& c : options_) {
    candidates_.push_back(full.size());
    full.push_back(c);
    for (int k = 0; k < 5; ++k) {
      if (!dealt.featureMarkerOverrides[static_cast<std::size_t>(k)]) continue;
      MarkerPointAI v = c.clonePoint();
      v.region = k == 4 ? 4 : (c.rotation + k) % 4;
      full.push_back(std::move(v));
    }
    for (int q = 0; q < 4; ++q) {
      if (!dealt.quadMarkerOverrides[static_cast<std::size_t>(q)]) continue;
      MarkerPointAI v = c.clonePoint();
      v.quadrant = (c.rotation + q) % 4;
      full.push_back(std::move(v));
    }
  }
  options_ = std::move(full);
}

// Every option is laid on the board copy and scored as if the turn (or, with
// the bag empty, the game) ended there. The best option is the earliest of
// greatest gain among those where the robot leads. The players are visited
// in seat order, the order of the score table as given, so of two players
// with equal gains the earlier seat leads.
void ArtificialIntelligenceHard::runTrials() {
  // With the bag empty every trial is judged by the end of the game, worked
  // out once for the board as it stands; each trial adds what its tile
  // changes.
  std::optional<EndGameTrialsAI> endGame;
  if (bagSize_ == 0) endGame.emplace(board_);
  for (std::size_t i = 0; i < options_.size(); ++i) {
    MarkerPointAI& option = options_[i];
    // A fresh copy of the starting records; only these three fields change.
    for (std::size_t s = 0; s < scores_.size(); ++s) {
      scores_[s].record.score = scoresInit_[s].record.score;
      scores_[s].record.numFarmers = scoresInit_[s].record.numFarmers;
      scores_[s].record.numTractors = scoresInit_[s].record.numTractors;
    }
    Tile& trialTile = *trialTiles_[static_cast<std::size_t>(normalTurns(option.rotation))];
    if (!placeTile(option, findRecord(scores_, robotID_), trialTile)) continue;

    if (endGame) {
      endGame->addEndGame(board_, scores_);
    } else {
      ScoreTurnAI(scores_).endTurn(board_, &trialTile);
    }
    board_.removeLast();

    std::optional<int> leader;
    int leaderGain = 0;
    for (std::size_t s = 0; s < scores_.size(); ++s) {
      const int gain = scores_[s].record.score - scoresInit_[s].record.score;
      if (gain > leaderGain) {
        leader = scores_[s].playerID;
        leaderGain = gain;
      }
    }
    if (leader && *leader == robotID_ && leaderGain > bestGain_) {
      best_ = i;
      bestGain_ = leaderGain;
    }
  }
}

// Puts the trial tile on the option's cell with the option's piece when the
// trial record has one and the place is free; a piece that cannot be used is
// taken off the option for good. False only when the cell is taken, which a
// candidate never is.
bool ArtificialIntelligenceHard::placeTile(MarkerPointAI& option, PlrData* trialRecord, Tile& trialTile) {
  if (board_.occupied(Cell{option.x, option.y})) return false;
  trialTile.removeModelMeeple();
  trialTile.position(option.x, option.y);
  if (option.region > -1 && trialRecord && trialRecord->numFarmers > 0 &&
      canPlaceMeeple(option, option.region, -1)) {
    trialTile.setModelMeeple(option.region, -1, robotID_);
    trialRecord->numFarmers -= 1;
  } else if (option.quadrant > -1 && trialRecord && trialRecord->numTractors > 0 &&
             canPlaceMeeple(option, -1, option.quadrant)) {
    trialTile.setModelMeeple(-1, option.quadrant, robotID_);
    trialRecord->numTractors -= 1;
  } else {
    option.region = -1;
    option.quadrant = -1;
  }
  const auto& slot = trialTiles_[static_cast<std::size_t>(normalTurns(option.rotation))];
  board_.add(slot);
  return true;
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::playEasy() {
  if (!best_) return getRandomPlay();
  MarkerPointAI& best = options_[*best_];
  if (best.region == -1 && plrData_.numTractors >= 1) putTractor(best, true);
  return best;
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::playLadder() {
  const auto& codes = currentTileOriginal_->features;
  const bool hasField = anyCode(codes, isFieldCode);
  const bool hasRoad = anyCode(codes, isRoadCode);
  const bool hasCloister = anyCode(codes, [](Feature f) { return f == Feature::C || f == Feature::C2; });
  gameStage_ = AIHelper::getGameStage(board_.size(), bagSize_);

  // Ladder step 1: a big score at once; exactly 9 always counts as big.
  const int threshold = hasField ? USE_SIMPLE_MAX_POINTS_ALG_CITY : USE_SIMPLE_MAX_POINTS_ALG_ROAD;
  if (best_ && (bestGain_ >= threshold || bestGain_ == 9)) {
    MarkerPointAI& best = options_[*best_];
    if (best.region == -1 && plrData_.numTractors >= 1) putTractor(best, true);
    return best;
  }
  // Ladder step 2: grow a field.
  if (hasField) {
    if (auto play = growField()) return play;
  }
  // Ladder step 3: start a cloister.
  const Tile* active = getActiveCloister();
  if (hasCloister && plrData_.numFarmers > 1 && active == nullptr) {
    if (auto play = startCloister()) return play;
  }
  // Ladder step 4: grow a road.
  if (hasRoad) {
    if (auto play = growRoad()) return play;
  }
  // Ladder step 5: surround the own cloister.
  if (active != nullptr) {
    if (auto play = surroundCloister(active)) return play;
  }
  // Ladder step 6: any score, with a tractor beside a field.
  if (best_) {
    MarkerPointAI& best = options_[*best_];
    if (best.region == -1 && plrData_.numTractors >= 1) putTractor(best, false);
    return best;
  }
  // Ladder step 7.
  return getRandomPlay();
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::growField() {
  const std::vector<TileGroupAI> groups = getCityRegions(*currentTileOriginal_, gameStage_);
  for (const TileGroupAI& g : groups) {
    for (std::size_t ci : candidates_) {
      MarkerPointAI& c = options_[ci];
      if (!AIHelper::openingsMatchMarker(g.openings, c)) continue;
      const bool unclaimed = g.meepleStatus.status == MeepleStatus::MEEPLE_NONE;
      if (plrData_.numFarmers > 1 && unclaimed) {
        const int region = AIHelper::getMeeplePlaceRegion(g.tiles, c);
        if (region != -1 && canPlaceMeeple(c, region, -1)) c.region = region;
      } else if (unclaimed && plrData_.numTractors > 1) {
        putTractor(c, true);
      }
      return c;
    }
  }
  return std::nullopt;
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::startCloister() {
  if (candidates_.empty()) return std::nullopt;
  struct Ranked {
    std::size_t option;
    int occupied;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(candidates_.size());
  for (std::size_t ci : candidates_) {
    const Cell c{options_[ci].x, options_[ci].y};
    int occupied = 0;
    for (const Cell& n : ringAround(c)) {
      if (board_.occupied(n)) ++occupied;
    }
    ranked.push_back(Ranked{ci, occupied});
  }
  // Equal counts keep candidate order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Ranked& a, const Ranked& b) { return a.occupied > b.occupied; });
  MarkerPointAI& first = options_[ranked.front().option];
  first.region = Region::CENTER;
  return first;
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::growRoad() {
  const std::vector<TileGroupAI> groups = getRoadRegions();
  for (const TileGroupAI& g : groups) {
    for (std::size_t ci : candidates_) {
      MarkerPointAI& c = options_[ci];
      if (!AIHelper::openingsMatchMarker(g.openings, c)) continue;
      if (plrData_.numFarmers > 1 && g.meepleStatus.status == MeepleStatus::MEEPLE_NONE) {
        c.region = AIHelper::getMeeplePlaceRegionRoad(g.tiles, c);
        if (!canPlaceMeeple(c, c.region, -1)) c.region = -1;
      }
      return c;
    }
  }
  return std::nullopt;
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::surroundCloister(const Tile* activeCloister) {
  const Cell c = activeCloister->indexes;
  for (const Cell& n : {leftPos(c), rightPos(c), upPos(c), downPos(c), upLeftPos(c), upRightPos(c),
                        downLeftPos(c), downRightPos(c)}) {
    if (board_.occupied(n)) continue;
    if (const MarkerPointAI* candidate = candidateAt(n)) return *candidate;
  }
  return std::nullopt;
}

const MarkerPointAI* ArtificialIntelligenceHard::candidateAt(Cell c) const {
  for (std::size_t ci : candidates_) {
    if (options_[ci].x == c.x && options_[ci].y == c.y) return &options_[ci];
  }
  return nullptr;
}

// The first board tile with a cloister or windmill that holds a piece of the
// robot, wherever on the tile the piece stands.
const Tile* ArtificialIntelligenceHard::getActiveCloister() const {
  for (const TilePtr& t : board_.tiles()) {
    const bool cloister = anyCode(t->features, [](Feature f) { return f == Feature::C || f == Feature::C2; });
    if (cloister && t->meeple && t->meeple->playerID == robotID_) return t.get();
  }
  return nullptr;
}

std::optional<MarkerPointAI> ArtificialIntelligenceHard::getRandomPlay() {
  if (options_.empty()) {
    UtilsAPI::traceText("debug me");
    return std::nullopt;
  }
  const int last = static_cast<int>(options_.size()) - 1;
  std::size_t pick = static_cast<std::size_t>(CUtils::randRange(random_, 0, last));
  // Tractor options are many; most of them get a second chance to be left.
  if (options_[pick].quadrant > -1 && plrData_.numTractors > 1 && CUtils::randRange(random_, 0, 10) > 3) {
    pick = static_cast<std::size_t>(CUtils::randRange(random_, 0, last));
  }
  MarkerPointAI& option = options_[pick];
  if (option.hasPiece() && !canPlaceMeeple(option, option.region, option.quadrant)) {
    option.region = -1;
    option.quadrant = -1;
  }
  return option;
}

void ArtificialIntelligenceHard::putTractor(MarkerPointAI& option, bool withRoads) {
  const Tile& turned = *freeTiles_[static_cast<std::size_t>(normalTurns(option.rotation))];
  const bool fits = anyCode(turned.features, [withRoads](Feature f) {
    return isFieldCode(f) || (withRoads && f == Feature::R);
  });
  if (!fits) return;
  for (int q = 0; q < 4; ++q) {
    if (turned.quadMarkerOverrides[static_cast<std::size_t>(q)] && canPlaceMeeple(option, -1, q)) {
      option.quadrant = q;
    }
  }
}

bool ArtificialIntelligenceHard::canPlaceMeeple(const MarkerPointAI& option, int region, int quadrant) {
  Freedom scratch;
  Freedom& f = freedomOf(option, scratch);
  if ((region > -1 && region <= 4) || (quadrant > -1 && quadrant <= 3)) {
    if (!f.known) traceFreedom(f);
  }
  if (region > -1 && region <= 4 && f.regions[static_cast<std::size_t>(region)]) return true;
  if (quadrant > -1 && quadrant <= 3 && f.quadrants[static_cast<std::size_t>(quadrant)]) return true;
  return false;
}

// Each candidate cell carries one turn, so the answers are kept per cell; an
// option with another turn on a known cell is traced afresh in `scratch`.
ArtificialIntelligenceHard::Freedom& ArtificialIntelligenceHard::freedomOf(const MarkerPointAI& option,
                                                                           Freedom& scratch) {
  const Cell cell{option.x, option.y};
  const int turns = normalTurns(option.rotation);
  const std::int32_t at = freedomIndex_.find(cell);
  if (at >= 0) {
    Freedom& f = freedom_[static_cast<std::size_t>(at)];
    if (f.rotation == turns) return f;
    scratch.cell = cell;
    scratch.rotation = turns;
    return scratch;
  }
  freedomIndex_.put(cell, static_cast<std::int32_t>(freedom_.size()));
  freedom_.push_back(Freedom{});
  freedom_.back().cell = cell;
  freedom_.back().rotation = turns;
  return freedom_.back();
}

// Free regions: the region traced through the turned tile (without a piece)
// on the board copy holds no piece, and the tile has a feature there; free
// quadrants: the farm holds no piece. The board's kept regions and farms
// answer both halves at once.
void ArtificialIntelligenceHard::traceFreedom(Freedom& f) {
  f.known = true;
  f.regions.fill(false);
  f.quadrants.fill(false);
  if (board_.occupied(f.cell)) return;
  const TilePtr& tile = freeTiles_[static_cast<std::size_t>(f.rotation)];
  tile->position(f.cell.x, f.cell.y);
  board_.add(tile);
  const TilePieces pieces = piecesAround(board_, static_cast<std::int32_t>(board_.size() - 1));
  for (std::size_t s = 0; s < 5; ++s) f.regions[s] = tile->featureObjs[s].has_value() && !pieces.sides[s];
  for (std::size_t q = 0; q < 4; ++q) f.quadrants[q] = !pieces.quadrants[q];
  board_.removeLast();
}

std::vector<TileGroupAI> ArtificialIntelligenceHard::getCityRegions(const Tile& dealt, int gameStage) const {
  return RegionGroupsAI::getCityRegions(board_, robotID_, dealt, gameStage);
}

std::vector<TileGroupAI> ArtificialIntelligenceHard::getRoadRegions() const {
  return RegionGroupsAI::getRoadRegions(board_, robotID_);
}

}  // namespace tessaland
