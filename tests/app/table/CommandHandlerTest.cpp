// The command handler's guards and timing, on a table with a real game.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/table/BagTileItemRenderer.h"
#include "app/table/BagTiles.h"
#include "app/table/GameOverPanel.h"
#include "app/table/PlayerView.h"
#include "app/widgets/Label.h"
#include "core/protocol/CommandNames.h"
#include "core/util/UtilsAPI.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

using nlohmann::json;

// Score updates serve as the probe: once one is applied, the player's panel shows the new number,
// so its text tells whether a command has run or still waits for its timer.
class CommandHandlerTest : public TableTest {
 protected:
  CommandHandler& handler() { return CommandHandler::getInstance(); }
  // Holds a single entry and no timeout, so the command runs at once unless a test adds the field.
  static json scores(int id, int score) {
    return {{fld::SCORES, json::array({{{fld::PLAYER_ID, id}, {fld::SCORE, score}}})}};
  }
  std::string panelPoints(int id) { return table().getPlayerViewByID(id)->pointsText(); }
};

TEST_F(CommandHandlerTest, ASecondHandlerIsRefused) {
  handler();
  EXPECT_THROW(CommandHandler second, std::logic_error);
}

TEST_F(CommandHandlerTest, OnlyAWholePositiveTimeoutDelaysACommand) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  const int own = SinglePlayerServer::PLAYER_ID;
  struct Case {
    json timeout;
    bool delayed;
  };
  // A null entry stands for a command without the field. Text, 0.5 and numbers as large as 1e30
  // count as no delay, while 300.7 does delay, so a fraction alone does not rule a timeout out.
  const Case cases[] = {{json(), false}, {0, false},      {-5, false},  {"300", false},
                        {0.5, false},    {1e30, false},  {-1e30, false}, {300, true}, {300.7, true}};
  int score = 10;
  for (const Case& c : cases) {
    // Each case sends a score of its own, 11 up to 19, so the text left by the case before cannot
    // pass for this one's.
    json command = scores(own, ++score);
    if (!c.timeout.is_null()) command[fld::TIMEOUT] = c.timeout;
    handler().handleCommand(cmd::UPDATE_SCORES, command);
    EXPECT_EQ(panelPoints(own) == std::to_string(score), !c.delayed) << c.timeout.dump();
    // Long enough for the 300 and 300.7 timers to fire, so no command is left to overwrite the
    // next case's score.
    rig().advance(350);
    EXPECT_EQ(panelPoints(own), std::to_string(score)) << c.timeout.dump();
  }
  EXPECT_EQ(t.getPlayerByID(own).score, score);
}

// A number a server sends is read only when it is a whole number that fits
// an int; anything else reads as the field being missing.
TEST_F(CommandHandlerTest, NumbersThatAreNotWholeOrDoNotFitReadAsMissing) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  const int own = SinglePlayerServer::PLAYER_ID;
  struct Case {
    json number;
    int read;  // 0 is the fallback of a missing field
  };
  // 3.0 is read because its value is whole, though it is held as a floating-point number.
  // 2147483647 is the largest int and is kept; one more reads as 0.
  const Case cases[] = {
      {12, 12},
      {3.0, 3},
      {-7, -7},
      {12.5, 0},
      {1e10, 0},
      {-1e10, 0},
      {json(std::int64_t{10000000000}), 0},
      {json(std::uint64_t{18446744073709551615u}), 0},
      {json(std::int64_t{2147483647}), 2147483647},
      {json(std::int64_t{2147483648}), 0},
      {"12", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number.dump());
    // Sets 99 first, so a 0 afterwards proves the bad number was stored as the fallback; a skipped
    // entry would leave 99.
    handler().handleCommand(cmd::UPDATE_SCORES, scores(own, 99));
    handler().handleCommand(cmd::UPDATE_SCORES,
                            {{fld::SCORES, json::array({{{fld::PLAYER_ID, own}, {fld::SCORE, c.number}}})}});
    EXPECT_EQ(t.getPlayerByID(own).score, c.read);

    // Counts of the bag's tiles and the ranking's points read the same way.
    handler().handleCommand(cmd::BAG_TILES_RESPONSE,
                            {{fld::BAG_TILES, {{"1", {{fld::NOW, c.number}, {fld::TOTAL, 4}}}}}});
    // The cell must exist even when its count reads 0, as the next line takes the first cell.
    ASSERT_EQ(t.bagTiles->numCells(), 1u);
    EXPECT_EQ(t.bagTiles->cellAt(0).now(), c.read);

    t.showGameOver(json::array({{{fld::PLAYER_ID, own}, {fld::PLAYER_USERNAME, "Anna"}, {fld::SCORE, c.number}}}));
    ASSERT_EQ(t.gameOverPanel->lines().size(), 1u);
    EXPECT_EQ(t.gameOverPanel->lines()[0]->text(), GameOverPanel::rankText(1, "Anna", c.read));
  }
}

TEST_F(CommandHandlerTest, DelayedCommandsRunInTheOrderTheirTimersFire) {
  open(soloParams(2, {"easy"}));
  const int own = SinglePlayerServer::PLAYER_ID;
  json late = scores(own, 5);
  late[fld::TIMEOUT] = 500;
  json early = scores(own, 7);
  early[fld::TIMEOUT] = 200;
  handler().handleCommand(cmd::UPDATE_SCORES, late);
  handler().handleCommand(cmd::UPDATE_SCORES, early);
  // Sent last but without a timeout, so it shows first: the panel reads 3 at once, 7 after 200 ms
  // and 5 after 500 ms.
  handler().handleCommand(cmd::UPDATE_SCORES, scores(own, 3));
  EXPECT_EQ(panelPoints(own), "3");
  rig().advance(300);
  EXPECT_EQ(panelPoints(own), "7");
  rig().advance(300);
  EXPECT_EQ(panelPoints(own), "5");
  EXPECT_EQ(handler().pendingCommands(), 0u);
}

TEST_F(CommandHandlerTest, EachAppliedCommandLeavesItsTraceLine) {
  open(soloParams(2, {"easy"}));
  UtilsAPI::clearTraces();
  const json command = scores(SinglePlayerServer::PLAYER_ID, 4);
  handler().handleCommand(cmd::UPDATE_SCORES, command);
  // The name takes twenty columns before the bar, here 13 characters and 7 spaces, and the payload
  // follows as dumped JSON.
  EXPECT_NE(UtilsAPI::traces().find("_handleCommand:update_scores       |" + command.dump()), std::string::npos);
}

TEST_F(CommandHandlerTest, PlayersInfoWithoutTheOwnIdLeavesTheOwnRecord) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  const PlayerVO before = ModelLocator::getInstance().player;
  handler().handleCommand(cmd::PLAYERS_INFO,
                          {{fld::PLAYERS_INFO, json::array({{{fld::ID, 77}, {fld::NICKNAME, "Guest"}}})}});
  EXPECT_EQ(ModelLocator::getInstance().player, before);
  // A player never met before gets a record of its own.
  EXPECT_EQ(t.getPlayerByID(77).username, "Guest");
  // Counted once id 77 has its record. No command here names 78, so it is the lookup itself that
  // adds the record.
  const std::size_t count = t.state().players.size();
  t.getPlayerByID(78);
  EXPECT_EQ(t.state().players.size(), count + 1);
}

TEST_F(CommandHandlerTest, NothingButPlayersInfoReachesATableWithoutPlayers) {
  open(soloParams(2, {"easy"}));
  GameTableView& t = table();
  const auto players = t.state().players;
  t.editState().players.clear();
  UtilsAPI::clearTraces();
  handler().handleCommand(cmd::UPDATE_SCORES, scores(SinglePlayerServer::PLAYER_ID, 99));
  // An applied command leaves a trace line, so an empty trace shows the update was dropped before
  // it was applied.
  EXPECT_TRUE(UtilsAPI::traces().empty());
  t.editState().players = players;
  // Unknown names and commands of a player without a panel change nothing.
  handler().handleCommand("no_such_command", json::object());
  const std::size_t tiles = t.tilesBoard.size();
  // The turn names a player without a panel and also a picture, so a half-applied command would
  // show as a changed current player or an extra tile.
  handler().handleCommand(cmd::CURRENT_PLAYER_TURN, {{fld::CURRENT_PLAYER_ID, 4242}, {fld::PIC_ID, 3}});
  EXPECT_NE(UtilsAPI::traces().find("no plr probably end game or view.stage is null: false"), std::string::npos);
  EXPECT_NE(t.state().currentPlayerID, 4242);
  EXPECT_EQ(t.tilesBoard.size(), tiles);
}

TEST_F(CommandHandlerTest, APlacementOfAPlayerWithoutAPanelIsLaidWithoutFrameOrPiece) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  // The command does ask for a piece, on region 4, so the null piece below is not for want of a
  // request.
  handler().handleCommand(cmd::PLACE_UPDATE, {{fld::PLAYER_ID, 4242},
                                              {fld::PIC_ID, 1},
                                              {fld::ID, 60},
                                              {fld::INDEXES, {{"x", 0}, {"y", 5}}},
                                              {fld::ROTATION, 1},
                                              {fld::REGION_ON_TILE, 4},
                                              {fld::QUADRANT_ON_TILE, -1}});
  // Stops the test if the last tile is not the one just sent, since the checks after it read that
  // same tile.
  ASSERT_EQ(t.tilesBoard.back()->tile->indexes, (Cell{0, 5}));
  EXPECT_EQ(t.tilesBoard.back()->tile->rotation, 1);
  EXPECT_FALSE(t.tilesBoard.back()->hasFrame());
  EXPECT_EQ(t.tilesBoard.back()->meepleInst, nullptr);
  for (const auto& call : rig().audio->calls) EXPECT_NE(call.name, SoundUtils::PLACE_TILE_OTHERS);
}

}  // namespace
}  // namespace tessaland::test
