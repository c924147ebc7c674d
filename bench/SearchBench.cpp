// Decisions of the "hard" robot (the search): whole games, where every
// decision of every seat is timed, and late boards (60 tiles or more). The
// search does a fixed amount of work, so these times are what a player waits
// on a machine like this one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/protocol/CommandNames.h"
#include "core/session/commands/GameCommands.h"
#include "core/robot/RobotPlayer.h"
#include "core/robot/search/SearchPlayer.h"
#include "core/session/LocalRobotSeats.h"
#include "core/session/SinglePlayerController.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland::bench {
namespace {

constexpr std::size_t LATE_TILES = 60;

PlrData recordOf(const PlayerGameRecord& r) {
  PlrData d(r.score, r.color, r.numFarmers, r.numTractors);
  if (r.robotLevel) d.robotLevel = *r.robotLevel;
  return d;
}

struct Timed {
  double micros = 0;
  std::size_t tiles = 0;
  std::size_t moves = 0;
};

// One seeded game of `seats` seats, every seat (the person's too) played by
// the search; every decision timed on the steady clock.
void playTimed(std::uint64_t seed, int seats, std::vector<Timed>& out) {
  VirtualScheduler scheduler;
  SeededRandom random(seed);
  const auto savedLevels = SinglePlayerServer::robotLevels;
  SinglePlayerServer::robotLevels.assign(static_cast<std::size_t>(seats - 1), ROBOT_LEVEL_HARD);
  SinglePlayerController server(scheduler, random, false, nullptr, seats, 4, 3,
                                SinglePlayerServer::GAME_TYPE_STANDARD, {"blue", "red", "green", "purple", "yellow"});
  SinglePlayerServer::robotLevels = savedLevels;
  server.startGame();
  while (!server.gameOver() && server.currentTile) {
    const int id = server.currentPlayerID;
    ScoreTable table;
    for (const auto& p : server.players) table.push_back(ScoreTableEntry{p.id, recordOf(p.customData)});
    PlrData me = recordOf(*server.getPlrData(id));
    me.robotLevel = ROBOT_LEVEL_HARD;
    const auto start = std::chrono::steady_clock::now();
    SearchPlayer search(server.tilesBoard.tiles(), server.tilesBag, id, table, server.places, me, server.random());
    const auto move = search.getPlay(*server.currentTile);
    const auto stop = std::chrono::steady_clock::now();
    out.push_back(Timed{std::chrono::duration<double, std::micro>(stop - start).count(), server.tilesBoard.size(),
                        search.stats().moves});
    if (!move) break;
    const nlohmann::json request =
        protocol::PlaceTileRequest{move->x, move->y, move->rotation, move->region, move->quadrant};
    const int before = static_cast<int>(server.tilesBoard.size());
    server.handleCommand(id, cmd::PLACE_TILE_REQUEST, request);
    if (static_cast<int>(server.tilesBoard.size()) == before) break;
  }
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// One whole game per iteration, seeds 1, 2, ..., with as many seats as the
// argument, every seat at "hard". Reports the decisions' median, 99th percentile and maximum, over
// the whole games and over the decisions on boards of 60 tiles or more.
void BM_SearchDecisions(benchmark::State& state) {
  const int seats = static_cast<int>(state.range(0));
  std::vector<Timed> timed;
  std::uint64_t seed = 1;
  for (auto _ : state) playTimed(seed++, seats, timed);
  std::vector<double> all;
  std::vector<double> late;
  double moves = 0;
  for (const Timed& t : timed) {
    all.push_back(t.micros);
    moves += static_cast<double>(t.moves);
    if (t.tiles >= LATE_TILES) late.push_back(t.micros);
  }
  state.counters["decisions"] = static_cast<double>(all.size());
  state.counters["moves_mean"] = all.empty() ? 0 : moves / static_cast<double>(all.size());
  state.counters["median_ms"] = percentile(all, 0.5) / 1000;
  state.counters["p99_ms"] = percentile(all, 0.99) / 1000;
  state.counters["max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end()) / 1000;
  state.counters["late_median_ms"] = percentile(late, 0.5) / 1000;
  state.counters["late_p99_ms"] = percentile(late, 0.99) / 1000;
}
BENCHMARK(BM_SearchDecisions)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace tessaland::bench
