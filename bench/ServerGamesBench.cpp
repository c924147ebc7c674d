// Whole pass-to-player games played through the local game server: every
// request checked, every turn scored and announced, the commands built and
// handed to a client that drops them. The moves are random and legal, some
// with pieces.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/protocol/CommandNames.h"
#include "core/session/SinglePlayerController.h"
#include "core/util/CUtils.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland::bench {
namespace {

using nlohmann::json;

class DroppingClient final : public CommandReceiver {
 public:
  void handleCommand(const std::string&, const json&) override { ++commands; }
  std::int64_t commands = 0;
};

// A random legal request for the drawn tile; half of them ask for a free
// farmer or tractor place when the chosen side or quadrant is free.
json randomRequest(const SinglePlayerController& g, Random& r) {
  const Tile& drawn = *g.currentTile;
  const auto options = getPlaceOptions(g.tilesBoard, drawn);
  const MarkerPoint& at = options[static_cast<std::size_t>(CUtils::randRange(r, 0, static_cast<int>(options.size()) - 1))];
  int region = -1;
  int quadrant = -1;
  if (r.next() < 0.5) {
    const int side = CUtils::randRange(r, -4, 4);
    if (side >= 0 && canPlaceMeeple(g.tilesBoard, drawn, at.x, at.y, at.rotation, side, -1)) {
      region = side;
    } else if (side < 0 && canPlaceMeeple(g.tilesBoard, drawn, at.x, at.y, at.rotation, -1, -side - 1)) {
      quadrant = -side - 1;
    }
  }
  return json{{fld::X_POS, at.x},
              {fld::Y_POS, at.y},
              {fld::ROTATION, at.rotation},
              {fld::REGION_ON_TILE, region},
              {fld::QUADRANT_ON_TILE, quadrant}};
}

// Argument: the number of seats. Game i of a run plays seed i + 1, so every
// run plays the same games.
void BM_PassGamesThroughServer(benchmark::State& state) {
  const int seats = static_cast<int>(state.range(0));
  const std::vector<std::string> colors = {"blue", "red", "green", "purple", "yellow"};
  const std::vector<std::string> seatColors(colors.begin(), colors.begin() + seats);
  std::uint64_t seed = 1;
  std::int64_t turns = 0;
  std::int64_t commands = 0;
  for (auto _ : state) {
    VirtualScheduler clock;
    SeededRandom random(seed);
    SeededRandom moves(seed * 31 + 7);
    ++seed;
    DroppingClient client;
    SinglePlayerController game(clock, random, true, &client, seats, 4, 3, SinglePlayerServer::GAME_TYPE_STANDARD,
                                seatColors);
    game.passClientHandler = [](int) {};
    game.startGame();
    while (!game.gameOver()) {
      game.handleCommand(game.currentPlayerID, cmd::PLACE_TILE_REQUEST, randomRequest(game, moves));
      ++turns;
    }
    commands += client.commands;
    benchmark::DoNotOptimize(game.players.data());
  }
  state.SetItemsProcessed(state.iterations());
  if (state.iterations() > 0) {
    state.SetLabel(std::to_string(turns / state.iterations()) + " turns, " +
                   std::to_string(commands / state.iterations()) + " commands a game");
  }
}
BENCHMARK(BM_PassGamesThroughServer)->ArgName("seats")->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaland::bench
