// The lobby and the online table against the real game server, started on
// loopback with a fresh data folder: accounts are made with the operators'
// adduser and logged in through the web service, as the login screen does.
// A second client of the game server (a connection polled by the test)
// plays the part of another player's app.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/online/RealServerFixture.h"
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

class RealServerTest : public RealServerFixture {
 protected:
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
    if (!readyForOwnMove(*table)) return false;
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
