// Single robot decisions on late-game boards: the cost of one turn of a
// robot seat, from copying the board to the chosen move. The boards come
// from seeded solo games played by robots in every seat, stopped at a turn
// with 60 to 74 tiles down where the player to move still holds farmers and
// tractors (so piece variants are tried).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/TileCatalogue.h"
#include "core/robot/ArtificialIntelligenceHard.h"
#include "core/rules/Placement.h"
#include "core/protocol/CommandNames.h"
#include "core/session/LocalRobotSeats.h"
#include "core/session/SinglePlayerController.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland::bench {
namespace {

constexpr std::size_t LATE_TILES = 60;
constexpr std::size_t LATE_TILES_SPREAD = 15;

// Everything a robot seat hands the robot player for one decision.
struct DecisionBoard {
  std::vector<TilePtr> board;
  std::vector<TilePtr> bag;
  int robotID = 0;
  ScoreTable scores;
  std::vector<int> places;
  PlrData plrData;
  TilePtr dealt;
};

PlrData recordOf(const PlayerGameRecord& r) { return PlrData(r.score, r.color, r.numFarmers, r.numTractors); }

std::vector<TilePtr> copies(const std::vector<TilePtr>& tiles) {
  std::vector<TilePtr> out;
  for (const auto& t : tiles) out.push_back(t->clone(false, true, true));
  return out;
}

// The person's seat is played like the others, by the robot player.
class RobotClient final : public CommandReceiver {
 public:
  void handleCommand(const std::string& name, const nlohmann::json& data) override {
    if (name != cmd::CURRENT_PLAYER_TURN || data[fld::CURRENT_PLAYER_ID] != SinglePlayerServer::PLAYER_ID) return;
    server->scheduler().setTimeout(data.value(fld::TIMEOUT, 0), [this] {
      if (server->gameOver() || server->currentPlayerID != SinglePlayerServer::PLAYER_ID) return;
      ScoreTable table;
      for (const auto& p : server->players) table.push_back(ScoreTableEntry{p.id, recordOf(p.customData)});
      PlrData me = recordOf(*server->getPlrData(SinglePlayerServer::PLAYER_ID));
      me.robotLevel = "medium";
      ArtificialIntelligenceHard ai(server->tilesBoard.tiles(), server->tilesBag, SinglePlayerServer::PLAYER_ID,
                                    table, server->places, me, server->random());
      const auto move = ai.getPlay(*server->currentTile, false);
      if (!move) return;
      server->handleCommand(SinglePlayerServer::PLAYER_ID, cmd::PLACE_TILE_REQUEST,
                            nlohmann::json{{fld::X_POS, move->x},
                                           {fld::Y_POS, move->y},
                                           {fld::ROTATION, move->rotation},
                                           {fld::REGION_ON_TILE, move->region},
                                           {fld::QUADRANT_ON_TILE, move->quadrant}});
    });
  }
  SinglePlayerController* server = nullptr;
};

// Plays a seeded solo game of `seats` robots at "medium" until the player to
// move has `tiles` or more on the board and holds a farmer and a tractor;
// nothing when the game ends first.
std::unique_ptr<DecisionBoard> lateBoard(std::uint64_t seed, int seats, std::size_t tiles) {
  VirtualScheduler scheduler;
  SeededRandom random(seed);
  RobotClient client;
  const auto savedLevels = SinglePlayerServer::robotLevels;
  SinglePlayerServer::robotLevels.assign(static_cast<std::size_t>(seats - 1), "medium");
  SinglePlayerController server(scheduler, random, false, &client, seats, 4, 3,
                                SinglePlayerServer::GAME_TYPE_STANDARD, {"blue", "red", "green", "purple", "yellow"});
  SinglePlayerServer::robotLevels = savedLevels;
  client.server = &server;
  LocalRobotSeats robots(server);
  server.robotSeats = &robots;
  server.startGame();

  while (!server.gameOver()) {
    const PlayerGameRecord* mover = server.getPlrData(server.currentPlayerID);
    if (server.currentTile && server.tilesBoard.size() >= tiles && mover && mover->numFarmers > 0 &&
        mover->numTractors > 0) {
      auto d = std::make_unique<DecisionBoard>();
      d->board = copies(server.tilesBoard.tiles());
      d->bag = copies(server.tilesBag);
      d->robotID = server.currentPlayerID;
      for (const auto& p : server.players) d->scores.push_back(ScoreTableEntry{p.id, recordOf(p.customData)});
      d->places = server.places;
      d->plrData = recordOf(*mover);
      d->plrData.robotLevel = "medium";
      d->dealt = server.currentTile->clone();
      server.leave();
      return d;
    }
    const auto due = scheduler.nextDueMs();
    if (!due) break;
    scheduler.advance(*due - scheduler.nowMs());
  }
  server.leave();
  return nullptr;
}

const std::vector<std::unique_ptr<DecisionBoard>>& lateBoards() {
  static const auto boards = [] {
    std::vector<std::unique_ptr<DecisionBoard>> out;
    for (std::uint64_t seed = 1; out.size() < 12 && seed < 200; ++seed) {
      const std::size_t tiles = LATE_TILES + seed % LATE_TILES_SPREAD;
      if (auto b = lateBoard(seed, 2 + static_cast<int>(seed % 4), tiles)) out.push_back(std::move(b));
    }
    return out;
  }();
  return boards;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// One decision per iteration, cycling over the boards. Besides the mean the
// run reports the median, 99th percentile and largest single decision, each
// timed on the steady clock.
void BM_RobotDecisionLateGame(benchmark::State& state) {
  const auto& boards = lateBoards();
  if (boards.empty()) {
    state.SkipWithError("no seeded game reached a late board");
    return;
  }
  std::vector<double> micros;
  micros.reserve(4096);
  std::size_t next = 0;
  std::size_t tiles = 0;
  for (auto _ : state) {
    const DecisionBoard& d = *boards[next++ % boards.size()];
    SeededRandom random(7);
    const auto start = std::chrono::steady_clock::now();
    ArtificialIntelligenceHard ai(d.board, d.bag, d.robotID, d.scores, d.places, d.plrData, random);
    auto move = ai.getPlay(*d.dealt, false);
    benchmark::DoNotOptimize(move);
    const auto stop = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    tiles += d.board.size();
  }
  state.counters["boards"] = static_cast<double>(boards.size());
  state.counters["tiles"] = static_cast<double>(tiles) / static_cast<double>(std::max<std::size_t>(micros.size(), 1));
  state.counters["median_us"] = percentile(micros, 0.5);
  state.counters["p99_us"] = percentile(micros, 0.99);
  state.counters["max_us"] = micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RobotDecisionLateGame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A legal board of n tiles of random kinds, each laid on a random place
// where it fits; a seed fixes it.
std::vector<TilePtr> grownBoard(std::size_t n, std::uint64_t seed) {
  SeededRandom random(seed);
  Board board;
  auto start = Tile::fromPic(1, 1);
  start->position(0, 0);
  board.add(start);
  for (int id = 2; board.size() < n; ++id) {
    auto tile = Tile::fromPic(1 + static_cast<int>(random.next() * TILE_KINDS), id);
    const auto options = getPlaceOptions(board, *tile);
    if (options.empty()) continue;
    const MarkerPoint& at = options[static_cast<std::size_t>(random.next() * static_cast<double>(options.size()))];
    tile->rotate(at.rotation, false);
    tile->position(at.x, at.y);
    board.add(tile);
  }
  return board.tiles();
}

// What the robot does with the board before it looks at a move: copying
// every tile and building its board from the copies. Argument: the number
// of tiles; the time should grow in step with it.
void BM_RobotBoardCopy(benchmark::State& state) {
  const auto tiles = grownBoard(static_cast<std::size_t>(state.range(0)), 5);
  const std::vector<TilePtr> bag;
  ScoreTable scores{ScoreTableEntry{-1, PlrData(0, "blue", 4, 3)}};
  SeededRandom random(7);
  for (auto _ : state) {
    ArtificialIntelligenceHard ai(tiles, bag, -1, scores, {-1}, scores.front().record, random);
    benchmark::DoNotOptimize(&ai);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tiles.size()));
}
BENCHMARK(BM_RobotBoardCopy)->ArgName("tiles")->Arg(80)->Arg(160)->Arg(320)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaland::bench
