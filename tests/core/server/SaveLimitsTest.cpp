// The limits a saved game is read within, and the proof that they never
// refuse what a game itself writes: real solo and pass-to-player games saved
// in the middle and near the end, resumed from their stored text the way the
// table resumes them, and played on to the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/server/ServerHarness.h"
#include "core/model/TileCatalogue.h"
#include "tests/core/robot/SoloGame.h"
#include "core/session/LocalRobotSeats.h"

namespace tessaland {
namespace {

using namespace harness;
using nlohmann::json;

std::size_t valuesIn(const json& j) {
  std::size_t n = 1;
  if (j.is_structured()) {
    for (const auto& child : j) n += valuesIn(child);
  }
  return n;
}

// A game resumed from its stored text as the table resumes one: the record's
// robot levels become the class-wide ones, the server is built from the
// record, and in a solo game its robot seats and the person play on the
// clock (the person as a robot player would).
struct Resumed {
  explicit Resumed(std::uint64_t seed) : random(seed), client(clock) {}
  std::string resume(const std::string& text) {
    json record;
    GameState state;
    try {
      record = parseSavedGameText(text);
      state = record.get<GameState>();
    } catch (const RecordError& e) {
      return e.what();
    }
    SinglePlayerServer::robotLevels = state.robotLevels;
    server = std::make_unique<SinglePlayerController>(clock, random, state.isPassToPlayer, &client, 0,
                                                      state.numFarmers, state.numTractors, state.gameType,
                                                      state.playerColors);
    if (!state.isPassToPlayer) {
      seats = std::make_unique<LocalRobotSeats>(*server);
      recorder = std::make_unique<robotfixture::RecordingSeats>(*seats);
      server->robotSeats = recorder.get();
      client.onCommand = [this](const std::string& name, const json& data) {
        if (name != cmd::CURRENT_PLAYER_TURN || data[fld::CURRENT_PLAYER_ID] != SinglePlayerServer::PLAYER_ID) return;
        clock.setTimeout(data.value(fld::TIMEOUT, 0), [this] {
          const json move = robotfixture::robotMoveFor(*server, SinglePlayerServer::PLAYER_ID, "medium");
          if (!move.is_null()) server->handleCommand(SinglePlayerServer::PLAYER_ID, cmd::PLACE_TILE_REQUEST, move);
        });
      };
    }
    return server->restoreGame(record);
  }

  VirtualScheduler clock;
  SeededRandom random;
  robotfixture::RecordingClient client;
  std::unique_ptr<SinglePlayerController> server;
  std::unique_ptr<LocalRobotSeats> seats;
  std::unique_ptr<robotfixture::RecordingSeats> recorder;
};

void playRandomMoves(SinglePlayerController& g, Random& moves, std::size_t untilBagHolds) {
  while (!g.gameOver() && g.tilesBag.size() > untilBagHolds) {
    g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                    requestOf(randomMove(moves, g.tilesBoard, *g.currentTile)));
  }
}

struct RealGame {
  bool solo;
  int players;
  std::size_t bagLeft;  // saved once the bag holds no more than this
};

void PrintTo(const RealGame& c, std::ostream* os) {
  *os << (c.solo ? "solo, " : "pass, ") << c.players << " seats, saved with " << c.bagLeft << " tiles left";
}

class RealSaves : public ::testing::TestWithParam<RealGame> {};

// The robot levels are class-wide; each test leaves them as it found them.
struct LevelsKept {
  std::vector<std::string> levels = SinglePlayerServer::robotLevels;
  ~LevelsKept() { SinglePlayerServer::robotLevels = levels; }
};

TEST_P(RealSaves, ResumeFromTheirTextAndPlayToTheEnd) {
  const RealGame c = GetParam();
  const LevelsKept kept;
  const std::uint64_t seed = 300 + static_cast<std::uint64_t>(c.players) * 10 + c.bagLeft;
  std::string text;
  if (c.solo) {
    robotfixture::SoloGame game(seed, c.players - 1, "hard");
    SinglePlayerServer::robotLevels.assign(static_cast<std::size_t>(c.players - 1), "hard");
    game.server->startGame();
    // Saved whenever the moment comes, during a robot's turn as well.
    while (!game.server->gameOver() && game.server->tilesBag.size() > c.bagLeft) game.scheduler.advance(250);
    ASSERT_FALSE(game.server->gameOver());
    text = game.server->save();
  } else {
    auto game = newPassGame(c.players, seed);
    SeededRandom moves(seed);
    playRandomMoves(game->game(), moves, c.bagLeft);
    ASSERT_FALSE(game->game().gameOver());
    text = game->game().save();
  }
  ASSERT_FALSE(text.empty());
  const json saved = json::parse(text);
  // Far inside the limits, with the largest games too.
  EXPECT_LE(text.size() * 10, MAX_SAVE_TEXT_BYTES) << text.size();
  EXPECT_LE(valuesIn(saved) * 10, MAX_SAVE_VALUES) << valuesIn(saved);

  Resumed r(seed + 1);
  ASSERT_EQ(r.resume(text), "");
  json expected = saved;
  expected[fld::RANDOM_PLAYERS_ORDER] = json::array();
  EXPECT_EQ(json::parse(r.server->save()), expected);

  // The table and the robots are told the supplies as saved.
  json meeples = json::array();
  for (const auto& p : saved[fld::PLAYERS]) {
    meeples.push_back(json{{fld::PLAYER_ID, p[fld::ID]},
                           {fld::NUM_FARMERS, p[fld::CUSTOM_DATA][fld::NUM_FARMERS]},
                           {fld::NUM_TRACTORS, p[fld::CUSTOM_DATA][fld::NUM_TRACTORS]}});
  }
  const json update = json{{fld::MEEPLES, meeples}, {fld::TIMEOUT, 0}};
  std::vector<std::string> names;
  for (const auto& s : r.client.log) names.push_back(s.name);
  ASSERT_EQ(names, (std::vector<std::string>{cmd::PLAYERS_INFO, cmd::START, cmd::RESTORE_GAME, cmd::UPDATE_SCORES,
                                             cmd::UPDATE_MEEPLES, cmd::CURRENT_PLAYER_TURN}));
  EXPECT_EQ(r.client.log[4].data, update);
  if (c.solo) {
    std::vector<int> told;
    for (const auto& got : r.recorder->log) {
      if (got.name == cmd::UPDATE_MEEPLES) {
        EXPECT_EQ(got.data, update);
        told.push_back(got.robotId);
      }
    }
    std::vector<int> robots;
    for (const auto& p : r.server->players) {
      if (p.isRobot()) robots.push_back(p.id);
    }
    EXPECT_EQ(told, robots);
  }

  if (c.solo) {
    ASSERT_TRUE(r.clock.runUntilIdle());
  } else {
    SeededRandom moves(seed + 2);
    for (int turn = 0; turn < TOTAL_TILES && !r.server->gameOver(); ++turn) {
      SinglePlayerController& g = *r.server;
      g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                      requestOf(randomMove(moves, g.tilesBoard, *g.currentTile)));
    }
  }
  EXPECT_TRUE(r.server->gameOver());
  EXPECT_EQ(r.client.log.back().name, cmd::UPDATE_SCORES);
}

std::vector<RealGame> realGames() {
  std::vector<RealGame> out;
  for (bool solo : {true, false}) {
    for (int players = 2; players <= 5; ++players) {
      for (std::size_t bagLeft : {std::size_t{40}, std::size_t{1}}) out.push_back({solo, players, bagLeft});
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(SoloAndPass, RealSaves, ::testing::ValuesIn(realGames()),
                         [](const ::testing::TestParamInfo<RealGame>& info) {
                           return std::string(info.param.solo ? "solo" : "pass") + std::to_string(info.param.players) +
                                  (info.param.bagLeft > 1 ? "_mid" : "_late");
                         });

TEST(SaveLimits, NamesUpToTheSetUpsLengthResume) {
  // 14 characters in one, two and four bytes each, and default names.
  const std::vector<std::string> names = {
      "Abcdefghijklmn",
      "\u0410\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439\u043a\u043b\u043c\u043d",
      "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
      "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
      "Roboter 4",
      "\u0418\u0433\u0440\u0430\u0447 5",
  };
  GameState s = freshPassRecord(5);
  for (std::size_t i = 0; i < names.size(); ++i) s.players[i].nickname = names[i];
  auto t = serverForRecord(s, 1);
  ASSERT_EQ(t->game().restoreGame(json(s)), "");
  const json info = t->since(0).at(0).data[fld::PLAYERS_INFO];
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(info[i][fld::NICKNAME], names[i]);
}

TEST(SaveLimits, TheStoredTextIsMeasuredBeforeItIsParsed) {
  const std::string text = newPassGame(5, 3)->game().save();
  ASSERT_LT(text.size(), MAX_SAVE_TEXT_BYTES);
  // Up to the limit it is read; a byte more and it is refused unread, even
  // when it is no JSON at all.
  const std::string padded = text + std::string(MAX_SAVE_TEXT_BYTES - text.size(), ' ');
  EXPECT_EQ(parseSavedGameText(padded), json::parse(text));
  for (const std::string& tooLong : {padded + " ", std::string(16u << 20, '[')}) {
    try {
      (void)parseSavedGameText(tooLong);
      ADD_FAILURE() << "a text of " << tooLong.size() << " bytes was read";
    } catch (const RecordError& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(MAX_SAVE_TEXT_BYTES)), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW((void)parseSavedGameText("{\"players\":"), RecordError);
}

}  // namespace
}  // namespace tessaland
