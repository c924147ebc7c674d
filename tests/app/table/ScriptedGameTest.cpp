// A whole solo game played by the real program headless, from the menus, by
// a script that always takes the first place marker and no piece.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/screens/TurnScript.h"
#include "tests/app/screens/ScriptedRun.h"

namespace tessaland::test {
namespace {

using nlohmann::json;

void collect(const json& node, const std::string& name, std::vector<const json*>& out) {
  if (node.value("name", "") == name) out.push_back(&node);
  for (const auto& c : node["children"]) collect(c, name, out);
}

TEST(ScriptedGameTest, FirstMarkerNoPieceSoloGameReachesTheRanking) {
  ScratchDir dir;
  std::vector<json> lines = soloStartLines();
  // More own turns than a two-player game can have; the ranking ends the script.
  appendFirstPlaceTurns(lines, 45);
  std::vector<std::string> text;
  for (const json& l : lines) text.push_back(l.dump());
  const AppRun run = runScript(dir, "game", dir.path / "data", text, 11);
  ASSERT_EQ(run.status, 0) << run.errors;

  const json stop = run.file("stop.json");
  const json* panel = findNode(stop, "GameOverPanel");
  ASSERT_NE(panel, nullptr);
  std::vector<const json*> ranks;
  collect(*panel, "rankLine", ranks);
  ASSERT_EQ(ranks.size(), 2u);
  for (const json* r : ranks) EXPECT_EQ(r->value("text", "").rfind("#", 0), 0u) << r->dump();
  // Every one of the 82 tiles lies on the board.
  std::vector<const json*> tiles;
  const json* board = findNode(stop, "mapContainer");
  ASSERT_NE(board, nullptr);
  for (const auto& c : (*board)["children"]) {
    if (c.value("name", "") == "tile") tiles.push_back(&c);
  }
  EXPECT_EQ(tiles.size(), 82u);
}

}  // namespace
}  // namespace tessaland::test
