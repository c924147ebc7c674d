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

// One own turn: the first place offered, no piece; on a finished game the
// script ends there. `liveTable` is for online tables, whose game differs
// from run to run and whose clock runs in real time. There the first place
// may lie off the screen or under a control: the whole board is brought into
// view first (Home) and the dealt tile dragged onto the place, which takes it
// wherever the tile covers the place most; and each OK is waited for, as a
// loaded machine may show it later than the fixed pause.
inline void appendFirstPlaceTurn(std::vector<nlohmann::json>& lines, bool liveTable = false) {
  const auto pressOk = [&lines, liveTable] {
    if (liveTable) lines.push_back({{"until", "okBtn"}, {"max", 10000}});
    lines.push_back({{"tapNode", "okBtn"}});
  };
  lines.push_back({{"until", "marker"}, {"max", 60000}, {"orStop", "GameOverPanel"}});
  lines.push_back({{"wait", 350}});
  if (liveTable) {
    lines.push_back({{"key", "Home"}});
    lines.push_back({{"wait", 400}});
    lines.push_back({{"dragNode", "currentTile"}, {"to", "marker"}, {"ms", 400}});
  } else {
    lines.push_back({{"tapNode", "marker"}});
  }
  pressOk();
  lines.push_back({{"wait", 350}});
  pressOk();
}

// Up to `turns` own turns, then the ranking. Give more turns than the seat
// can have: the ranking showing ends the script.
inline void appendFirstPlaceTurns(std::vector<nlohmann::json>& lines, int turns, bool liveTable = false) {
  for (int turn = 0; turn < turns; ++turn) appendFirstPlaceTurn(lines, liveTable);
  lines.push_back({{"until", "GameOverPanel"}, {"max", 60000}});
}

}  // namespace tessaland::test
