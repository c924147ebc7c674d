// The lobby and the online table against the real game server, started on
// loopback with a fresh data folder: accounts are made with the operators'
// adduser and logged in through the web service, as the login screen does.
// A second client of the game server (a connection polled by the test)
// plays the part of another player's app.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/online/RecordingRelay.h"
#include "tests/app/online/ScriptedSocketServer.h"
#include "tests/app/shell/ScreensTestSupport.h"
#include "app/net/HttpClient.h"
#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/LoggedClass.h"
#include "app/online/LoggedLobbyView.h"
#include "app/online/NewTableView.h"
#include "app/online/TablesClass.h"
#include "app/online/TablesView.h"
#include "app/online/WaitingOpenView.h"
#include "tests/server/ServerChild.h"
#include "tests/server/TempFolder.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Alerts.h"
#include "app/table/ChatPanel.h"
#include "app/table/CommandHandler.h"
#include "app/table/GameTableView.h"
#include "core/model/Tile.h"
#include "app/table/BoardCamera.h"
#include "app/table/DrawnTile.h"
#include "app/table/MarkerImage.h"
#include "app/table/PlayerView.h"
#include "app/widgets/Button.h"
#include "core/util/Scheduler.h"
#include "app/widgets/Label.h"

namespace tessaland::test {
namespace {

// A client of the game server polled by the test: what another player's app would say.
struct OtherClient {
  explicit OtherClient(const std::string& address) : socket(address, clock) {
    for (const char* type : {"connect", "reconnect", "close", "tables", "join table response", "game starting",
                             "overriden", "game", "message"}) {
      subscriptions.push_back(socket.addEventListener(type, [this](const SocketEvent& e) { events.push_back(e); }));
    }
  }
  int count(const std::string& type) const {
    int n = 0;
    for (const auto& e : events) n += e.type == type ? 1 : 0;
    return n;
  }
  const SocketEvent* last(const std::string& type) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->type == type) return &*it;
    }
    return nullptr;
  }
  VirtualScheduler clock;
  KorvelSocket socket;
  std::vector<Subscription> subscriptions;
  std::vector<SocketEvent> events;
};

class RealServerTest : public ScreensTest {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<TempFolder>();
    data = folder->path() / "server";
    for (const auto& [name, mail] : {std::pair{"Anna", "anna@example.com"}, std::pair{"Bobby", "bob@example.com"}}) {
      ServerChild add({"--data-dir", data.string(), "adduser", name, mail}, folder->path(), "secret1\n");
      ASSERT_EQ(add.wait(), 0) << add.err();
    }
    server = std::make_unique<ServerChild>(std::vector<std::string>{"--data-dir", data.string(), "--web-listen",
                                                                    "127.0.0.1:0", "--game-listen", "127.0.0.1:0"},
                                           folder->path());
    ASSERT_GT(server->port(), 0) << server->err();
    ASSERT_GT(server->gamePort(), 0) << server->err();
  }
  static void TearDownTestSuite() {
    server.reset();
    folder.reset();
  }

  void SetUp() override {
    ScreensTest::SetUp();
    CommandHandler::resetInstanceForTests();
    LobbySession::resetForTests();
    Config config;
    config.gamePort = server->gamePort();
    config.webServiceUrl = "http://127.0.0.1:" + std::to_string(server->port());
    Config::install(config);
    registerScreen(ScreenRegistry::LOBBY, viewClass<LoggedLobbyView>());
    registerScreen(ScreenRegistry::TABLE, viewClass<GameTableView>());
    registerScreen(ScreenRegistry::LOGIN, viewClass<SoloView>());
  }
  void TearDown() override {
    ModelLocator::getInstance().connection.reset();
    rig.reset();
    CommandHandler::resetInstanceForTests();
    LobbySession::resetForTests();
    ScreensTest::TearDown();
  }

  // The web service's login reply for the account, as the login screen keeps it.
  static nlohmann::json login(const std::string& name) {
    HttpClient web;
    nlohmann::json reply;
    bool done = false;
    web.get(Config::current().webServiceUrl + "/Auth/loginmobile", {{"username", name}, {"password", "secret1"}},
            [&](const HttpClient::Response& r) {
              reply = nlohmann::json::parse(r.body, nullptr, false);
              done = true;
            });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < end) {
      web.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return reply;
  }
  static std::string gameAddress() { return "127.0.0.1:" + std::to_string(server->gamePort()); }
  static nlohmann::json loginMessage(const nlohmann::json& reply) {
    return {{"nickname", reply["nickname"]}, {"id", reply["id"]},     {"avatar", ""},     {"elo", 0},
            {"vip", false},                  {"externalID", ""},      {"gender", ""},     {"version", "100"},
            {"credits", 0},                  {"client", "android"},   {"lang", "EN"},     {"session", reply["session"]}};
  }

  void startAs(const std::string& name) {
    const nlohmann::json reply = login(name);
    ASSERT_TRUE(reply.is_object()) << "no login reply";
    ModelLocator::getInstance().selfPlayerInfo = reply;
    RigOptions options;
    options.firstView = viewClass<LoggedLobbyView>();
    rig = std::make_unique<ScreensRig>(dir.path, options);
  }
  // The app logged in as Anna and connected, and Bobby logged in on `bob`.
  void startWithBobby(std::unique_ptr<OtherClient>& bob) {
    ASSERT_NO_FATAL_FAILURE(startAs("Anna"));
    ASSERT_TRUE(until([&] { return ModelLocator::getInstance().connectionState == "connected"; }));
    bob = std::make_unique<OtherClient>(gameAddress());
    ASSERT_TRUE(until([&] { return bob->count("connect") == 1; }, bob.get()));
    bob->socket.emit("new player", loginMessage(login("Bobby")));
  }
  // From the lobby, a 40-tile table made in the app; its room once the waiting screen shows.
  void createFortyTileTable(OtherClient& bob, int& room) {
    ASSERT_TRUE(rig->tap("create_room_btn"));
    ASSERT_TRUE(until([&] { return rig->viewAs<NewTableView>() != nullptr; }, &bob));
    ASSERT_TRUE(rig->tap("tiles_40"));
    ASSERT_TRUE(rig->tap("create_btn"));
    ASSERT_TRUE(until([&] { return rig->viewAs<WaitingOpenView>() != nullptr; }, &bob));
    room = rig->viewAs<WaitingOpenView>()->roomID();
  }
  // Bobby joins the room and opens it; the app's table once it shows.
  void joinAndOpen(OtherClient& bob, int room, GameTableView*& table) {
    bob.socket.emit("join table", {{"roomID", room}, {"action", "join"}, {"password", ""}});
    ASSERT_TRUE(until([&] { return bob.count("game starting") == 1; }, &bob));
    bob.socket.emit("ready", {{"to_room_id", room}, {"extras", {{"pawn", ""}}}});
    ASSERT_TRUE(until([&] { return rig->viewAs<GameTableView>() != nullptr; }, &bob));
    table = rig->viewAs<GameTableView>();
  }
  // Steps the app (and polls the other client) until done() holds, in real time.
  bool until(const std::function<bool()>& done, OtherClient* other = nullptr, int maxMs = 8000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < end) {
      rig->advance(16);
      if (other) other->socket.poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // The lobby's session is up when the server answers the table list.
  void expectTablesAnswered() {
    ASSERT_TRUE(rig->tap("show_rooms_btn"));
    ASSERT_TRUE(until([&] {
      auto* list = rig->viewAs<TablesView>();
      return list && list->art().title_txt().text().find("(") != std::string::npos;
    }));
    ASSERT_TRUE(rig->tap("back_btn"));
    ASSERT_TRUE(until([&] { return rig->viewAs<LoggedLobbyView>() != nullptr; }));
  }

  static inline std::unique_ptr<TempFolder> folder;
  static inline std::filesystem::path data;
  static inline std::unique_ptr<ServerChild> server;
  std::unique_ptr<ScreensRig> rig;
};

TEST_F(RealServerTest, TheSessionKeepsOneConnectionAcrossVisitsAndALaterLoginMakesANewOne) {
  startAs("Anna");
  ASSERT_TRUE(until([&] { return ModelLocator::getInstance().connectionState == "connected"; }));
  const KorvelSocket* first = ModelLocator::getInstance().connection.get();
  expectTablesAnswered();
  EXPECT_EQ(ModelLocator::getInstance().connection.get(), first);
  expectTablesAnswered();
  EXPECT_EQ(ModelLocator::getInstance().connection.get(), first);

  ASSERT_TRUE(rig->tap("logout_btn"));
  ASSERT_TRUE(until([&] { return rig->viewAs<SoloView>() != nullptr; }));
  EXPECT_EQ(ModelLocator::getInstance().connection, nullptr);

  ModelLocator::getInstance().selfPlayerInfo = login("Anna");
  rig->game().requestView(viewClass<LoggedLobbyView>());
  ASSERT_TRUE(until([&] { return ModelLocator::getInstance().connectionState == "connected"; }));
  expectTablesAnswered();
  EXPECT_NE(server->err().find(" login "), std::string::npos);
}

// The game server is out of reach when the lobby first connects, and comes
// up at its address later (a relay there to the real server, recording what
// the app says): the app logs in to it by itself, as a reconnect.
TEST_F(RealServerTest, AGameServerThatComesUpLaterIsLoggedInToWithReconnectPlayer) {
  const int port = closedPort();
  Config config = Config::current();
  config.gamePort = port;
  Config::install(config);
  ASSERT_NO_FATAL_FAILURE(startAs("Anna"));
  ModelLocator& model = ModelLocator::getInstance();
  ASSERT_NE(model.connection, nullptr);
  const KorvelSocket* socket = model.connection.get();
  std::vector<std::string> events;
  std::vector<Subscription> heard;
  for (const char* type : {"connect", "reconnect", "close"}) {
    heard.push_back(model.connection->addEventListener(type, [&events](const SocketEvent& e) { events.push_back(e.type); }));
  }
  // Two attempts find nobody; the lobby says it is connecting, and stays usable.
  ASSERT_TRUE(until([&] { return socket->attempts() >= 2; }, nullptr, 10000));
  EXPECT_EQ(model.connectionState, "connecting");
  auto* lobby = rig->viewAs<LoggedLobbyView>();
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->art().connecting_txt().visible);
  EXPECT_TRUE(lobby->art().offline_mark().visible);

  RecordingRelay relay(port, server->gamePort());
  ASSERT_TRUE(until([&] { return model.connectionState == "reconnected"; }, nullptr, 10000));
  expectTablesAnswered();
  EXPECT_EQ(ModelLocator::getInstance().connection.get(), socket);
  EXPECT_EQ(events, std::vector<std::string>{"reconnect"});
  lobby = rig->viewAs<LoggedLobbyView>();
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(lobby->art().connecting_txt().visible);
  EXPECT_FALSE(lobby->art().offline_mark().visible);

  // The one login it sent is "reconnect player", with the session of the web login.
  EXPECT_TRUE(relay.sentNamed("new player").empty());
  const std::vector<nlohmann::json> logins = relay.sentNamed("reconnect player");
  ASSERT_EQ(logins.size(), 1u);
  const nlohmann::json& sent = logins[0]["message"];
  EXPECT_EQ(sent.value("nickname", ""), "Anna");
  EXPECT_EQ(sent.value("id", 0), LobbySession::ownId());
  EXPECT_EQ(sent["session"], model.selfPlayerInfo["session"]);
  EXPECT_FALSE(sent.value("session", "").empty());
  EXPECT_EQ(sent.value("client", ""), "android");
  ASSERT_FALSE(relay.sent().empty());
  EXPECT_EQ(relay.sent().front().value("name", ""), "reconnect player");
}

TEST_F(RealServerTest, TheSameAccountLoggingInElsewhereEndsTheSession) {
  startAs("Anna");
  ASSERT_TRUE(until([&] { return ModelLocator::getInstance().connectionState == "connected"; }));
  expectTablesAnswered();

  OtherClient elsewhere(gameAddress());
  ASSERT_TRUE(until([&] { return elsewhere.count("connect") == 1; }, &elsewhere));
  elsewhere.socket.emit("new player", loginMessage(login("Anna")));
  ASSERT_TRUE(until([&] { return rig->viewAs<SoloView>() != nullptr; }, &elsewhere));
  EXPECT_EQ(rig->node<Alert>(Alert::NAME).text().text(), "You were logged in from another computer. Disconnecting");
  EXPECT_EQ(ModelLocator::getInstance().connection, nullptr);
  EXPECT_EQ(elsewhere.count("overriden"), 0);
}

TEST_F(RealServerTest, ATableMadeInTheAppStartsWhenTheSecondPlayerJoinsAndItsChatGoesRound) {
  std::unique_ptr<OtherClient> other;
  ASSERT_NO_FATAL_FAILURE(startWithBobby(other));
  OtherClient& bob = *other;

  int room = 0;
  ASSERT_NO_FATAL_FAILURE(createFortyTileTable(bob, room));
  EXPECT_GT(room, 0);
  ASSERT_TRUE(until([&] { return rig->viewAs<WaitingOpenView>()->row() != nullptr; }, &bob));
  EXPECT_TRUE(rig->visible("add_robot_btn") != nullptr);

  GameTableView* table = nullptr;
  ASSERT_NO_FATAL_FAILURE(joinAndOpen(bob, room, table));
  EXPECT_EQ(ModelLocator::getInstance().roomID, room);
  ASSERT_TRUE(until([&] { return table->state().gameStarted && table->state().players.size() == 2; }, &bob));
  ASSERT_TRUE(until([&] { return table->state().currentPlayerID != 0; }, &bob));
  const int bobId = login("Bobby")["id"].get<int>();
  EXPECT_NE(table->getPlayerViewByID(bobId), nullptr);

  bob.socket.emit("game", {{"name", "room_message"}, {"message", {{"message", "good luck"}}}, {"to_room_id", room}});
  ASSERT_TRUE(until([&] { return table->getPlayerViewByID(bobId)->chatVisible(); }, &bob));
  EXPECT_EQ(table->getPlayerViewByID(bobId)->chatText(), "good luck");
  EXPECT_NE(table->chatPanel->history().find("Bobby ("), std::string::npos);

  // Leaving a two-player table: the other side hears of it.
  table->onClose();
  ASSERT_TRUE(until([&] { return rig->visible(YesNoAlert::NAME) != nullptr; }, &bob));
  ASSERT_TRUE(rig->tap(YesNoAlert::YES_BUTTON));
  ASSERT_TRUE(until([&] { return rig->viewAs<LoggedLobbyView>() != nullptr; }, &bob));
  ASSERT_TRUE(until(
      [&] {
        for (const auto& e : bob.events) {
          if (e.type == "game" && e.data.value("name", "") == "user_left") return true;
        }
        return false;
      },
      &bob));
}

// The whole of a 40-tile game: the other player leaves at once, so the
// server's robot seat plays that side (asking this app for its moves), and
// the app plays its own turns with the first place offered, no piece.
TEST_F(RealServerTest, AWholeFortyTileGameIsPlayedToItsRanking) {
  std::unique_ptr<OtherClient> other;
  ASSERT_NO_FATAL_FAILURE(startWithBobby(other));
  OtherClient& bob = *other;
  int room = 0;
  ASSERT_NO_FATAL_FAILURE(createFortyTileTable(bob, room));
  GameTableView* table = nullptr;
  ASSERT_NO_FATAL_FAILURE(joinAndOpen(bob, room, table));
  ASSERT_TRUE(until([&] { return table->state().gameStarted; }, &bob));
  bob.socket.emit("leave", {{"to_room_id", room}});

  int ownTurns = 0;
  const auto playing = [&] {
    if (table->state().gameOver) return true;
    if (rig->visible(Alert::NAME)) rig->tap(Alert::OK_BUTTON);
    const bool ready = table->isMyTurn() && !table->camera()->centring() && table->currentTile() &&
                       !table->currentTile()->tile->positioned() && !table->placeMarkers().empty() &&
                       !table->selectingMeeple();
    if (!ready) return false;
    for (const auto& m : table->placeMarkers()) {
      if (rig->app().stage().hitTest(m->screenBounds().centre()).get() != m.get()) continue;
      rig->tap(*m);
      rig->tap(*table->okBtn);
      rig->advance(400);
      rig->tap(*table->okBtn);
      rig->advance(400);
      ++ownTurns;
      break;
    }
    return false;
  };
  ASSERT_TRUE(until(playing, &bob, 120'000)) << "own turns played: " << ownTurns;
  EXPECT_GE(ownTurns, 10);
  ASSERT_TRUE(until([&] { return rig->visible("GameOverPanel") != nullptr; }, &bob));
  ASSERT_EQ(table->state().gameOverData.size(), 2u);
  // The leaver ranks last.
  EXPECT_EQ(table->state().gameOverData[0].value("playerUsername", ""), "Anna");
}

}  // namespace
}  // namespace tessaland::test
