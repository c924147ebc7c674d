// The lobby, the session handlers and the table screens in a headless app,
// against a scripted game server on loopback: what each screen sends, what
// it shows for the server's replies, and where the session takes the player.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/online/ScriptedLobbyTest.h"
#include "tests/app/shell/ScreensTestSupport.h"
#include "app/display/Image.h"
#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/LoggedClass.h"
#include "app/online/LoggedLobbyView.h"
#include "app/online/NewTableClass.h"
#include "app/online/NewTableView.h"
#include "app/online/OptionSelector.h"
#include "app/online/TableRow.h"
#include "app/online/TablesClass.h"
#include "app/widgets/ScrollContainer.h"
#include "app/online/TablesView.h"
#include "app/online/WaitingOpenClass.h"
#include "app/online/WaitingOpenView.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Alerts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland::test {
namespace {

// Plays both ends of the lobby protocol: taps in the app become messages that are read back from
// the scripted server's log, and replies sent by hand change what the app shows. SetUp must put
// the config, the fake screens and the player's record in place before start() opens the lobby,
// and connect() must see the login arrive before a test scripts replies. The connection, its state
// and the room id sit in ModelLocator and outlast a change of screen, whereas views are replaced,
// so shown<V>() asks the rig again. Messages cross a real socket, so effects are awaited with
// until(), and claims that nothing was sent follow a pause.
class OnlineScreensTest : public ScriptedLobbyTest {
 protected:
  // The base class goes first, since the rest builds on what it prepares. The table and login
  // screens are replaced by light fakes, so a test can see where the session leads without running
  // the real ones. The record's id is text here, "17", while the login message is expected to
  // carry the number 17.
  void SetUp() override {
    ScriptedLobbyTest::SetUp();
    Config config;
    config.serverHost = "127.0.0.1";
    config.versionLabel = "2.0.11";
    useServer(config);
    registerScreen(ScreenRegistry::TABLE, viewClass<FakeTableView>());
    registerScreen(ScreenRegistry::LOGIN, viewClass<SoloView>());
    ModelLocator::getInstance().selfPlayerInfo = {{"nickname", "Anna"}, {"id", "17"},       {"avatar", ""},
                                                 {"elo_points", 1200},  {"vip", false},      {"external_id", ""},
                                                 {"gender", "f"},       {"session", "tok"}};
  }

  // The nickname is set before the lobby opens because opening it starts the login, and that
  // message carries the name.
  void start(const std::string& nickname = "Anna") {
    ModelLocator::getInstance().selfPlayerInfo["nickname"] = nickname;
    openLobby();
  }
  // Waits for exactly one open connection and one "new player". Call it after start(), and before
  // sending anything from the server, which would otherwise have no client to reach.
  void connect() {
    ASSERT_TRUE(until([&] { return server.open() == 1 && server.receivedNamed("new player").size() == 1; }));
  }
  // Gives null when another kind of view is shown, which is how the tests wait for a change of
  // screen. The pointer is good just as long as that view stays up.
  template <class V>
  V* shown() {
    return rig->viewAs<V>();
  }
  // Reads the alert on screen, so wait until one is shown before calling it.
  std::string alertText() { return rig->node<Alert>(Alert::NAME).text().text(); }
};

TEST_F(OnlineScreensTest, TheFirstLobbyVisitLogsInOnceAndLaterVisitsMakeNoNewConnection) {
  start();
  auto* lobby = shown<LoggedLobbyView>();
  ASSERT_NE(lobby, nullptr);
  // The state changes as soon as the lobby opens, before the server has answered.
  EXPECT_EQ(ModelLocator::getInstance().connectionState, "connecting");
  rig->advance(16);
  connect();
  const nlohmann::json login = server.receivedNamed("new player")[0]["message"];
  EXPECT_EQ(login["nickname"], "Anna");
  EXPECT_EQ(login["id"], 17);
  EXPECT_EQ(login["elo"], 1200);
  // The dots are dropped from the label set in SetUp: "2.0.11" is sent as "2011".
  EXPECT_EQ(login["version"], "2011");
  EXPECT_EQ(login["client"], "android");
  EXPECT_EQ(login["credits"], 0);
  EXPECT_EQ(login["session"], "tok");
  ASSERT_TRUE(until([&] { return !shown<LoggedLobbyView>()->art().offline_mark().visible; }));
  EXPECT_EQ(ModelLocator::getInstance().connectionState, "connected");
  EXPECT_EQ(shown<LoggedLobbyView>()->art().status_txt().text(), "Anna");

  ASSERT_TRUE(rig->tap("show_rooms_btn"));
  ASSERT_TRUE(until([&] { return shown<TablesView>() != nullptr; }));
  ASSERT_TRUE(rig->tap("back_btn"));
  ASSERT_TRUE(until([&] { return shown<LoggedLobbyView>() != nullptr; }));
  // Leaves time for a second connection or login to show up. accepted() counts connections since
  // the start of the test, closed ones included, so 1 means the first one was kept throughout.
  rig->advance(200);
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_EQ(server.receivedNamed("new player").size(), 1u);
}

TEST_F(OnlineScreensTest, ADropShowsTheOfflineMarkAndTheReconnectLogsInAgain) {
  start();
  connect();
  server.dropClients();
  ASSERT_TRUE(until([&] { return shown<LoggedLobbyView>()->art().offline_mark().visible; }));
  EXPECT_TRUE(shown<LoggedLobbyView>()->art().connecting_txt().visible);
  EXPECT_EQ(ModelLocator::getInstance().connectionState, "closed");
  // The client comes back by itself and announces itself as "reconnect player", not with a second
  // "new player". The longer limit allows for the pause before it tries again.
  ASSERT_TRUE(until([&] { return server.receivedNamed("reconnect player").size() == 1; }, 5000));
  ASSERT_TRUE(until([&] { return !shown<LoggedLobbyView>()->art().offline_mark().visible; }));
  // A resumed connection has its own state, distinct from the "connected" of a first login.
  EXPECT_EQ(ModelLocator::getInstance().connectionState, "reconnected");
  EXPECT_EQ(server.receivedNamed("reconnect player")[0]["message"]["session"], "tok");
}

TEST_F(OnlineScreensTest, TheSessionActsOnWhateverScreenIsShown) {
  start();
  connect();
  ASSERT_TRUE(rig->tap("show_rooms_btn"));
  ASSERT_TRUE(until([&] { return shown<TablesView>() != nullptr; }));
  // A drop brings the lobby back.
  server.dropClients();
  ASSERT_TRUE(until([&] { return shown<LoggedLobbyView>() != nullptr; }));
  // The lobby appears while the connection is still down. Sending before the client is back would
  // lose the message.
  ASSERT_TRUE(until([&] { return server.open() == 1; }, 5000));

  // "game starting" opens the table for its room; "message" shows over it.
  server.send("game starting", {{"roomID", 42}});
  ASSERT_TRUE(until([&] { return shown<FakeTableView>() != nullptr; }));
  // The room number reaches the table twice, as a parameter of the view and as the shared roomID,
  // and both are checked.
  EXPECT_EQ(FakeTableView::opened.back()["roomID"], 42);
  EXPECT_EQ(ModelLocator::getInstance().roomID, 42);
  server.send("message", {{"message", "Server restarts at noon"}});
  ASSERT_TRUE(until([&] { return rig->visible(Alert::NAME) != nullptr; }));
  EXPECT_EQ(alertText(), "Server restarts at noon");
}

TEST_F(OnlineScreensTest, OverridenEndsTheSessionAndALaterLoginConnectsAfresh) {
  start();
  connect();
  server.send("overriden", nlohmann::json::object());
  // SoloView is what SetUp registered as the login screen, so seeing it means the session led the
  // player there.
  ASSERT_TRUE(until([&] { return shown<SoloView>() != nullptr; }));
  EXPECT_EQ(alertText(), "You were logged in from another computer. Disconnecting");
  // dontLogin keeps the login screen from using a remembered login at once, which would take the
  // session back from the other computer.
  EXPECT_TRUE(rig->view()->data.value("dontLogin", false));
  EXPECT_EQ(ModelLocator::getInstance().connection, nullptr);
  // Two things must have happened: the goodbye message arrived, and the socket was closed after
  // the app let go of its connection.
  ASSERT_TRUE(until([&] { return server.receivedNamed("dont find room").size() == 1 && server.open() == 0; }));
  // Unlike after a drop, no reconnect may follow. Three seconds pass, and the count of accepted
  // connections must stay at 1.
  rig->advance(3000);
  EXPECT_EQ(server.accepted(), 1);

  // Logging in again: a new connection and a new "new player".
  rig->game().requestView(viewClass<LoggedLobbyView>());
  // The server's log still holds the first login, so the second "new player" is the new one.
  ASSERT_TRUE(until([&] { return server.receivedNamed("new player").size() == 2; }));
  EXPECT_EQ(server.accepted(), 2);
}

// Builds one entry of a "tables" message. numPlayers is taken from the seated names, so the two
// can't disagree; sizes and times are fixed because the tests don't vary them. The date is a plain
// number that matters for the order of the rows.
nlohmann::json table(int id, const std::string& creator, std::vector<std::string> seated, int seats, bool vip,
                     double date, bool password = false) {
  return {{"id", id},          {"creatorUsername", creator}, {"participantUsernames", seated},
          {"maxPlayers", seats}, {"numPlayers", seated.size()}, {"hasPassword", password},
          {"numTiles", 40},    {"numFarmers", 4},           {"numTractors", 3},
          {"timeToThink", 45}, {"vip", vip},                {"dateCreated", date}};
}

TEST_F(OnlineScreensTest, TheTableListShowsVipTablesFirstThenTheOldestAndJoinsThem) {
  start();
  connect();
  ASSERT_TRUE(rig->tap("show_rooms_btn"));
  ASSERT_TRUE(until([&] { return server.receivedNamed("get tables").size() == 1; }));
  auto* list = shown<TablesView>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->art().title_txt().text(), "TABLES");

  // The tables are sent out of order on purpose, and they differ in VIP, password, free seats and
  // whether Anna sits there, so that each row shows a different case.
  server.send("tables", {{"tables",
                          {table(1, "Bob", {"Bob"}, 3, false, 300), table(2, "Cleo", {"Cleo"}, 2, true, 500),
                           table(3, "Dan", {"Dan", "Anna"}, 2, false, 100), table(4, "Eve", {"Eve"}, 2, false, 200, true)}}});
  ASSERT_TRUE(until([&] { return list->rows().size() == 4; }));
  EXPECT_EQ(list->art().title_txt().text(), "TABLES ( 4 )");
  EXPECT_FALSE(list->art().empty_txt().visible);
  std::vector<int> order;
  for (const auto& r : list->rows()) order.push_back(r->table().id);
  // Table 2 leads as the VIP table although its date, 500, is the latest. The others follow by
  // date: 100 is table 3, 200 is table 4, 300 is table 1.
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1}));
  // The lines run up to maxPlayers, not to the number seated: three seats with Bob in one give two
  // WAITING lines.
  EXPECT_EQ(list->rows()[3]->seatLines(), (std::vector<std::string>{"Player 1: Bob", "Player 2: WAITING", "Player 3: WAITING"}));
  EXPECT_EQ(list->rows()[3]->title(), "Bob - game");
  // Row 1 is table 3, where Anna is among the seated, so it offers a way back in instead of a
  // join.
  EXPECT_EQ(list->rows()[1]->button()->name, "rejoin_btn");
  EXPECT_EQ(list->rows()[0]->button()->name, "join_btn");
  // Row 2 is table 4, the one sent with hasPassword.
  EXPECT_NE(list->rows()[2]->padlock(), nullptr);
  EXPECT_EQ(list->rows()[0]->padlock(), nullptr);

  // The last row lies past the screen's edge until the strip is dragged;
  // a drag that begins on a button does not move it.
  ScrollContainer& strip = list->art().strip();
  rig->drag(list->rows()[0]->button()->screenBounds().centre(), {100, 400});
  EXPECT_EQ(strip.scroll(), 0);
  rig->drag({1100, 400}, {200, 400});
  EXPECT_GT(strip.scroll(), 0);
  // The 900-pixel drag reaches the end of the strip and the scroll stops at its maximum. This also
  // brings the last row's button into view for the tap below.
  EXPECT_EQ(strip.scroll(), strip.maxScroll());

  // JOIN without a password, refused: the error text of the code.
  rig->tap(*list->rows()[3]->button());
  ASSERT_TRUE(until([&] { return server.receivedNamed("join table").size() == 1; }));
  EXPECT_EQ(server.receivedNamed("join table")[0]["message"],
            (nlohmann::json{{"roomID", 1}, {"action", "join"}, {"password", ""}}));
  // The button is locked while the reply is awaited, so a second tap can't send the join twice.
  EXPECT_FALSE(list->rows()[3]->button()->enabled());
  server.send("join table response", {{"errorCode", 8}, {"joined", "none"}, {"roomID", 1}});
  ASSERT_TRUE(until([&] { return list->art().error_txt().visible; }));
  EXPECT_EQ(list->art().error_txt().text(), "Room is full. Probably somebody joined just before you");

  // Code 0 without a seat only hides the line; with one, the waiting screen opens.
  server.send("join table response", {{"errorCode", 0}, {"joined", "none"}, {"roomID", 1}});
  // Seeing the line vanish proves the reply was handled, so the check that the list is still shown
  // isn't made too early.
  ASSERT_TRUE(until([&] { return !list->art().error_txt().visible; }));
  EXPECT_NE(shown<TablesView>(), nullptr);
  server.send("join table response", {{"errorCode", 0}, {"joined", "yes"}, {"roomID", 1}});
  ASSERT_TRUE(until([&] { return shown<WaitingOpenView>() != nullptr; }));
  EXPECT_EQ(shown<WaitingOpenView>()->roomID(), 1);
}

TEST_F(OnlineScreensTest, ATableWithAPasswordAsksForItAndRejoinOpensTheTable) {
  start();
  connect();
  ASSERT_TRUE(rig->tap("show_rooms_btn"));
  ASSERT_TRUE(until([&] { return server.receivedNamed("get tables").size() == 1; }));
  auto* list = shown<TablesView>();
  // Dates 200 and 300 put Eve's table in row 0 and Dan's in row 1. Anna is seated at Dan's table
  // though she didn't create it, which is enough for rejoin.
  server.send("tables", {{"tables", {table(4, "Eve", {"Eve"}, 2, false, 200, true), table(3, "Dan", {"Anna"}, 2, false, 300)}}});
  ASSERT_TRUE(until([&] { return list->rows().size() == 2; }));
  rig->tap(*list->rows()[0]->button());
  ASSERT_TRUE(until([&] { return rig->visible(Prompt::NAME) != nullptr; }));
  // The text is injected without tapping a field first, so the prompt must take the keyboard when
  // it opens.
  rig->app().injectText("sesame");
  ASSERT_TRUE(rig->tap(Prompt::OK_BUTTON));
  ASSERT_TRUE(until([&] { return server.receivedNamed("join table").size() == 1; }));
  EXPECT_EQ(server.receivedNamed("join table")[0]["message"]["password"], "sesame");
  server.send("join table response", {{"errorCode", 9}, {"joined", "none"}, {"roomID", 4}});
  ASSERT_TRUE(until([&] { return list->art().error_txt().visible; }));
  EXPECT_EQ(list->art().error_txt().text(), "Wrong password");

  rig->tap(*list->rows()[1]->button());
  ASSERT_TRUE(until([&] { return shown<FakeTableView>() != nullptr; }));
  // Rejoining needs no reply from the server here: the table opens straight from the tap, and
  // isRestore marks it as a game to take up again.
  EXPECT_EQ(FakeTableView::opened.back(), (nlohmann::json{{"roomID", 3}, {"isRestore", true}}));
}

TEST_F(OnlineScreensTest, TheListIsAskedForAgainEverySevenSecondsWhileShown) {
  start();
  connect();
  ASSERT_TRUE(rig->tap("show_rooms_btn"));
  ASSERT_TRUE(until([&] { return server.receivedNamed("get tables").size() == 1; }));
  // Moves the app's clock by exactly one interval, which must bring the second request and no
  // more.
  rig->advance(7000);
  ASSERT_TRUE(until([&] { return server.receivedNamed("get tables").size() == 2; }));
  ASSERT_TRUE(rig->tap("back_btn"));
  ASSERT_TRUE(until([&] { return shown<LoggedLobbyView>() != nullptr; }));
  // Longer than one interval, so a timer that survived the list would fire. The short advance
  // after it lets such a request reach the server before the count is compared.
  rig->advance(7500);
  rig->advance(100);
  EXPECT_EQ(server.receivedNamed("get tables").size(), 2u);
}

TEST_F(OnlineScreensTest, TableCreationSendsTheChosenSettingsAndShowsTheCreationError) {
  start();
  connect();
  ASSERT_TRUE(rig->tap("create_room_btn"));
  ASSERT_TRUE(until([&] { return shown<NewTableView>() != nullptr; }));
  NewTableView* creation = shown<NewTableView>();
  NewTableClass& a = creation->art();
  EXPECT_EQ(a.title_txt().text(), "NEW TABLE");
  EXPECT_EQ(a.players_txt().text(), "Players:");
  EXPECT_EQ(a.players().value(), 2);
  EXPECT_EQ(a.tiles().value(), 80);
  EXPECT_EQ(a.farmers().value(), 4);
  EXPECT_EQ(a.tractors().value(), 3);
  EXPECT_FALSE(a.error_txt().visible);
  EXPECT_TRUE(a.set_pass_btn().enabled());

  // Farmers are left alone, so the message below must mix three chosen values with the untouched
  // default of 4.
  ASSERT_TRUE(rig->tap("players_4"));
  ASSERT_TRUE(rig->tap("tiles_40"));
  ASSERT_TRUE(rig->tap("tractors_1"));
  ASSERT_TRUE(rig->tap("create_btn"));
  ASSERT_TRUE(until([&] { return server.receivedNamed("new table").size() == 1; }));
  EXPECT_EQ(server.receivedNamed("new table")[0]["message"],
            (nlohmann::json{{"numPlayers", 4},
                            {"numRobots", 0},
                            {"gameType", "standard"},
                            {"password", ""},
                            {"customData", {{"numTiles", 40}, {"numFarmers", 4}, {"numTractors", 1}}}}));
  // Back is locked once the request is out, because a good reply will move the player to the new
  // table's waiting screen.
  EXPECT_FALSE(a.back_btn().enabled());
  server.send("new table response", {{"errorCode", 16}});
  ASSERT_TRUE(until([&] { return a.error_txt().visible; }));
  EXPECT_EQ(a.error_txt().text(), "Error creating the table. Please try again");
  EXPECT_FALSE(a.back_btn().enabled());

  // The same screen still listens after an error: a later reply with code 0 is enough to move on,
  // without a second tap on create.
  server.send("new table response", {{"errorCode", 0}, {"roomID", 9}});
  ASSERT_TRUE(until([&] { return shown<WaitingOpenView>() != nullptr; }));
  EXPECT_EQ(shown<WaitingOpenView>()->roomID(), 9);
}

TEST_F(OnlineScreensTest, AGuestCannotSetATablePassword) {
  // The nickname is the one thing changed from the usual record, so the locked password button
  // below must follow from it.
  start("Guest123");
  connect();
  ASSERT_TRUE(rig->tap("create_room_btn"));
  ASSERT_TRUE(until([&] { return shown<NewTableView>() != nullptr; }));
  EXPECT_FALSE(shown<NewTableView>()->art().set_pass_btn().enabled());
  // The tap's result is not asserted, since the button is disabled. What counts is that no prompt
  // has appeared after a short wait.
  rig->tap("set_pass_btn");
  rig->advance(100);
  EXPECT_EQ(rig->visible(Prompt::NAME), nullptr);
}

TEST_F(OnlineScreensTest, TheCreatorAddsRobotsUntilTheFreeSeatsAndLeavingUnseats) {
  start();
  connect();
  // Opens the waiting screen directly for room 5, which skips the creation dialogue; it asks for
  // the table list itself.
  rig->game().requestView(viewClass<WaitingOpenView>(), {{"roomID", 5}});
  ASSERT_TRUE(until([&] { return server.receivedNamed("get tables").size() == 1; }));
  WaitingOpenView* waiting = shown<WaitingOpenView>();
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->art().title_txt().text(), "WAITING OTHERS");
  // Zed's table comes first and is older, so the screen has to pick its row by room id and not by
  // position.
  server.send("tables", {{"tables", {table(6, "Zed", {"Zed"}, 2, false, 1), table(5, "Anna", {"Anna"}, 4, false, 2)}}});
  ASSERT_TRUE(until([&] { return waiting->row() != nullptr; }));
  // Four seats less Anna's own leave three players to wait for.
  EXPECT_EQ(waiting->art().status_txt().text(), "Game is created and will start when 3 players join");
  EXPECT_EQ(waiting->row()->table().id, 5);
  EXPECT_EQ(waiting->row()->button(), nullptr);
  Button& add = waiting->art().add_robot_btn();
  EXPECT_TRUE(add.visible);
  // One tap for each of the three free seats. No new table list is sent in between, so the screen
  // itself must count the robots it has asked for and lock the button after the third.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(add.enabled());
    rig->tap(add);
  }
  EXPECT_FALSE(add.enabled());
  // A tap too many on the locked button. The test first waits for three messages, then pauses and
  // counts again, so a late fourth would show.
  rig->tap(add);
  ASSERT_TRUE(until([&] { return server.receivedNamed("add robot").size() == 3; }));
  rig->advance(100);
  EXPECT_EQ(server.receivedNamed("add robot").size(), 3u);
  EXPECT_EQ(server.receivedNamed("add robot")[0]["message"], (nlohmann::json{{"roomID", 5}}));

  rig->back();
  ASSERT_TRUE(until([&] { return shown<LoggedLobbyView>() != nullptr; }));
  ASSERT_TRUE(until([&] { return server.receivedNamed("join table").size() == 1; }));
  // Leaving uses the same "join table" message as joining, told apart by its action.
  EXPECT_EQ(server.receivedNamed("join table")[0]["message"],
            (nlohmann::json{{"roomID", 5}, {"action", "unjoin"}, {"password", ""}}));
}

TEST_F(OnlineScreensTest, OnlyTheCreatorSeesAddRobot) {
  start();
  connect();
  rig->game().requestView(viewClass<WaitingOpenView>(), {{"roomID", 6}});
  ASSERT_TRUE(until([&] { return server.receivedNamed("get tables").size() == 1; }));
  WaitingOpenView* waiting = shown<WaitingOpenView>();
  // Anna is seated and one of the three seats is free, so the button can't be missing for lack of
  // room: it is hidden because Zed created the table.
  server.send("tables", {{"tables", {table(6, "Zed", {"Zed", "Anna"}, 3, false, 1)}}});
  ASSERT_TRUE(until([&] { return waiting->row() != nullptr; }));
  EXPECT_FALSE(waiting->art().add_robot_btn().visible);
}

}  // namespace
}  // namespace tessaland::test
