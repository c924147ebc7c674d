#pragma once
// A solo game on the virtual clock for the robot tests: the local game
// server, its robot seats, and a client that records every command it is
// sent and acts on it after its timeout, as the table does. The person's
// turns are played by the test: by a robot player of its own ("medium"), or
// left to the test when personPlays is off.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/robot/ArtificialIntelligenceHard.h"
#include "core/protocol/CommandNames.h"
#include "core/session/LocalRobotSeats.h"
#include "core/session/SinglePlayerController.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland::robotfixture {

struct Sent {
  std::int64_t t;
  std::string name;
  nlohmann::json data;
};

class RecordingClient final : public CommandReceiver {
 public:
  explicit RecordingClient(Scheduler& clock) : clock_(clock) {}
  void handleCommand(const std::string& name, const nlohmann::json& data) override {
    log.push_back(Sent{clock_.nowMs(), name, data});
    if (onCommand) onCommand(name, data);
  }
  std::vector<Sent> named(const std::string& name) const {
    std::vector<Sent> out;
    for (const auto& s : log) {
      if (s.name == name) out.push_back(s);
    }
    return out;
  }
  std::vector<Sent> log;
  std::function<void(const std::string&, const nlohmann::json&)> onCommand;

 private:
  Scheduler& clock_;
};

// Passes every command on to the seats and keeps what the robots were told.
class RecordingSeats final : public RobotSeats {
 public:
  explicit RecordingSeats(RobotSeats& seats) : seats_(seats) {}
  void handleCommandToRobot(int robotId, const std::string& name, const nlohmann::json& data) override {
    log.push_back(Received{robotId, name, data});
    seats_.handleCommandToRobot(robotId, name, data);
  }
  void leave() override { seats_.leave(); }
  struct Received {
    int robotId;
    std::string name;
    nlohmann::json data;
  };
  std::vector<Received> log;

 private:
  RobotSeats& seats_;
};

// The person's move as a robot player at "medium" would make it, on the
// server's live state.
inline nlohmann::json robotMoveFor(SinglePlayerController& server, int playerID, const nlohmann::json& level) {
  ScoreTable table;
  for (const auto& p : server.players) {
    table.push_back(ScoreTableEntry{p.id, PlrData(p.customData.score, p.customData.color, p.customData.numFarmers,
                                                  p.customData.numTractors)});
  }
  const PlayerGameRecord* own = server.getPlrData(playerID);
  PlrData me(own->score, own->color, own->numFarmers, own->numTractors);
  me.robotLevel = level;
  ArtificialIntelligenceHard ai(server.tilesBoard.tiles(), server.tilesBag, playerID, table, server.places, me,
                                server.random());
  const auto move = ai.getPlay(*server.currentTile, false);
  if (!move) return nullptr;
  return nlohmann::json{{fld::X_POS, move->x},
                        {fld::Y_POS, move->y},
                        {fld::ROTATION, move->rotation},
                        {fld::REGION_ON_TILE, move->region},
                        {fld::QUADRANT_ON_TILE, move->quadrant}};
}

class SoloGame {
 public:
  SoloGame(std::uint64_t seed, int robots, const std::string& level, bool personPlays = true)
      : random(seed), client(scheduler) {
    const auto savedLevels = SinglePlayerServer::robotLevels;
    SinglePlayerServer::robotLevels.assign(static_cast<std::size_t>(robots), level);
    server = std::make_unique<SinglePlayerController>(scheduler, random, false, &client, robots + 1, 4, 3,
                                                      SinglePlayerServer::GAME_TYPE_STANDARD,
                                                      std::vector<std::string>{"blue", "red", "green", "purple", "yellow"});
    SinglePlayerServer::robotLevels = savedLevels;
    seats = std::make_unique<LocalRobotSeats>(*server);
    recorder = std::make_unique<RecordingSeats>(*seats);
    server->robotSeats = recorder.get();
    if (personPlays) {
      client.onCommand = [this](const std::string& name, const nlohmann::json& data) {
        if (name != cmd::CURRENT_PLAYER_TURN || data[fld::CURRENT_PLAYER_ID] != SinglePlayerServer::PLAYER_ID) return;
        scheduler.setTimeout(data.value(fld::TIMEOUT, 0), [this] {
          const nlohmann::json move = robotMoveFor(*server, SinglePlayerServer::PLAYER_ID, "medium");
          if (!move.is_null()) server->handleCommand(SinglePlayerServer::PLAYER_ID, cmd::PLACE_TILE_REQUEST, move);
        });
      };
    }
  }

  VirtualScheduler scheduler;
  SeededRandom random;
  RecordingClient client;
  std::unique_ptr<SinglePlayerController> server;
  std::unique_ptr<LocalRobotSeats> seats;
  std::unique_ptr<RecordingSeats> recorder;
};

}  // namespace tessaland::robotfixture
