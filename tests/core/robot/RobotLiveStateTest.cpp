// The robot decides on copies: over a whole game, no decision changes the
// server's board, bag, drawn tile or records.

#include <gtest/gtest.h>

#include "tests/core/robot/SoloGame.h"

namespace tessaland {
namespace {

using namespace robotfixture;
using nlohmann::json;

TEST(RobotLiveStateTest, DecisionsLeaveTheLiveGameUntouched) {
  for (const std::string level : {"easy", "medium"}) {
    SoloGame g(42, 3, level, false);
    g.server->robotSeats = nullptr;  // the test plays every seat
    int decisions = 0;
    g.client.onCommand = [&](const std::string& name, const json& data) {
      if (name != cmd::CURRENT_PLAYER_TURN) return;
      const int id = data[fld::CURRENT_PLAYER_ID].get<int>();
      g.scheduler.setTimeout(data.value(fld::TIMEOUT, 0), [&g, &decisions, id, level] {
        const std::string before = g.server->save();
        const TilePtr drawn = g.server->currentTile;
        const std::size_t boardSize = g.server->tilesBoard.size();
        const json move = robotMoveFor(*g.server, id, level);
        ++decisions;
        ASSERT_EQ(g.server->save(), before);
        ASSERT_EQ(g.server->currentTile, drawn);
        ASSERT_EQ(g.server->tilesBoard.size(), boardSize);
        ASSERT_FALSE(move.is_null());
        g.server->handleCommand(id, cmd::PLACE_TILE_REQUEST, move);
      });
    };
    g.server->startGame();
    ASSERT_TRUE(g.scheduler.runUntilIdle(100000));
    EXPECT_TRUE(g.server->gameOver()) << level;
    EXPECT_GT(decisions, 60) << level;
  }
}

}  // namespace
}  // namespace tessaland
