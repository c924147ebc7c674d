// The load tool against the real game server on loopback: its clients log
// in with the tokens of the server's own command, fill tables with a robot
// each, play whole games with moves the server accepts, answer the room's
// robot requests, and start over; nothing is refused or lost.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/server/ServerChild.h"
#include "tests/server/TempFolder.h"
#include "tools/load/LoadRun.h"

namespace tessaland::load {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(LoadRun, PlaysWholeGamesAtTheRealServer) {
  TempFolder folder;
  const std::string data = (folder.path() / "data").string();
  ServerChild tokens({"--data-dir", data, "load-tokens", "--prefix", "load", "--count", "6"}, folder.path());
  ASSERT_EQ(tokens.wait(), 0) << tokens.err();
  // The server paces nothing, so that games end within the run.
  ServerChild server({"--data-dir", data, "--game-listen", "127.0.0.1:0", "--web-listen", "127.0.0.1:0",
                      "--test-pace-percent", "0"},
                     folder.path());
  LoadOptions o;
  o.port = server.gamePort();
  ASSERT_GT(o.port, 0) << server.err();
  o.clients = 6;
  o.tables = 2;
  o.robotsPerTable = 1;
  o.tilesPerTable = 40;
  o.noDelays = true;
  // The window opens as soon as both tables have begun, so that it holds
  // their first games whole.
  o.warmupSeconds = 0;
  o.durationSeconds = 4;

  std::ostringstream out;
  std::ostringstream err;
  LoadRun run(o, lines(tokens.out()), out, err);
  ASSERT_EQ(run.run(), 0) << err.str();

  const LoadCounters& c = run.counters();
  EXPECT_GT(c.moves, 20);
  EXPECT_GT(c.robotMoves, 5);
  EXPECT_GE(c.games, 1);
  EXPECT_EQ(c.latenciesUs.size(), static_cast<std::size_t>(c.moves));
  // Every answer is timed by its arrival in the kernel, which comes before
  // the read; the report has sorted both, which keeps that order rank by rank.
  EXPECT_EQ(c.unstampedReads, 0);
  ASSERT_EQ(c.readLatenciesUs.size(), c.latenciesUs.size());
  for (std::size_t i = 0; i < c.latenciesUs.size(); ++i) {
    EXPECT_LE(c.latenciesUs[i], c.readLatenciesUs[i]) << i;
  }
  EXPECT_TRUE(c.refusedMoves.empty());
  EXPECT_TRUE(c.refusedTables.empty());
  EXPECT_EQ(c.unfollowed, 0);
  EXPECT_EQ(c.unreadable, 0);
  EXPECT_EQ(c.closedByServer, 0);
  EXPECT_TRUE(c.serverMessages.empty());
  EXPECT_NE(out.str().find("connections held:  6 of 6"), std::string::npos) << out.str();
}

TEST(LoadRun, ClientsWithoutAValidSessionAreToldAndClosed) {
  TempFolder folder;
  const std::string data = (folder.path() / "data").string();
  ServerChild server({"--data-dir", data, "--game-listen", "127.0.0.1:0", "--web-listen", "127.0.0.1:0"},
                     folder.path());
  LoadOptions o;
  o.port = server.gamePort();
  ASSERT_GT(o.port, 0) << server.err();
  o.clients = 2;
  o.warmupSeconds = 0.5;
  o.durationSeconds = 0.5;
  std::ostringstream out;
  std::ostringstream err;
  // Tokens of another server's secret.
  LoadRun run(o, {"MQoxCjk5OTk5OTk5OTk5OTkKbG9hZDE.c2lnbmF0dXJl", "not-a-token"}, out, err);
  run.run();
  EXPECT_EQ(run.counters().moves, 0);
  EXPECT_NE(out.str().find("connections held:  0 of 2"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace tessaland::load
