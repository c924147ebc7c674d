// The headless driver's line reader under arbitrary input. Each input is cut
// into lines and fed to one driver whose game was opened first, so that
// "send" lines reach a live game ("selfplay" lines are left out). Beyond the
// sanitizers it checks what the driver promises: every line it writes is
// JSON, and a line answered with an error is answered with nothing else and
// leaves the game as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/FuzzPlay.h"
#include "tools/headless/HeadlessDriver.h"

namespace {

using nlohmann::json;
using tessaland::HeadlessDriver;
using tessaland::SinglePlayerController;

// What a line must not change when it is refused: the game itself and its
// visible state. Cheaper than a save per line.
struct Fingerprint {
  const SinglePlayerController* game = nullptr;
  std::size_t board = 0;
  std::size_t bag = 0;
  int drawn = 0;
  int current = 0;
  bool over = false;
  std::vector<int> scores;
  bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprint(HeadlessDriver& d) {
  Fingerprint f;
  SinglePlayerController* g = d.game();
  if (!g) return f;
  f.game = g;
  f.board = g->tilesBoard.size();
  f.bag = g->tilesBag.size();
  f.drawn = g->currentTile ? g->currentTile->id : 0;
  f.current = g->currentPlayerID;
  f.over = g->gameOver();
  for (const auto& p : g->players) {
    f.scores.push_back(p.customData.score);
    f.scores.push_back(p.customData.numFarmers);
    f.scores.push_back(p.customData.numTractors);
  }
  return f;
}

[[noreturn]] void fail(const char* what, const std::string& line) {
  std::fprintf(stderr, "%s\n  line: %.300s\n", what, line.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> written;
  HeadlessDriver driver([&written](const std::string& line) { written.push_back(line); });
  driver.handleLine(tessaland::fuzz::NEW_GAME_LINE);

  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    start = end + 1;
    // Self-play runs whole batches of robot games: a benchmark, not a line
    // to read, and it would slow every run that names it.
    if (line.find("elfpla") != std::string::npos) continue;

    const Fingerprint before = fingerprint(driver);
    written.clear();
    driver.handleLine(line);
    bool refused = false;
    for (const auto& out : written) {
      if (out.empty() || out.front() != '{' || !json::accept(out)) {
        fail("the driver wrote a line that is not a JSON object", out);
      }
      refused = refused || out.rfind(R"({"error":)", 0) == 0;
    }
    if (refused) {
      if (written.size() != 1) fail("an error came with other lines", line);
      if (!(fingerprint(driver) == before)) fail("a refused line changed the game", line);
    }
  }
  return 0;
}
