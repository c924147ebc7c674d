#include "core/session/LocalRobotSeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "tests/core/robot/RobotFixture.h"
#include "tests/core/robot/SoloGame.h"
#include "core/rules/PieceRules.h"

namespace tessaland {
namespace {

using namespace robotfixture;
using nlohmann::json;

constexpr int PERSON = SinglePlayerServer::PLAYER_ID;

json turnOf(int playerID, json timeout) {
  json data{{fld::CURRENT_PLAYER_ID, playerID}, {fld::NUM_TILES, 70}, {fld::TIME, 45}, {fld::PIC_ID, 1}};
  if (!timeout.is_null()) data[fld::TIMEOUT] = std::move(timeout);
  return data;
}

// The time of the first tile the client is told that playerID placed, or -1.
std::int64_t placedAt(const SoloGame& g, int playerID) {
  for (const auto& s : g.client.named(cmd::PLACE_UPDATE)) {
    if (s.data[fld::PLAYER_ID] == playerID) return s.t;
  }
  return -1;
}

// The places of a tile on the server's board, as the robot lists them.
std::vector<MarkerPointAI> candidatesFor(SinglePlayerController& server, const Tile& tile) {
  SeededRandom unused(0);
  const ArtificialIntelligenceHard ai(server.tilesBoard.tiles(), server.tilesBag, PERSON, {}, server.places,
                                      PlrData(), unused);
  return ai.getPlaceOptions(tile);
}

// The person lays the drawn tile on its first candidate, with a farmer on
// `region` of the placed tile or none, with the seats unplugged, so that the
// robot's turn is announced to nobody and each test can hand its own
// announcement to the seats.
void personPlaysQuietly(SoloGame& g, int region = -1) {
  g.server->robotSeats = nullptr;
  const auto options = candidatesFor(*g.server, *g.server->currentTile);
  ASSERT_FALSE(options.empty());
  g.server->handleCommand(PERSON, cmd::PLACE_TILE_REQUEST,
                          json{{fld::X_POS, options[0].x},
                               {fld::Y_POS, options[0].y},
                               {fld::ROTATION, options[0].rotation},
                               {fld::REGION_ON_TILE, region},
                               {fld::QUADRANT_ON_TILE, -1}});
  ASSERT_EQ(g.server->currentPlayerID, -1);
  g.server->robotSeats = g.recorder.get();
}

TEST(LocalRobotSeatsTest, ActsOnlyOnAnnouncementsNamingTheSeat) {
  SoloGame g(11, 2, "medium", false);
  g.server->startGame();
  personPlaysQuietly(g);
  const std::size_t pending = g.scheduler.pending();

  g.seats->handleCommandToRobot(-1, cmd::CURRENT_PLAYER_TURN, turnOf(-2, 0));
  g.seats->handleCommandToRobot(-1, cmd::PLACE_UPDATE, json{{fld::PLAYER_ID, -1}});
  EXPECT_EQ(g.scheduler.pending(), pending);
  EXPECT_FALSE(g.seats->robotTimeout.has_value());
  g.scheduler.runUntilIdle();
  EXPECT_EQ(placedAt(g, -1), -1);
}

TEST(LocalRobotSeatsTest, MovesAfterTheAnnouncedTimeoutAndOneToTwoSeconds) {
  std::vector<std::int64_t> waits;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SoloGame g(seed, 1, "medium", false);
    g.server->startGame();
    personPlaysQuietly(g);
    const std::int64_t announced = g.scheduler.nowMs();
    g.seats->handleCommandToRobot(-1, cmd::CURRENT_PLAYER_TURN, turnOf(-1, 6400));
    g.scheduler.runUntilIdle();
    const std::int64_t at = placedAt(g, -1);
    ASSERT_GE(at, 0) << "seed " << seed;
    waits.push_back(at - announced);
  }
  for (std::int64_t w : waits) {
    EXPECT_GE(w, 7400);
    EXPECT_LE(w, 8400);
  }
  EXPECT_LT(*std::min_element(waits.begin(), waits.end()), *std::max_element(waits.begin(), waits.end()));
}

TEST(LocalRobotSeatsTest, TimeoutIsReadAsAWholeNumber) {
  struct Case {
    json timeout;
    std::int64_t low;
  };
  for (const Case& c : {Case{nullptr, 1000}, Case{0, 1000}, Case{2500.9, 3500}, Case{"3200", 4200}}) {
    SoloGame g(3, 1, "medium", false);
    g.server->startGame();
    personPlaysQuietly(g);
    const std::int64_t announced = g.scheduler.nowMs();
    g.seats->handleCommandToRobot(-1, cmd::CURRENT_PLAYER_TURN, turnOf(-1, c.timeout));
    g.scheduler.runUntilIdle();
    const std::int64_t wait = placedAt(g, -1) - announced;
    EXPECT_GE(wait, c.low) << c.timeout;
    EXPECT_LE(wait, c.low + 1000) << c.timeout;
  }
}

TEST(LocalRobotSeatsTest, LeavingCancelsThePendingMove) {
  SoloGame g(5, 1, "medium", false);
  g.server->startGame();
  personPlaysQuietly(g);
  g.seats->handleCommandToRobot(-1, cmd::CURRENT_PLAYER_TURN, turnOf(-1, 0));
  ASSERT_TRUE(g.seats->robotTimeout.has_value());
  g.server->leave();
  g.scheduler.runUntilIdle();
  EXPECT_EQ(placedAt(g, -1), -1);
  EXPECT_EQ(g.server->currentPlayerID, -1);
}

// A move that comes due when its turn has passed sends nothing; the server
// would only refuse it.
TEST(LocalRobotSeatsTest, AMoveDueAfterItsTurnSendsNothing) {
  SoloGame g(5, 1, "medium", false);
  g.server->startGame();
  ASSERT_EQ(g.server->currentPlayerID, PERSON);
  g.seats->handleCommandToRobot(-1, cmd::CURRENT_PLAYER_TURN, turnOf(-1, 0));
  g.scheduler.runUntilIdle();
  for (const auto& r : g.recorder->log) EXPECT_NE(r.name, cmd::PLACE_TILE_RESPONSE);
  EXPECT_EQ(g.server->currentPlayerID, PERSON);
  EXPECT_EQ(g.server->tilesBoard.size(), 1u);
}

// The person's first tile carries a farmer; the robot then asks for a side
// that joins that feature. The piece is dropped, the tile placed, and the
// next robot seat plays on.
TEST(LocalRobotSeatsTest, ARobotAskingForAClaimedSideStillPlacesItsTile) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SoloGame g(seed, 2, "medium", false);
    g.server->startGame();
    // A farmer on the first side of the person's tile that has a feature.
    const Tile& personsTile = *g.server->currentTile;
    int side = -1;
    for (int s = 0; s < 4 && side < 0; ++s) {
      if (personsTile.featureObjs[static_cast<std::size_t>(s)]) side = s;
    }
    if (side < 0) continue;
    personPlaysQuietly(g, (side + candidatesFor(*g.server, personsTile)[0].rotation) % 4);

    // A place for the robot's tile where some side is claimed.
    const Tile& drawn = *g.server->currentTile;
    for (const auto& o : candidatesFor(*g.server, drawn)) {
      for (int s = 0; s < 5; ++s) {
        const int onPlaced = s == 4 ? 4 : (s + o.rotation) % 4;
        if (!drawn.featureObjs[static_cast<std::size_t>(s)]) continue;
        if (canPlaceMeeple(g.server->tilesBoard, drawn, o.x, o.y, o.rotation, onPlaced, -1)) continue;
        g.server->handleCommand(-1, cmd::PLACE_TILE_REQUEST,
                                json{{fld::X_POS, o.x},
                                     {fld::Y_POS, o.y},
                                     {fld::ROTATION, o.rotation},
                                     {fld::REGION_ON_TILE, onPlaced},
                                     {fld::QUADRANT_ON_TILE, -1}});
        const auto updates = g.client.named(cmd::PLACE_UPDATE);
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates.back().data[fld::PLAYER_ID], -1);
        EXPECT_EQ(updates.back().data[fld::REGION_ON_TILE], -1);
        EXPECT_EQ(g.server->tilesBoard.size(), 3u);
        EXPECT_EQ(g.server->currentPlayerID, -2);
        g.scheduler.advance(20000);
        EXPECT_GE(placedAt(g, -2), 0) << "the next robot plays on";
        return;
      }
    }
  }
  FAIL() << "no seed gave the robot a claimed side to ask for";
}

// Whole games with robots only playing (the person's seat by a robot of the
// test): every game ends, every robot request is accepted, and the final
// scores are the sums of the awards the client was shown.
TEST(LocalRobotSeatsTest, WholeSoloGamesRunToTheEnd) {
  for (const std::string level : {"easy", "medium", "hard"}) {
    for (int robots = 1; robots <= 4; ++robots) {
      const std::string what = level + " with " + std::to_string(robots) + " robots";
      SoloGame g(100 + static_cast<std::uint64_t>(robots), robots, level);
      g.server->startGame();
      ASSERT_TRUE(g.scheduler.runUntilIdle(100000)) << what;

      ASSERT_EQ(g.client.named(cmd::GAME_OVER).size(), 1u) << what;
      EXPECT_TRUE(g.server->gameOver()) << what;
      for (const auto& r : g.recorder->log) {
        if (r.name == cmd::PLACE_TILE_RESPONSE) {
          EXPECT_EQ(r.data[fld::ERROR_CODE], 0) << what;
        }
      }
      for (const auto& s : g.client.named(cmd::PLACE_TILE_RESPONSE)) EXPECT_EQ(s.data[fld::ERROR_CODE], 0) << what;

      std::map<int, int> awarded;
      for (const auto& s : g.client.named(cmd::PLAY_SCORE_ANIMATIONS)) {
        for (const auto& a : s.data[fld::ANIMATIONS]) awarded[a[fld::PLAYER_ID].get<int>()] += a[fld::SCORE].get<int>();
      }
      const auto finalScores = g.client.named(cmd::UPDATE_SCORES).back().data[fld::SCORES];
      ASSERT_EQ(finalScores.size(), static_cast<std::size_t>(robots + 1)) << what;
      for (const auto& s : finalScores) {
        EXPECT_EQ(s[fld::SCORE].get<int>(), awarded[s[fld::PLAYER_ID].get<int>()]) << what;
      }
      // Every seat had turns and every placement was a robot's own choice.
      std::map<int, int> placements;
      for (const auto& s : g.client.named(cmd::PLACE_UPDATE)) ++placements[s.data[fld::PLAYER_ID].get<int>()];
      for (const auto& p : g.server->players) {
        if (p.id != PERSON) {
          EXPECT_GT(placements[p.id], 0) << what << ", seat " << p.id;
        }
      }
      EXPECT_EQ(static_cast<std::size_t>(g.client.named(cmd::PLACE_TILE_RESPONSE).size()) +
                    static_cast<std::size_t>(std::accumulate(placements.begin(), placements.end(), 0,
                                                             [](int n, const auto& e) { return n + e.second; })),
                g.server->tilesBoard.size() - 1)
          << what;
    }
  }
}

}  // namespace
}  // namespace tessaland
