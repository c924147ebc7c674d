// The game table online, against a scripted game server: it announces
// itself with "ready", sends its requests inside "game" for its room, plays
// for the server's robot seats after 1500 ms, ignores another room's
// commands, shows players leaving, chats, and leaves with "leave".

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/online/ScriptedLobbyTest.h"
#include "tests/app/shell/ScreensTestSupport.h"
#include "core/model/Tile.h"
#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/LoggedLobbyView.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Alerts.h"
#include "app/table/ChatPanel.h"
#include "app/table/CommandHandler.h"
#include "app/table/GameTableView.h"
#include "app/table/PlayerView.h"
#include "core/util/UtilsAPI.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland::test {
namespace {

// Plays the server's side of a game table and checks what the app shows and sends back. Every test
// starts with the table screen already open for room 7, because SetUp goes through the lobby login
// and the server's "game starting". From there startGame() seats the players, command() delivers
// further game messages, and sentGame() picks the app's own messages out of what the server
// received. Messages cross a connection, so a test waits with until() for a visible effect before
// it checks anything that depends on it.
class OnlineTableTest : public ScriptedLobbyTest {
 protected:
  // The order matters: the table screen is registered and the account filled in before the lobby
  // opens, and "game starting" goes out only once the server has a connection and its "new player"
  // login. Since the table itself sends "ready", waiting for that means the view exists when it is
  // fetched. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ScriptedLobbyTest::SetUp();
    CommandHandler::resetInstanceForTests();
    useServer();
    registerScreen(ScreenRegistry::TABLE, viewClass<GameTableView>());
    ModelLocator::getInstance().selfPlayerInfo = {{"nickname", "Anna"}, {"id", 17}, {"session", "tok"}};
    openLobby();
    ASSERT_TRUE(until([&] { return server.open() == 1 && !server.receivedNamed("new player").empty(); }));
    server.send("game starting", {{"roomID", 7}});
    ASSERT_TRUE(until([&] { return !server.receivedNamed("ready").empty(); }));
    table = rig->viewAs<GameTableView>();
    ASSERT_NE(table, nullptr);
  }
  // The connection is held by the ModelLocator singleton, so it would outlive the fixture if it
  // were not dropped here. It goes before the rig, and the base class is torn down last.
  void TearDown() override {
    ModelLocator::getInstance().connection.reset();
    rig.reset();
    CommandHandler::resetInstanceForTests();
    ScriptedLobbyTest::TearDown();
  }

  // Wraps a command twice: command("user_joined", {{"playerID", 23}}) sends the event "game"
  // carrying {"name": "user_joined", "message": {"playerID": 23}}.
  void command(const std::string& name, const nlohmann::json& message) {
    server.send("game", {{"name", name}, {"message", message}});
  }
  // Two people at the table, Anna (the own player) first.
  void startGame(std::vector<int> seats = {17, 23}) {
    nlohmann::json infos = nlohmann::json::array();
    nlohmann::json colours = nlohmann::json::array();
    // Names and colours are picked by seat index, so seats may hold one to three ids; seats.back()
    // below needs at least one.
    const char* names[] = {"Anna", "Bob", "Cleo"};
    const char* paints[] = {"blue", "red", "green"};
    for (std::size_t i = 0; i < seats.size(); ++i) {
      infos.push_back({{"id", seats[i]}, {"nickname", names[i]}});
      colours.push_back({{"playerID", seats[i]}, {"color", paints[i]}});
    }
    command("players_info", {{"playersInfo", infos}});
    command("start", {{"timeToThink", 45},
                      {"places", seats},
                      {"playerColors", colours},
                      {"numFarmers", 4},
                      {"numTractors", 3},
                      {"startTileIndex", 20}});
    ASSERT_TRUE(until([&] { return table->getPlayerViewByID(seats.back()) != nullptr; }));
  }
  // Returns the payload inside each "game" event, in the order received. The payload has a
  // "message" of its own, which is why the chat test reads ["message"]["message"] to reach the
  // text.
  std::vector<nlohmann::json> sentGame(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& m : server.receivedNamed("game")) {
      if (m["message"].value("name", "") == name) out.push_back(m["message"]);
    }
    return out;
  }

  // Not owned here. Once the app is back in the lobby, tests ask the rig for the current view
  // instead of using this pointer.
  GameTableView* table = nullptr;
};

TEST_F(OnlineTableTest, TheTableAnnouncesItselfAndTheOwnPlayerIsTheAccount) {
  const auto ready = server.receivedNamed("ready")[0]["message"];
  // Compares the whole object, so an extra field in "ready" fails the test too.
  EXPECT_EQ(ready, (nlohmann::json{{"to_room_id", 7}, {"extras", {{"pawn", ""}}}}));
  EXPECT_EQ(table->state().roomID, 7);
  startGame();
  EXPECT_TRUE(table->getPlayerViewByID(17)->isSelf);
  EXPECT_EQ(ModelLocator::getInstance().player.username, "Anna");
  EXPECT_NE(rig->visible("chat_btn"), nullptr);
}

TEST_F(OnlineTableTest, TheServersRobotQuestionIsAnsweredAfterOneAndAHalfSeconds) {
  startGame();
  auto start = Tile::fromPic(20, 1);
  start->indexes = Cell{0, 0};
  auto dealt = Tile::fromPic(20, 2);
  auto bagTile = Tile::fromPic(5, 3);
  nlohmann::json ask = {{"robotID", -1},
                        {"tilesBoard", {start->getSerializableTile()}},
                        {"tilesBag", {bagTile->getSerializableTile()}},
                        {"currentTile", dealt->getSerializableTile()},
                        {"plrData", {{"score", 0}, {"numFarmers", 4}, {"numTractors", 3}}},
                        {"plrsData", {{{"plrID", 17}, {"score", 0}}, {{"plrID", -1}, {"score", 0}}}},
                        {"SECOND_TRY", "yes"}};
  command("get_play_ai", ask);
  // The 1300 ms below must count from a running timer; without this wait they could pass before
  // the question even arrives.
  ASSERT_TRUE(until([&] { return table->robotTimeout.has_value(); }));
  rig->advance(1300);
  EXPECT_TRUE(sentGame("place_tile_request_ai").empty());
  ASSERT_TRUE(until([&] { return sentGame("place_tile_request_ai").size() == 1; }));
  const auto answer = sentGame("place_tile_request_ai")[0];
  EXPECT_EQ(server.receivedNamed("game").back()["message"]["to_room_id"], 7);
  // The answer goes out under the robot's id, not under the account's 17.
  EXPECT_EQ(answer["message"]["senderID"], -1);
  const int x = answer["message"].value("xPos", 0);
  const int y = answer["message"].value("yPos", 0);
  // The only tile on the board lies at (0, 0), so a legal place is one of its four neighbours: (0,
  // -1) gives 1, while a diagonal (1, 1) gives 2. If both fields were missing, the defaults would
  // give 0 and fail.
  EXPECT_EQ(std::abs(x) + std::abs(y), 1);
  EXPECT_NE(UtilsAPI::traces().find("DEBUG MEEEE"), std::string::npos);
}

TEST_F(OnlineTableTest, AnotherRoomsCommandIsIgnoredAndLeavingPlayersAreAnnounced) {
  startGame();
  // Sent ahead of the valid update, so this one has been dealt with by the time "5" shows. A
  // wrongly applied 9 would be overwritten by then, so the trace checked below is what proves the
  // command was dropped.
  command("update_scores", {{"scores", {{{"playerID", 23}, {"score", 9}}}}, {"targetRoomID", 99}});
  command("update_scores", {{"scores", {{{"playerID", 23}, {"score", 5}}}}, {"targetRoomID", 7}});
  ASSERT_TRUE(until([&] { return table->getPlayerViewByID(23)->pointsText() == "5"; }));
  EXPECT_NE(UtilsAPI::traces().find("STOPPING OLD ROOM CMD FROM CRASHING GAME:update_scores"), std::string::npos);

  command("user_left", {{"playerID", 23}, {"reason", "socket end"}});
  ASSERT_TRUE(until([&] { return rig->visible(Alert::NAME) != nullptr; }));
  EXPECT_EQ(rig->node<Alert>(Alert::NAME).text().text(), "Bob was disconnected");
  // The next wait only looks for a visible alert, so this one has to be gone first or it would
  // satisfy that wait.
  rig->tap(Alert::OK_BUTTON);
  command("user_joined", {{"playerID", 23}});
  ASSERT_TRUE(until([&] { return rig->visible(Alert::NAME) != nullptr; }));
  EXPECT_EQ(rig->node<Alert>(Alert::NAME).text().text(), "Bob entered");
  rig->tap(Alert::OK_BUTTON);
  // The own player leaving is no news to the own table.
  command("user_left", {{"playerID", 17}, {"reason", "left"}});
  // Nothing signals that an alert did not come, so the app gets 300 ms in which a wrong one could
  // appear.
  rig->advance(300);
  EXPECT_EQ(rig->visible(Alert::NAME), nullptr);
}

TEST_F(OnlineTableTest, ChatLinesGoToTheHistoryAndTheSendersBalloonAndLongTextsAreCut) {
  startGame();
  command("chat room msg", {{"sender", 23}, {"message", "hello"}});
  ASSERT_TRUE(until([&] { return table->getPlayerViewByID(23)->chatVisible(); }));
  EXPECT_EQ(table->getPlayerViewByID(23)->chatText(), "hello");
  // The history line is matched in two pieces, leaving whatever stands between the brackets
  // unchecked.
  EXPECT_NE(table->chatPanel->history().find("Bob ("), std::string::npos);
  EXPECT_NE(table->chatPanel->history().find("): hello"), std::string::npos);

  ASSERT_TRUE(rig->tap("chat_btn"));
  EXPECT_TRUE(table->chatPanel->shown());
  EXPECT_FALSE(table->otherButtons->visible);
  // One character over the limit: 201 typed become the first 200 plus "..", so 202 are sent.
  rig->app().injectText(std::string(201, 'a'));
  ASSERT_TRUE(rig->tap("send_btn"));
  ASSERT_TRUE(until([&] { return sentGame("room_message").size() == 1; }));
  EXPECT_EQ(sentGame("room_message")[0]["message"]["message"], std::string(200, 'a') + "..");
  EXPECT_EQ(table->chatPanel->input().text(), "");
  // Sending alone adds nothing; while the chat shows, no balloon either.
  command("chat room msg", {{"sender", 17}, {"message", "back"}});
  // The history entry shows that the message was handled, which gives the missing balloon below
  // its meaning.
  ASSERT_TRUE(until([&] { return table->chatPanel->history().find("Anna (") != std::string::npos; }));
  EXPECT_FALSE(table->getPlayerViewByID(17)->chatVisible());
  rig->tap("close_btn");
  EXPECT_TRUE(table->otherButtons->visible);
}

TEST_F(OnlineTableTest, LeavingATwoPlayerTableWarnsOfTheLossAndSendsLeave) {
  startGame();
  // Closing only asks; "leave" is expected after the Yes button.
  table->onClose();
  ASSERT_TRUE(until([&] { return rig->visible(YesNoAlert::NAME) != nullptr; }));
  EXPECT_EQ(rig->node<YesNoAlert>(YesNoAlert::NAME).text().text(),
            "Are you sure you want to leave the table ? You will lose the game!");
  ASSERT_TRUE(rig->tap(YesNoAlert::YES_BUTTON));
  ASSERT_TRUE(until([&] { return !server.receivedNamed("leave").empty(); }));
  EXPECT_EQ(server.receivedNamed("leave")[0]["message"], (nlohmann::json{{"to_room_id", 7}}));
  ASSERT_TRUE(until([&] { return rig->viewAs<LoggedLobbyView>() != nullptr; }));
  EXPECT_EQ(rig->adverts->shows, 1);
}

TEST_F(OnlineTableTest, ADropDuringTheGameBringsTheLobbyWithoutLeave) {
  startGame({17, 23, 31});
  server.dropClients();
  ASSERT_TRUE(until([&] { return rig->viewAs<LoggedLobbyView>() != nullptr; }));
  // Checked once the lobby is back, so a "leave" received on the way there would be caught.
  EXPECT_TRUE(server.receivedNamed("leave").empty());
}

}  // namespace
}  // namespace tessaland::test
