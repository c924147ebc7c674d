// A fixture for tests of the app against the real game server: the server
// started once per suite on loopback with a fresh data folder and the
// accounts Anna and Bobby (made with the operators' adduser, logged in
// through the web service as the login screen does), the app's rig, and a
// second client of the game server polled by the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/net/HttpClient.h"
#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/LoggedLobbyView.h"
#include "app/online/NewTableView.h"
#include "app/online/WaitingOpenView.h"
#include "app/shell/ScreenRegistry.h"
#include "app/table/BoardCamera.h"
#include "app/table/CommandHandler.h"
#include "app/table/DrawnTile.h"
#include "app/table/MarkerImage.h"
#include "app/table/GameTableView.h"
#include "core/util/Scheduler.h"
#include "tests/app/shell/ScreensTestSupport.h"
#include "tests/server/ServerChild.h"
#include "tests/server/TempFolder.h"

namespace tessaland::test {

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

class RealServerFixture : public ScreensTest {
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
  // The own turn has begun: the camera is still, the dealt tile is in hand
  // with its place markers, and no piece is being chosen.
  static bool readyForOwnMove(GameTableView& table) {
    return table.isMyTurn() && !table.camera()->centring() && table.currentTile() &&
           !table.currentTile()->tile->positioned() && !table.placeMarkers().empty() && !table.selectingMeeple();
  }

  static inline std::unique_ptr<TempFolder> folder;
  static inline std::filesystem::path data;
  static inline std::unique_ptr<ServerChild> server;
  std::unique_ptr<ScreensRig> rig;
};

}  // namespace tessaland::test
