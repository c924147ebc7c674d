// Frame times of the game table with SDL's software renderer at 1280 × 800.
// Pan and pinch: the ground, a full board of 82 tiles with the pieces the
// game left on it and five player frames, laid out as the table lays out its
// board layer; one pans the board at the normal zoom, the other pinches it
// out to the widest zoom and back. Score: the whole table screen with that
// board, playing the end of the game's score animations. Game: a whole solo
// game played from the menus by the headless script the tests play, every
// frame drawn. Each frame is drawn into the back buffer and presented; the
// thread's CPU time per frame is collected over the script, and the counters
// give its median, 99th percentile and worst frame (ms) and the share of
// frames over 4 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/screens/TurnScript.h"
#include "app/display/PanPinchGesture.h"
#include "app/display/Rect.h"
#include "app/platform/App.h"
#include "app/platform/Script.h"
#include "app/platform/ScriptRunner.h"
#include "app/screens/PreIntroView.h"
#include "app/screens/SoloView.h"
#include "app/shell/Game.h"
#include "app/shell/Tessaland.h"
#include "app/table/Background.h"
#include "app/table/BoardCamera.h"
#include "app/table/DrawnTile.h"
#include "app/table/GameTableView.h"
#include "app/table/PlayerColors.h"
#include "bench/RandomGame.h"
#include "core/rules/Placement.h"
#include "core/rules/Scoring.h"

namespace tessaland::bench {
namespace {

constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 800;
constexpr std::size_t BOARD_TILES = 82;
constexpr std::size_t FRAMED_TILES = 5;
constexpr int SEATS = 5;
// Pan legs: right, down, left, up, so the board ends where it started.
constexpr int PAN_FRAMES_PER_LEG = 60;
constexpr double PAN_STEP_PX = 10;
// Frames from the normal zoom to the widest, and as many back.
constexpr int PINCH_FRAMES = 60;

// A headless app at the benchmark's screen size on the built pictures.
AppOptions benchAppOptions(const std::filesystem::path& dataDir) {
  AppOptions o;
  o.headless = true;
  o.width = SCREEN_W;
  o.height = SCREEN_H;
  o.assetsDir = TESSALAND_BENCH_ASSETS;
  o.dataDir = dataDir;
  o.seed = 1;
  return o;
}
constexpr int SCRIPT_RUNS = 5;
// The score animations played: the end of the game's entries with the most tiles.
constexpr std::size_t SCORE_ENTRIES = 3;
constexpr int SCORE_RUNS = 3;
// The frame time the table is meant to stay under.
constexpr double FRAME_BUDGET_MS = 4;

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A random game stopped one tile short of the end, while its pieces still
// stand, with no tile dropped on the way: the last tile is laid here so the
// board holds all 82 and keeps its pieces.
struct FullBoard {
  struct Laid {
    int pic, id, rotation, x, y;
    int region = -1;
    int quadrant = -1;
    int playerID = 0;
  };
  std::vector<Laid> tiles;
  // What the end of the game scores on the board with its pieces.
  std::vector<ScoreAnimation> endGame;

  FullBoard() {
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
      RandomGame game(seed, RandomGameOptions{SEATS, PiecePolicy::EAGER});
      game.playUntilBoardSize(BOARD_TILES - 1);
      if (game.over() || game.result().dropped != 0 || !game.currentTile()) continue;
      for (const TilePtr& t : game.board().tiles()) {
        Laid l{t->picID, t->id, t->rotation, t->indexes.x, t->indexes.y};
        if (t->meeple) {
          l.region = t->meeple->regionOnTile;
          l.quadrant = t->meeple->quadrantOnTile;
          l.playerID = t->meeple->playerID;
        }
        tiles.push_back(l);
      }
      std::vector<SeatTally> seats;
      for (int i = 0; i < SEATS; ++i) seats.push_back({RandomGame::FIRST_PLAYER_ID + i, 0, 0});
      TallyLedger ledger(seats);
      calcEndGame(game.board(), ledger, endGame);
      const Tile& last = *game.currentTile();
      const MarkerPoint place = getPlaceOptions(game.board(), last).front();
      tiles.push_back({last.picID, last.id, (last.rotation + place.rotation) % 4, place.x, place.y});
      return;
    }
    throw std::logic_error("no seed lays a full board");
  }
};

const FullBoard& fullBoard() {
  static const FullBoard board;
  return board;
}

const char* colourOf(int playerID) {
  return PlayerColors::ALL[static_cast<std::size_t>(playerID) % PlayerColors::ALL.size()];
}

// A fresh data folder for the app, removed after it.
struct ScratchDir {
  ScratchDir()
      : path(std::filesystem::temp_directory_path() /
             ("tessaland-bench-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path path;
};

// The table's board layer on a headless app: ground, board, camera.
class TableScene {
 public:
  TableScene() : app_(benchAppOptions(dataDir_.path)) {
    const FullBoard& board = fullBoard();
    view_ = std::make_shared<Container>("viewContainer");
    app_.gpuLayer().addChild(view_);
    ground_ = std::make_shared<Background>(app_.textures());
    view_->addChild(ground_);
    map_ = std::make_shared<Container>("mapContainer");
    view_->addChild(map_);

    std::vector<TilePtr> models;
    for (const auto& l : board.tiles) {
      auto tile = DrawnTile::fromPic(app_.textures(), app_.tweens(), l.pic, l.id);
      tile->rotate(l.rotation);
      tile->placeAt(l.x, l.y);
      if (l.playerID != 0) {
        tile->setExternalMeeple(l.region, l.quadrant, l.playerID, colourOf(l.playerID));
        if (tile->meepleInst) ++pieces_;
      }
      map_->addChild(tile->image);
      models.push_back(tile->tile);
      tiles_.push_back(std::move(tile));
    }
    // The last tiles laid carry the frames, one per player colour.
    for (std::size_t i = 0; i < FRAMED_TILES; ++i) {
      tiles_[tiles_.size() - 1 - i]->setFrame(PlayerColors::ALL[i], 0);
    }
    const auto [lo, hi] = Background::boardExtent(models);
    ground_->extendTo(lo, hi);
    const PointF a = BoardCamera::getPointByIndex(lo.x, lo.y);
    const PointF b = BoardCamera::getPointByIndex(hi.x, hi.y);
    centre_ = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    camera_ = std::make_unique<BoardCamera>(*map_, *ground_, app_.tweens(), SCREEN_W, SCREEN_H);
    home();
  }

  TableScene(const TableScene&) = delete;
  TableScene& operator=(const TableScene&) = delete;

  // The normal zoom, centred on the board.
  void home() {
    const double s = normalScale();
    map_->setScale(s);
    map_->setPosition(std::trunc(SCREEN_W / 2.0 - centre_.x * s), std::trunc(SCREEN_H / 2.0 - centre_.y * s));
    camera_->updateBackground();
  }

  static double normalScale() { return BoardCamera::zoomScale(SCREEN_H, BoardCamera::ZOOM_OUT_NUM_VERTICAL_TILES); }

  void gesture(double dx, double dy, double scale) {
    GestureReport r;
    r.phase = GesturePhase::Changed;
    r.dx = dx;
    r.dy = dy;
    r.scale = scale;
    r.location = {SCREEN_W / 2.0, SCREEN_H / 2.0};
    camera_->onGesture(r);
  }

  // One frame's CPU time in ms.
  double frame() {
    const double t0 = threadCpuMs();
    app_.render();
    app_.present();
    return threadCpuMs() - t0;
  }

  App& app() { return app_; }
  int pieces() const { return pieces_; }
  std::size_t tileCount() const { return tiles_.size(); }
  double boardScale() const { return map_->scaleX; }

 private:
  // Declared first: it outlives the app that writes into it.
  ScratchDir dataDir_;
  App app_;
  std::shared_ptr<Container> view_;
  std::shared_ptr<Background> ground_;
  std::shared_ptr<Container> map_;
  std::vector<DrawnTilePtr> tiles_;
  std::unique_ptr<BoardCamera> camera_;
  PointF centre_;
  int pieces_ = 0;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

void countFrames(benchmark::State& state, const std::vector<double>& frames) {
  state.counters["median_ms"] = percentile(frames, 0.5);
  state.counters["p99_ms"] = percentile(frames, 0.99);
  state.counters["max_ms"] = percentile(frames, 1);
  state.counters["frames"] = static_cast<double>(frames.size());
  const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > FRAME_BUDGET_MS; });
  state.counters["over_4ms_pct"] = frames.empty() ? 0 : 100.0 * static_cast<double>(over) / static_cast<double>(frames.size());
}

void report(benchmark::State& state, const TableScene& scene, const std::vector<double>& frames) {
  countFrames(state, frames);
  state.SetLabel(std::to_string(scene.tileCount()) + " tiles, " + std::to_string(scene.pieces()) + " pieces, " +
                 std::to_string(FRAMED_TILES) + " frames");
}

void BM_TableFramePan(benchmark::State& state) {
  TableScene scene;
  scene.frame();  // first use of every picture
  const double legs[4][2] = {{PAN_STEP_PX, 0}, {0, PAN_STEP_PX}, {-PAN_STEP_PX, 0}, {0, -PAN_STEP_PX}};
  std::vector<double> frames;
  for (auto _ : state) {
    scene.home();
    double total = 0;
    for (const auto& leg : legs) {
      for (int i = 0; i < PAN_FRAMES_PER_LEG; ++i) {
        scene.gesture(leg[0], leg[1], 1);
        frames.push_back(scene.frame());
        total += frames.back();
      }
    }
    state.SetIterationTime(total / 1e3);
  }
  report(state, scene, frames);
}
BENCHMARK(BM_TableFramePan)->UseManualTime()->Iterations(SCRIPT_RUNS)->Unit(benchmark::kMillisecond);

void BM_TableFramePinch(benchmark::State& state) {
  TableScene scene;
  scene.frame();
  const double out = std::pow(BoardCamera::MIN_SCALE / TableScene::normalScale(), 1.0 / PINCH_FRAMES);
  std::vector<double> frames;
  double widest = 1;
  for (auto _ : state) {
    scene.home();
    double total = 0;
    for (int i = 0; i < 2 * PINCH_FRAMES; ++i) {
      scene.gesture(0, 0, i < PINCH_FRAMES ? out : 1 / out);
      widest = std::min(widest, scene.boardScale());
      frames.push_back(scene.frame());
      total += frames.back();
    }
    state.SetIterationTime(total / 1e3);
  }
  report(state, scene, frames);
  state.counters["widest_scale"] = widest;
}
BENCHMARK(BM_TableFramePinch)->UseManualTime()->Iterations(SCRIPT_RUNS)->Unit(benchmark::kMillisecond);

// The table screen of a solo game against four robots, its board replaced by
// the full board, on a loop whose timers never run: the robots stay put, and
// a frame is the clock's step, the tweens and the drawing.
class ShellTable {
 public:
  ShellTable() : app_(benchAppOptions(dataDir_.path)), shell_(app_, services()) {
    shell_.screens().add<GameTableView>(ScreenRegistry::TABLE);
    app_.setFirstScreen([this](App&) { shell_.start(viewClass<SoloView>()); });
    app_.start();
    app_.step(false);
    const nlohmann::json params = {{ScreenParams::IS_SINGLE_PLAYER, true},
                                   {ScreenParams::NUM_PLAYERS, SEATS},
                                   {ScreenParams::PLAYER_COLORS, {"blue", "red", "green", "purple", "yellow"}},
                                   {ScreenParams::GAME_TYPE, "standard"},
                                   {ScreenParams::LEVELS, {"easy", "easy", "easy", "easy"}}};
    Game::instance->setView(viewClass<GameTableView>(), params);
    app_.step(false);
    view_ = dynamic_cast<GameTableView*>(Game::instance->currentView.get());
    if (!view_) throw std::logic_error("the table did not open");
    layFullBoard();
  }

  ~ShellTable() { view_ = nullptr; }
  ShellTable(const ShellTable&) = delete;
  ShellTable& operator=(const ShellTable&) = delete;

  GameTableView& view() { return *view_; }

  // Every picture at full strength again: a played list leaves the scored
  // farmers faded out.
  void restore() {
    for (const auto& t : view_->tilesBoard) {
      t->image->alpha = 1;
      if (t->meepleInst) t->meepleInst->alpha = 1;
    }
    view_->backgroundFade->alpha = 0;
  }

  double frame() {
    app_.virtualClock()->advanceMicros(ScriptRunner::FRAME_MICROS);
    app_.tweens().advance();
    const double t0 = threadCpuMs();
    app_.render();
    app_.present();
    return threadCpuMs() - t0;
  }

 private:
  static Tessaland::Services services() {
    Tessaland::Services s;
    s.loadConfig = false;
    return s;
  }

  void layFullBoard() {
    GameTableView& v = *view_;
    for (const auto& t : v.tilesBoard) t->image->removeFromParent();
    v.tilesBoard.clear();
    std::vector<TilePtr> models;
    for (const auto& l : fullBoard().tiles) {
      auto tile = DrawnTile::fromPic(v.textures(), app_.tweens(), l.pic, l.id);
      tile->rotate(l.rotation);
      tile->placeAt(l.x, l.y);
      if (l.playerID != 0) tile->setExternalMeeple(l.region, l.quadrant, l.playerID, colourOf(l.playerID));
      v.mapContainer->addChild(tile->image);
      models.push_back(tile->tile);
      v.tilesBoard.push_back(std::move(tile));
    }
    for (std::size_t i = 0; i < FRAMED_TILES; ++i) {
      v.tilesBoard[v.tilesBoard.size() - 1 - i]->setFrame(PlayerColors::ALL[i], 0);
    }
    const auto [lo, hi] = Background::boardExtent(models);
    v.ground->extendTo(lo, hi);
    const PointF a = BoardCamera::getPointByIndex(lo.x, lo.y);
    const PointF b = BoardCamera::getPointByIndex(hi.x, hi.y);
    const double s = TableScene::normalScale();
    v.mapContainer->setScale(s);
    v.mapContainer->setPosition(std::trunc(SCREEN_W / 2.0 - (a.x + b.x) / 2 * s),
                                std::trunc(SCREEN_H / 2.0 - (a.y + b.y) / 2 * s));
    v.updateBackground();
  }

  ScratchDir dataDir_;
  App app_;
  Tessaland shell_;
  GameTableView* view_ = nullptr;
};

// The end of the game's entries with the most tiles, in the order they score.
nlohmann::json largestEntries(std::size_t n) {
  std::vector<ScoreAnimation> entries = fullBoard().endGame;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.tiles.size() > b.tiles.size(); });
  entries.resize(std::min(n, entries.size()));
  return entries;
}

void BM_TableFrameScore(benchmark::State& state) {
  ShellTable table;
  const nlohmann::json list = largestEntries(SCORE_ENTRIES);
  std::size_t lit = 0;
  for (const auto& e : list) lit += e["tiles"].size();
  // The last entry's fade-in ends 4.5 s after it starts.
  const double listMs = (static_cast<double>(list.size()) - 1) * 4000 + 4500;
  const int listFrames = static_cast<int>(std::ceil(listMs * 1000 / ScriptRunner::FRAME_MICROS));
  table.frame();
  std::vector<double> frames;
  for (auto _ : state) {
    table.restore();
    table.view().playScoreAnimations(list);
    double total = 0;
    for (int i = 0; i < listFrames; ++i) {
      frames.push_back(table.frame());
      total += frames.back();
    }
    state.SetIterationTime(total / 1e3);
  }
  countFrames(state, frames);
  state.SetLabel(std::to_string(list.size()) + " entries lighting " + std::to_string(lit) + " tiles of " +
                 std::to_string(table.view().tilesBoard.size()));
}
BENCHMARK(BM_TableFrameScore)->UseManualTime()->Iterations(SCORE_RUNS)->Unit(benchmark::kMillisecond);

// The script of the whole-game test: the first place marker, no piece, until the ranking shows.
std::vector<ScriptLine> wholeGameScript() {
  std::vector<nlohmann::json> lines = test::soloStartLines();
  test::appendFirstPlaceTurns(lines, 45);
  std::string text;
  for (const auto& l : lines) text += l.dump() + "\n";
  auto parsed = parseScript(text);
  if (auto* error = std::get_if<ScriptError>(&parsed)) throw std::logic_error(error->what);
  return std::get<std::vector<ScriptLine>>(parsed);
}

// A frame here is what the loop does from its frame hooks to the end of the
// present: the table's own frame work and the drawing.
void BM_TableFrameGame(benchmark::State& state) {
  static const std::vector<ScriptLine> script = wholeGameScript();
  std::vector<double> frames;
  for (auto _ : state) {
    ScratchDir dir;
    AppOptions o;
    o.headless = true;
    o.drawFrames = true;
    o.width = SCREEN_W;
    o.height = SCREEN_H;
    o.assetsDir = TESSALAND_BENCH_ASSETS;
    o.dataDir = dir.path / "data";
    o.seed = 11;
    App app(o);
    Tessaland shell(app);
    shell.screens().add<GameTableView>(ScreenRegistry::TABLE);
    double started = -1;
    double total = 0;
    const Subscription before = app.onFrame([&](double) {
      started = threadCpuMs();
      return false;
    });
    const Subscription after = app.onIdleWork([&] {
      if (started >= 0) {
        frames.push_back(threadCpuMs() - started);
        total += frames.back();
      }
      started = -1;
      return false;
    });
    app.setFirstScreen([&shell](App&) { shell.start(viewClass<PreIntroView>()); });
    const int status = ScriptRunner(app, dir.path / "out").run(script);
    if (status != 0) state.SkipWithError("the game script failed");
    state.SetIterationTime(total / 1e3);
  }
  countFrames(state, frames);
}
BENCHMARK(BM_TableFrameGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaland::bench
