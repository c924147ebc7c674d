// The driver's solo games, its one-shot robot question and selfplay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/headless/HeadlessDriver.h"
#include "core/rules/Placement.h"
#include "core/protocol/CommandNames.h"

namespace tessaland {
namespace {

using nlohmann::json;

// Like a line recorder, but it keeps the output parsed. A line that is not JSON makes parse throw
// inside the callback, so malformed output stops the test at once. The callback holds this, so a
// Driver has to stay where it was built.
struct Driver {
  Driver() : driver([this](const std::string& line) { out.push_back(json::parse(line)); }) {}
  std::vector<json> feed(const std::string& line) {
    const std::size_t before = out.size();
    driver.handleLine(line);
    return {out.begin() + static_cast<std::ptrdiff_t>(before), out.end()};
  }
  std::vector<json> out;
  HeadlessDriver driver;
};

std::string sendLine(int from, const json& data) {
  return json{{"cmd", "send"}, {"from", from}, {"name", cmd::PLACE_TILE_REQUEST}, {"data", data}}.dump();
}

// The person's first candidate place, no piece.
json firstPlace(SinglePlayerController& g) {
  // Takes the option's own rotation as it comes. The game must have a drawn tile with at least one
  // place, since front() on an empty list is undefined.
  const auto options = getPlaceOptions(g.tilesBoard, *g.currentTile);
  return json{{fld::X_POS, options.front().x},
              {fld::Y_POS, options.front().y},
              {fld::ROTATION, options.front().rotation},
              {fld::REGION_ON_TILE, -1},
              {fld::QUADRANT_ON_TILE, -1}};
}

bool gameOverSeen(const std::vector<json>& lines) {
  for (const auto& l : lines) {
    // Lines without a "name" yield the empty default and so do not match.
    if (l.value("name", "") == cmd::GAME_OVER) return true;
  }
  return false;
}

// Plays the person's turns with their first candidate until the game ends.
void playSoloToEnd(Driver& d) {
  for (int turn = 0; turn < 200 && !d.driver.game()->gameOver(); ++turn) {
    // Lets the robots play until the person is to move or the game ends. It comes before the
    // request because a robot may hold the turn.
    d.feed(R"({"cmd":"run"})");
    SinglePlayerController& g = *d.driver.game();
    // The run itself can finish the game, and then there is no drawn tile for firstPlace.
    if (g.gameOver()) break;
    // 9 is the person's id in a solo game. Any other id here would mean that run stopped during a
    // robot's turn.
    ASSERT_EQ(g.currentPlayerID, 9);
    const auto answer = d.feed(sendLine(9, firstPlace(g)));
    ASSERT_EQ(answer.front()["data"][fld::ERROR_CODE], 0);
  }
  // Also catches the loop ending at its cap of 200 turns.
  ASSERT_TRUE(d.driver.game()->gameOver());
}

TEST(RobotLines, SoloGamesRunToGameOverForEveryLevelAndSeatCount) {
  for (const char* level : {"easy", "medium", "hard"}) {
    for (int players = 2; players <= 5; ++players) {
      Driver d;
      json line = {{"cmd", "new"}, {"mode", "solo"}, {"players", players}, {"seed", players * 11},
                   {"levels", json::array()}};
      // One level per robot, so one fewer than the players: with 4 players the line carries three.
      for (int i = 1; i < players; ++i) line["levels"].push_back(level);
      d.feed(line.dump());
      playSoloToEnd(d);
      EXPECT_TRUE(gameOverSeen(d.out)) << level << " " << players;
      // No robot request was refused: robots get no place_tile_response
      // printed, but a refused robot would lose its tile and the board would
      // hold fewer than one tile per turn announced.
      int turns = 0;
      // The comparison adds 1 for each announced turn and 0 for other lines.
      for (const auto& l : d.out) turns += l.value("name", "") == cmd::CURRENT_PLAYER_TURN;
      // The board also holds the tile it started with, so after 50 announced turns it should have
      // 51 tiles.
      EXPECT_EQ(static_cast<int>(d.driver.game()->tilesBoard.size()) - 1, turns) << level << " " << players;
    }
  }
}

TEST(RobotLines, SoloGamesReplayByteForByte) {
  auto play = [] {
    Driver d;
    d.feed(R"({"cmd":"new","mode":"solo","players":4,"levels":["easy","medium","hard"],"seed":3})");
    playSoloToEnd(d);
    std::string all;
    for (const auto& l : d.out) all += l.dump() + "\n";
    return all;
  };
  // Two separate drivers play the whole game, so nothing may depend on state left from an earlier
  // run.
  EXPECT_EQ(play(), play());
}

TEST(RobotLines, ARobotTurnSavedAndResumedMovesOneToTwoSecondsAfterTheAnnouncement) {
  Driver d;
  d.feed(R"({"cmd":"new","mode":"solo","players":3,"levels":["medium","medium"],"seed":9})");
  // The person moves; the robot's turn is then announced and pending.
  const auto answer = d.feed(sendLine(9, firstPlace(*d.driver.game())));
  // -1 is a robot's id. No time has passed since the person's move, so the robot has not played
  // yet when the save is taken.
  ASSERT_EQ(d.driver.game()->currentPlayerID, -1);
  const json save = d.feed(R"({"cmd":"save"})").front();
  ASSERT_FALSE(save["save"].get<std::string>().empty());

  Driver resumed;
  const auto restored = resumed.feed(json{{"cmd", "restore"}, {"save", json::parse(save["save"].get<std::string>())},
                                          {"seed", 1}}.dump());
  ASSERT_FALSE(restored.empty());
  ASSERT_FALSE(restored.front().contains("error")) << restored.front();
  // The announcement is the last line of the restore's answer, so the robot's move is still to
  // come.
  const json& announce = restored.back();
  ASSERT_EQ(announce["name"], cmd::CURRENT_PLAYER_TURN);
  EXPECT_EQ(announce["data"][fld::CURRENT_PLAYER_ID], -1);
  EXPECT_EQ(announce["data"][fld::TIMEOUT], 1000);
  // The restored game's clock starts at 0. The announcement takes 1000 ms and the robot's wait
  // 1000 to 2000 more, so 3000 is just enough for the latest move.
  const auto moved = resumed.feed(R"({"cmd":"advance","ms":3000})");
  // Stays -1 if no move by this robot is seen, which fails the lower bound below.
  std::int64_t placedAt = -1;
  for (const auto& l : moved) {
    if (l.value("name", "") == cmd::PLACE_UPDATE && l["data"][fld::PLAYER_ID] == -1) placedAt = l["t"];
  }
  EXPECT_GE(placedAt, 2000);
  EXPECT_LE(placedAt, 3000);
}

// The fields of "get_play_ai" taken from a running game.
json robotLine(SinglePlayerController& g, int seed) {
  // The line carries the board, bag, drawn tile and supplies in full, so the driver can answer it
  // without looking at the game it is running.
  json board = json::array();
  for (const auto& t : g.tilesBoard.tiles()) board.push_back(t->getSerializableTile());
  json bag = json::array();
  for (const auto& t : g.tilesBag) bag.push_back(t->getSerializableTile());
  json plrs = json::array();
  for (const auto& p : g.players) {
    plrs.push_back({{fld::PLR_ID, p.id}, {fld::SCORE, p.customData.score},
                    {fld::NUM_FARMERS, p.customData.numFarmers}, {fld::NUM_TRACTORS, p.customData.numTractors}});
  }
  // The supplies of the player to move are sent twice: alone as the robot's own and again in the
  // list of all players. The game must have a drawn tile.
  const auto* own = g.getPlrData(g.currentPlayerID);
  return json{{"cmd", "robot"},
              {fld::TILES_BOARD, board},
              {fld::TILES_BAG, bag},
              {fld::CURRENT_TILE, g.currentTile->getSerializableTile()},
              {fld::ROBOT_ID, g.currentPlayerID},
              {fld::PLR_DATA, {{fld::SCORE, own->score}, {fld::NUM_FARMERS, own->numFarmers},
                               {fld::NUM_TRACTORS, own->numTractors}}},
              {fld::PLRS_DATA, plrs},
              {"level", 0},
              {"seed", seed}};
}

TEST(RobotLines, TheRobotLineAnswersWithAPlayTheServerAccepts) {
  Driver d;
  d.feed(R"({"cmd":"new","mode":"pass","players":3,"seed":4})");
  for (int turn = 0; turn < 30; ++turn) {
    SinglePlayerController& g = *d.driver.game();
    const json line = robotLine(g, turn);
    const auto answer = d.feed(line.dump());
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_TRUE(answer[0].contains("play")) << answer[0];
    const json play = answer[0]["play"];
    ASSERT_FALSE(play.is_null());
    // Asking twice also shows that the question leaves nothing behind that would alter the next
    // answer.
    EXPECT_EQ(d.feed(line.dump())[0], answer[0]) << "same seed, same answer";
    // Played for the current player, the answer is a legal request.
    const auto response = d.feed(sendLine(g.currentPlayerID, play));
    ASSERT_EQ(response.front()["data"][fld::ERROR_CODE], 0) << play;
  }
}

TEST(RobotLines, BadRobotLinesGetAnError) {
  Driver d;
  d.feed(R"({"cmd":"new","mode":"pass","players":2,"seed":4})");
  // The sound line that each bad one is copied from, so a case has a single fault and its error
  // can be traced to it.
  const json good = robotLine(*d.driver.game(), 1);
  std::vector<json> bad;
  // Each of the six fields is removed in turn. With the three altered lines that follow, nine
  // lines must each get one error.
  for (const char* field : {"tilesBoard", "tilesBag", "currentTile", "robotID", "plrData", "plrsData"}) {
    json l = good;
    l.erase(field);
    bad.push_back(l);
  }
  json l = good;
  l["currentTile"]["pic"] = 40;
  bad.push_back(l);
  l = good;
  l["tilesBoard"].push_back(l["tilesBoard"][0]);  // two tiles on one cell
  bad.push_back(l);
  l = good;
  l["level"] = json::array();
  bad.push_back(l);
  for (const auto& b : bad) {
    const auto answer = d.feed(b.dump());
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].contains("error")) << answer[0];
  }
}

TEST(RobotLines, SelfplayPrintsEveryGameAndASummary) {
  Driver d;
  const auto lines =
      d.feed(R"({"cmd":"selfplay","players":3,"levels":["medium","easy","hard"],"games":4,"seed":2})");
  // Four game lines and the summary.
  ASSERT_EQ(lines.size(), 5u);
  int wins = 0;
  for (int n = 0; n < 4; ++n) {
    const json& g = lines[static_cast<std::size_t>(n)];
    EXPECT_EQ(g["game"], n);
    EXPECT_GT(g["turns"].get<int>(), 60);
    ASSERT_EQ(g["scores"].size(), 3u);
    EXPECT_EQ(g["scores"][0]["id"], 9);
    // Selfplay takes a level for each seat, including seat 0 with id 9, so seat 1 has the second
    // level of the list. In a solo game the first level belongs to the first robot.
    EXPECT_EQ(g["scores"][1]["level"], "easy");
  }
  const json& s = lines.back()["summary"];
  EXPECT_EQ(s["games"], 4);
  for (const auto& w : s["wins"]) wins += w.get<int>();
  // Only a lower bound: every game must have a winner, but the sum may exceed the number of games.
  EXPECT_GE(wins, 4);
  EXPECT_GT(s["decisions"].get<int>(), 4 * 60);
  EXPECT_GT(s["decisionMicros"]["max"].get<double>(), 0.0);

  // Same seed, same games.
  Driver again;
  const auto replay =
      again.feed(R"({"cmd":"selfplay","players":3,"levels":["medium","easy","hard"],"games":4,"seed":2})");
  // The summary is left out of the comparison because it holds measured decision times, which
  // differ from run to run.
  for (int n = 0; n < 4; ++n) EXPECT_EQ(replay[static_cast<std::size_t>(n)], lines[static_cast<std::size_t>(n)]);

  // Too many seats, no games to play, and an unknown level name.
  for (const char* badLine : {R"({"cmd":"selfplay","players":6,"games":1})",
                              R"({"cmd":"selfplay","players":2,"games":0})",
                              R"({"cmd":"selfplay","players":2,"games":1,"levels":["genius","easy"]})"}) {
    const auto answer = d.feed(badLine);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].contains("error")) << badLine;
  }
}

}  // namespace
}  // namespace tessaland
