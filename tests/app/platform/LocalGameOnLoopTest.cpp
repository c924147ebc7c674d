// The core's local game server runs on the loop's timers: a solo game played
// on the LoopScheduler, stepped at 60 Hz like the app's loop, sends the person
// exactly the commands (names and records, in order) that the same game sends
// on the core's own virtual scheduler.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/platform/LoopScheduler.h"
#include "core/robot/ArtificialIntelligenceHard.h"
#include "core/protocol/CommandNames.h"
#include "core/session/LocalRobotSeats.h"
#include "core/session/SinglePlayerController.h"
#include "core/util/Random.h"

namespace tessaland {
namespace {

using Log = std::vector<std::pair<std::string, nlohmann::json>>;

class Client final : public CommandReceiver {
 public:
  std::function<void(const std::string&, const nlohmann::json&)> onCommand;
  Log log;
  // Logs before passing the command on, so whatever the server sends in answer to onCommand lands
  // after it.
  void handleCommand(const std::string& name, const nlohmann::json& data) override {
    log.emplace_back(name, data);
    // Empty while play() builds the server, because the handler needs the server to exist first.
    if (onCommand) onCommand(name, data);
  }
};

// The person's move, chosen by a robot player on the server's live state.
nlohmann::json personMove(SinglePlayerController& server) {
  ScoreTable table;
  for (const auto& p : server.players) {
    table.push_back(ScoreTableEntry{p.id, PlrData(p.customData.score, p.customData.color, p.customData.numFarmers,
                                                  p.customData.numTractors)});
  }
  const PlayerGameRecord* own = server.getPlrData(SinglePlayerServer::PLAYER_ID);
  PlrData me(own->score, own->color, own->numFarmers, own->numTractors);
  me.robotLevel = "medium";
  // The robot is handed the server's own random source, so choosing the person's move can use up
  // numbers the game would draw next. Two runs stay equal only if they ask at the same points of
  // the game.
  ArtificialIntelligenceHard ai(server.tilesBoard.tiles(), server.tilesBag, SinglePlayerServer::PLAYER_ID, table,
                                server.places, me, server.random());
  const auto move = ai.getPlay(*server.currentTile, false);
  // A null value tells the caller to send nothing.
  if (!move) return nullptr;
  return {{fld::X_POS, move->x},
          {fld::Y_POS, move->y},
          {fld::ROTATION, move->rotation},
          {fld::REGION_ON_TILE, move->region},
          {fld::QUADRANT_ON_TILE, move->quadrant}};
}

// Plays until the server has sent `updates` placements; `advance` moves time on.
Log play(Scheduler& timers, const std::function<void()>& advance, std::size_t updates) {
  // The fixed seed gives both runs the same random numbers.
  SeededRandom random(20240611);
  Client client;
  // robotLevels is shared by all servers, so it is changed just while this one is constructed and
  // then put back for other tests.
  const auto savedLevels = SinglePlayerServer::robotLevels;
  SinglePlayerServer::robotLevels = {"easy", "medium"};
  SinglePlayerController server(timers, random, false, &client, 3, 4, 3, SinglePlayerServer::GAME_TYPE_STANDARD,
                                {"blue", "red", "green", "purple", "yellow"});
  SinglePlayerServer::robotLevels = savedLevels;
  LocalRobotSeats seats(server);
  server.robotSeats = &seats;
  client.onCommand = [&](const std::string& name, const nlohmann::json& data) {
    if (name != cmd::CURRENT_PLAYER_TURN || data[fld::CURRENT_PLAYER_ID] != SinglePlayerServer::PLAYER_ID) return;
    // The move goes through the scheduler being tested, after the delay the command names or 0 if
    // it names none. This also keeps the request from entering the server while it is still
    // sending the turn.
    timers.setTimeout(data.value(fld::TIMEOUT, 0), [&] {
      const nlohmann::json move = personMove(server);
      if (!move.is_null()) server.handleCommand(SinglePlayerServer::PLAYER_ID, cmd::PLACE_TILE_REQUEST, move);
    });
  };
  server.startGame();
  const auto placed = [&] {
    std::size_t n = 0;
    for (const auto& [name, data] : client.log) n += name == cmd::PLACE_UPDATE;
    return n;
  };
  // Stops at the wanted placements, when no timer is left, or after 200000 steps: 200 s of game
  // time at 1 ms a step, about 3333 s at 16.667 ms.
  for (int guard = 0; guard < 200000 && placed() < updates && timers.pending() > 0; ++guard) advance();
  // Leaves before the log is copied, so any command sent by leaving is compared too.
  server.leave();
  return client.log;
}

TEST(LocalGameOnLoopTest, PlaysTheSameGameAsOnTheCoresVirtualScheduler) {
  constexpr std::size_t UPDATES = 10;
  VirtualScheduler reference;
  // The reference moves 1 ms at a time, so it fires timers without overshoot.
  const Log expected = play(reference, [&] { reference.advance(1); }, UPDATES);

  VirtualClock clock;
  LoopScheduler loop(clock);
  const Log got = play(loop, [&] {
    // A frame is 16.667 ms, so a timer due at 20 ms fires in the frame at 33.334 ms. The logs can
    // still match because delays set while it fires count from 20.
    clock.advanceMicros(16667);
    loop.runDue();
  }, UPDATES);

  std::size_t placements = 0;
  for (const auto& [name, data] : expected) placements += name == cmd::PLACE_UPDATE;
  // Without this, two games that both stopped early would agree and pass.
  ASSERT_EQ(placements, UPDATES);
  // Must hold before the loop, which uses one index for both logs.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    EXPECT_EQ(got[i].second, expected[i].second) << i << " " << got[i].first;
  }
}

}  // namespace
}  // namespace tessaland
