// Whole games between random players: the cost of everything a game asks of
// the rules, from building the bag to the end-of-game scoring.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/RandomGame.h"

namespace tessaland::bench {
namespace {

// Argument: the number of seats, or 0 to let each game's seed choose 2..5.
// Game i of a run plays seed i + 1, so every run plays the same games.
void BM_RandomGames(benchmark::State& state) {
  const RandomGameOptions options{static_cast<int>(state.range(0)), PiecePolicy::UNIFORM};
  if (!(playRandomGame(42, options) == playRandomGame(42, options))) {
    state.SkipWithError("one seed played two different games");
    return;
  }
  std::uint64_t seed = 1;
  std::int64_t turns = 0;
  for (auto _ : state) {
    const RandomGameResult result = playRandomGame(seed++, options);
    benchmark::DoNotOptimize(result.scores.data());
    turns += result.turns;
  }
  state.SetItemsProcessed(state.iterations());
  if (state.iterations() > 0) {
    state.SetLabel(std::to_string(turns / state.iterations()) + " turns a game");
  }
}
BENCHMARK(BM_RandomGames)->ArgName("seats")->Arg(0)->DenseRange(2, 5);

}  // namespace
}  // namespace tessaland::bench
