#include "core/robot/search/SearchPlayer.h"

#include <algorithm>
#include <cmath>

#include "core/robot/ArtificialIntelligenceHard.h"
#include "core/rules/Placement.h"
#include "core/util/CUtils.h"

namespace tessaland {

namespace {

// The bag by picture and id: the search sees what is in it, not the order
// in which it will be drawn.
std::vector<TilePtr> contentsOf(std::vector<TilePtr> bag) {
  std::sort(bag.begin(), bag.end(), [](const TilePtr& a, const TilePtr& b) {
    return a->picID != b->picID ? a->picID < b->picID : a->id < b->id;
  });
  return bag;
}

ScoreTable withRobot(ScoreTable table, int robotID, const PlrData& own) {
  if (findRecord(table, robotID) == nullptr) table.push_back(ScoreTableEntry{robotID, own});
  return table;
}

MarkerPointAI answer(const SearchMove& m, const Tile& dealt) {
  return MarkerPointAI(m.x, m.y, m.rotation, dealt.clone(), m.region, m.quadrant);
}

}  // namespace

SearchPlayer::SearchPlayer(const std::vector<TilePtr>& board, const std::vector<TilePtr>& bag, int robotID,
                           const ScoreTable& scores, const std::vector<int>& places, const PlrData& plrData,
                           Random& random, SearchConfig config)
    : table_(withRobot(scores, robotID, plrData)),
      places_(places),
      bag_(contentsOf(bag)),
      robotID_(robotID),
      random_(random),
      config_(config),
      game_(board, table_, places_) {
  seat_ = game_.seatOf(robotID_);
}

double SearchPlayer::judgeNow() {
  // A game scored to its end is judged by its final scores alone: the
  // pieces stay on the board and must not be valued again.
  if (game_.over()) {
    std::vector<double> final;
    for (const SearchSeat& s : game_.seats()) final.push_back(s.score);
    return seatAdvantage(final, seat_);
  }
  const std::size_t left = bag_.size() >= game_.depth() ? bag_.size() + 1 - game_.depth() : 0;
  const std::vector<double> values = evaluateBoard(game_.board(), game_.seats(), left, config_.weights);
  return seatAdvantage(values, seat_);
}

std::optional<MarkerPointAI> SearchPlayer::getPlay(const Tile& dealt) {
  stats_ = Stats{};
  const std::vector<SearchMove> moves = game_.legalMoves(dealt, seat_);
  stats_.moves = moves.size();
  if (moves.empty()) return std::nullopt;
  if (moves.size() == 1) return answer(moves.front(), dealt);

  // First judgement: every move laid and scored, the board judged at once.
  // With the bag empty this is the final score, and exact.
  const bool last = bag_.empty();
  std::vector<Candidate> all;
  all.reserve(moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    Candidate c;
    c.move = moves[i];
    if (game_.play(dealt, seat_, c.move, last)) c.first = judgeNow();
    game_.rewind();
    all.push_back(c);
  }
  std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.first > b.first; });
  const std::size_t others = game_.seats().size() > 0 ? game_.seats().size() - 1 : 0;
  if (last || others == 0 || config_.playoutMoves <= 0) return answer(all.front().move, dealt);

  // Successive halving over the shortlist: each round shares its playouts
  // among the moves left, every move meeting the same sampled draws, and
  // keeps the better half by mean judgement.
  std::vector<Candidate> alive(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(
                                                             std::min(config_.shortlist, all.size())));
  stats_.shortlisted = alive.size();
  const int playouts = std::max(1, config_.playoutMoves / static_cast<int>(others));
  const int rounds = std::max(1, static_cast<int>(std::ceil(std::log2(static_cast<double>(alive.size())))));
  const std::size_t draws = std::min(bag_.size(), others + 2);
  // Near the end of the bag few draws are possible; a draw met again is not
  // played out again (the others' answers to it hardly vary).
  std::vector<std::vector<int>> seen;
  for (int round = 0; round < rounds && alive.size() > 1; ++round) {
    const int each = std::max(1, playouts / rounds / static_cast<int>(alive.size()));
    for (int k = 0; k < each; ++k) {
      const std::vector<TilePtr> sample = sampleDraws(draws);
      std::vector<int> pics;
      for (const auto& t : sample) pics.push_back(t->picID);
      auto known = std::find(seen.begin(), seen.end(), pics);
      const auto drawId = static_cast<std::size_t>(known - seen.begin());
      if (known == seen.end()) seen.push_back(std::move(pics));
      for (Candidate& c : alive) {
        if (c.values.size() <= drawId) c.values.resize(drawId + 1, std::nullopt);
        if (!c.values[drawId]) {
          c.values[drawId] = playout(dealt, c.move, sample);
          stats_.playouts += 1;
        }
        c.total += *c.values[drawId];
        c.playouts += 1;
      }
    }
    std::stable_sort(alive.begin(), alive.end(), [](const Candidate& a, const Candidate& b) {
      return a.total / a.playouts > b.total / b.playouts;
    });
    alive.resize((alive.size() + 1) / 2);
  }
  return answer(alive.front().move, dealt);
}

std::vector<TilePtr> SearchPlayer::sampleDraws(std::size_t count) {
  std::vector<TilePtr> pool = bag_;
  return CUtils::getNRandomObjectsFromArray(random_, pool, static_cast<int>(count), true);
}

double SearchPlayer::playout(const Tile& dealt, const SearchMove& move, const std::vector<TilePtr>& draws) {
  if (!game_.play(dealt, seat_, move, bag_.empty())) {
    game_.rewind();
    return judgeNow();
  }
  std::size_t drawn = 0;
  std::size_t seat = game_.nextSeat(seat_);
  while (seat != seat_ && !game_.over() && drawn < draws.size()) {
    const Tile& tile = *draws[drawn];
    ++drawn;
    // A tile that fits nowhere is put aside, as the session does.
    if (!hasValidPlacement(game_.board(), tile)) continue;
    const std::size_t left = bag_.size() - drawn;
    const auto m = ladderMove(seat, tile, left);
    if (!m || !game_.play(tile, seat, *m, left == 0)) break;
    seat = game_.nextSeat(seat);
  }
  const double value = judgeNow();
  game_.rewind();
  return value;
}

// The other seats play as the ladder does at their own level, "easy" or
// the full ladder.
std::optional<SearchMove> SearchPlayer::ladderMove(std::size_t seat, const Tile& tile, std::size_t tilesLeft) {
  ScoreTable table;
  table.reserve(game_.seats().size());
  for (const SearchSeat& s : game_.seats()) {
    PlrData d(s.score, s.color, s.numFarmers, s.numTractors);
    d.robotLevel = s.robotLevel.is_string() && s.robotLevel.get<std::string>() == "easy" ? "easy" : "medium";
    table.push_back(ScoreTableEntry{s.playerID, d});
  }
  const std::vector<TilePtr> rest(bag_.begin(), bag_.begin() + static_cast<std::ptrdiff_t>(tilesLeft));
  const PlrData own = table[seat].record;
  ArtificialIntelligenceHard ladder(game_.board().tiles(), rest, table[seat].playerID, table, places_, own, random_);
  const auto play = ladder.getPlay(tile, false);
  if (!play) return std::nullopt;
  return SearchMove{play->x, play->y, play->rotation, play->region, play->quadrant};
}

}  // namespace tessaland
