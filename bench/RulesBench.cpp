// The rule operations a turn runs, on boards as they look late in a game.

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "bench/BenchBoards.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/rules/Scoring.h"

namespace tessaland::bench {
namespace {

std::string boardLabel(const Board& board) {
  return std::to_string(board.size()) + " tiles, " + std::to_string(board.openCells().size()) +
         " open cells";
}

// Averaged over the 35 kinds, one kind per call.
void BM_PlaceOptionsLateGame(benchmark::State& state) {
  const Board& board = lateGame().board();
  const auto& kinds = oneOfEachKind();
  std::size_t k = 0;
  for (auto _ : state) {
    std::vector<MarkerPoint> options = getPlaceOptions(board, *kinds[k]);
    benchmark::DoNotOptimize(options.data());
    if (++k == kinds.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(boardLabel(board));
}
BENCHMARK(BM_PlaceOptionsLateGame);

void BM_HasValidPlacementLateGame(benchmark::State& state) {
  const Board& board = lateGame().board();
  const auto& kinds = oneOfEachKind();
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(hasValidPlacement(board, *kinds[k]));
    if (++k == kinds.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(boardLabel(board));
}
BENCHMARK(BM_HasValidPlacementLateGame);

// The late game's drawn tile on its first place, as a request would ask.
struct Request {
  MarkerPoint place;
  int side = -1;
  int quadrant = -1;
};
Request firstRequest(const Board& board, const Tile& drawn) {
  Request r;
  r.place = getPlaceOptions(board, drawn).front();
  const TilePtr turned = drawn.clone();
  turned->rotate(r.place.rotation, false);
  for (int s = 0; s < 5 && r.side < 0; ++s) {
    if (turned->featureInRegion(s)) r.side = s;
  }
  if (r.side < 0) r.quadrant = 0;
  return r;
}

void BM_CanPlaceMeeple(benchmark::State& state) {
  const Board& board = lateGame().board();
  const Tile& drawn = *lateGame().currentTile();
  const Request r = firstRequest(board, drawn);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        canPlaceMeeple(board, drawn, r.place.x, r.place.y, r.place.rotation, r.side, r.quadrant));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(boardLabel(board));
}
BENCHMARK(BM_CanPlaceMeeple);

void BM_FreePlaces(benchmark::State& state) {
  Board board = lateGame().board();
  const Tile& drawn = *lateGame().currentTile();
  const Request r = firstRequest(board, drawn);
  TilePtr tile = drawn.clone();
  tile->rotate(r.place.rotation, false);
  tile->position(r.place.x, r.place.y);
  Tile* placed = tile.get();
  board.add(std::move(tile));
  for (auto _ : state) {
    benchmark::DoNotOptimize(freePlacesOf(board, placed));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(boardLabel(board));
}
BENCHMARK(BM_FreePlaces);

// Scoring returns the farmers, so each call needs its board set up again.
// Setting up runs untimed, for a batch of identical boards at a time, so the
// pauses of the timer stay small beside the calls they separate.
void BM_EndTurnClosesSeveral(benchmark::State& state) {
  constexpr std::size_t BATCH = 64;
  std::vector<std::unique_ptr<ClosingBoard>> boards;
  std::vector<SeatTally> seats;
  for (int i = 0; i < ClosingBoard::PLAYERS; ++i) {
    seats.push_back(SeatTally{RandomGame::FIRST_PLAYER_ID + i, 0, 0});
  }
  TallyLedger ledger(seats);
  try {
    for (std::size_t i = 0; i < BATCH; ++i) boards.push_back(std::make_unique<ClosingBoard>());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  {
    ClosingBoard& b = *boards.front();
    calcEndTurn(b.board, b.placed, ledger, b.animationData);
    if (b.animationData.size() != ClosingBoard::AWARDS) {
      state.SkipWithError("the closing tile does not score the five awards it should");
      return;
    }
    b.resetPieces();
  }

  std::size_t next = 0;
  for (auto _ : state) {
    ClosingBoard& b = *boards[next];
    calcEndTurn(b.board, b.placed, ledger, b.animationData);
    if (++next == BATCH) {
      state.PauseTiming();
      for (auto& each : boards) each->resetPieces();
      next = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EndTurnClosesSeveral);

// End-of-game scoring leaves the board as it is, so one board serves every
// call; each call starts with the previous call's animations thrown away.
void BM_EndGameFullBoard(benchmark::State& state) {
  const RandomGame& game = fullGame();
  std::vector<SeatTally> seats;
  for (std::size_t i = 0; i < game.result().scores.size(); ++i) {
    seats.push_back(SeatTally{RandomGame::FIRST_PLAYER_ID + static_cast<int>(i), 0, 0});
  }
  TallyLedger ledger(seats);
  std::vector<ScoreAnimation> animationData;
  for (auto _ : state) {
    animationData.clear();
    calcEndGame(game.board(), ledger, animationData);
    benchmark::DoNotOptimize(animationData.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(game.board().size()) + " tiles, " +
                 std::to_string(game.meeplesOnBoard()) + " pieces, " +
                 std::to_string(animationData.size()) + " awards");
}
BENCHMARK(BM_EndGameFullBoard);

}  // namespace
}  // namespace tessaland::bench
