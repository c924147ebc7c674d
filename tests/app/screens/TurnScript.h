#pragma once
// Script lines of a scripted player, shared by the whole-game tests and the
// table's frame benchmark: the way from the first start to a solo table, and
// own turns that take the first place offered and put no piece down.

#include <vector>

#include <nlohmann/json.hpp>

namespace tessaland::test {

// English, no rules, SOLO, START.
inline std::vector<nlohmann::json> soloStartLines() {
  return {
      {{"until", "english_btn"}, {"max", 3000}}, {{"tapNode", "english_btn"}},
      {{"until", "no_btn"}, {"max", 1000}},      {{"tapNode", "no_btn"}},
      {{"tapNode", "solo_btn"}},                 {{"tapNode", "start_btn"}},
  };
}

// Up to `turns` own turns, then the ranking. Give more turns than the seat
// can have: the ranking showing ends the script. `waitForOk` waits for each
// OK before pressing it, for tables whose clock runs in real time, where a
// loaded machine may show it later than the fixed pause.
inline void appendFirstPlaceTurns(std::vector<nlohmann::json>& lines, int turns, bool waitForOk = false) {
  const auto pressOk = [&lines, waitForOk] {
    if (waitForOk) lines.push_back({{"until", "okBtn"}, {"max", 10000}});
    lines.push_back({{"tapNode", "okBtn"}});
  };
  for (int turn = 0; turn < turns; ++turn) {
    lines.push_back({{"until", "marker"}, {"max", 60000}, {"orStop", "GameOverPanel"}});
    lines.push_back({{"wait", 350}});
    lines.push_back({{"tapNode", "marker"}});
    pressOk();
    lines.push_back({{"wait", 350}});
    pressOk();
  }
  lines.push_back({{"until", "GameOverPanel"}, {"max", 60000}});
}

}  // namespace tessaland::test
