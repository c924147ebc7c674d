// The game server connection against a scripted server on loopback: the
// framing both ways, delayed messages, the heartbeat, dropping and
// reconnecting, a first attempt that finds nobody, and closing for good.
// Timers run on a virtual scheduler the tests move; the network is real.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/online/ScriptedSocketServer.h"
#include "app/net/KorvelSocket.h"
#include "core/util/Scheduler.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {
namespace {

using test::pollFor;
using test::pollUntil;
using test::ScriptedSocketServer;

// Two kinds of time meet here: waitFor and pollFor spend real time on the network, while timers
// move only when a test advances the clock. Everything the listeners see goes into one list, so
// tests can check order as well as number.
class KorvelSocketTest : public ::testing::Test {
 protected:
  // Traces are shared by the whole process, and a line from an earlier test could satisfy a search
  // in this one.
  void SetUp() override { UtilsAPI::clearTraces(); }

  // A connection to `address` whose every event lands in `events`.
  void open(const std::string& address) {
    socket = std::make_unique<KorvelSocket>(address, clock);
    // Only these types are recorded. A message with another name leaves no mark in events.
    for (const char* type : {"connect", "reconnect", "close", "hello", "a", "b", "later", "now"}) {
      subscriptions.push_back(socket->addEventListener(type, [this](const SocketEvent& e) { events.push_back(e); }));
    }
  }
  void poll() { socket->poll(); }
  bool waitFor(const std::function<bool()>& done) {
    return pollUntil([this] { poll(); }, done);
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.type);
    return out;
  }
  int count(const std::string& type) const {
    int n = 0;
    for (const auto& e : events) n += e.type == type ? 1 : 0;
    return n;
  }
  // Moves the timers on in steps, polling the network between them.
  void advance(std::int64_t ms, std::int64_t step = 100) {
    // The last step is shortened so that the total is exact: 250 ms in steps of 100 moves 100, 100
    // and 50.
    for (std::int64_t done = 0; done < ms; done += step) {
      clock.advance(std::min(step, ms - done));
      // Gives real traffic a moment between steps. In one big jump, timers would run before an
      // answer to the previous one could be read.
      pollFor([this] { poll(); }, 1);
    }
  }

  // Declared before the socket and so destroyed after it, as the socket is built on this clock.
  VirtualScheduler clock;
  std::unique_ptr<KorvelSocket> socket;
  std::vector<Subscription> subscriptions;
  std::vector<SocketEvent> events;
};

TEST_F(KorvelSocketTest, FramesMessagesBothWaysAndCutsTheStreamAtZeroBytes) {
  ScriptedSocketServer server;
  open(server.address());
  // Both ends are checked, because the client can be connected before the server has accepted, and
  // a send from the server would then have no one to go to.
  ASSERT_TRUE(waitFor([&] { return socket->connected() && server.open() == 1; }));
  EXPECT_EQ(types(), std::vector<std::string>{"connect"});

  // emit takes the name first and send takes it last, yet both produce the same envelope. A null
  // message goes out as an empty object.
  socket->emit("new player", {{"nickname", "Anna"}});
  socket->send(nlohmann::json::object(), "get tables");
  socket->emit("dont find room", nullptr);
  ASSERT_TRUE(waitFor([&] { return server.received().size() == 3; }));
  const auto got = server.received();
  EXPECT_EQ(got[0], (nlohmann::json{{"name", "new player"}, {"message", {{"nickname", "Anna"}}}}));
  EXPECT_EQ(got[1], (nlohmann::json{{"name", "get tables"}, {"message", nlohmann::json::object()}}));
  EXPECT_EQ(got[2], (nlohmann::json{{"name", "dont find room"}, {"message", nlohmann::json::object()}}));

  // Two in one piece, then a piece that is not JSON, a blank one, and one
  // with no `message`, then a message split across two sends.
  events.clear();
  // The zero bytes are added as single characters because one inside a literal would end the C
  // string there. The last piece has none, so it has to wait in the buffer.
  server.sendRaw(std::string(R"({"name":"a","message":{"k":1}})") + '\0' + R"({"name":"b","message":{"k":2}})" + '\0' +
                 "not json" + '\0' + "  " + '\0' + R"({"name":"hello"})" + '\0' + R"({"name":"a","mess)");
  ASSERT_TRUE(waitFor([&] { return events.size() == 3; }));
  // Keeps listening after the third event, to show that the bad pieces and the unfinished one do
  // not produce a fourth.
  pollFor([this] { poll(); }, 50);
  ASSERT_EQ(types(), (std::vector<std::string>{"a", "b", "hello"}));
  EXPECT_EQ(events[0].data, (nlohmann::json{{"k", 1}}));
  EXPECT_EQ(events[1].data, (nlohmann::json{{"k", 2}}));
  EXPECT_EQ(events[2].data, nlohmann::json::object());
  // The blank piece is traced with its two spaces intact.
  EXPECT_NE(UtilsAPI::traces().find(std::string(KorvelSocket::INVALID_DATA_TRACE) + "  "), std::string::npos);

  // Completes the "mess" held back above into "message", ended by its zero byte.
  server.sendRaw(std::string(R"(age":{"k":3}})") + '\0');
  ASSERT_TRUE(waitFor([&] { return events.size() == 4; }));
  EXPECT_EQ(events[3].type, "a");
  EXPECT_EQ(events[3].data, (nlohmann::json{{"k", 3}}));
}

TEST_F(KorvelSocketTest, AMessageWithATimeoutReachesItsListenersThatMuchLater) {
  ScriptedSocketServer server;
  open(server.address());
  ASSERT_TRUE(waitFor([&] { return socket->connected() && server.open() == 1; }));
  events.clear();

  // The delay is in milliseconds. Zero and a value that is no number both mean delivery at once.
  server.send("later", {{"timeout", 1500}, {"n", 1}});
  server.send("now", {{"timeout", 0}});
  server.send("now", {{"timeout", "soon"}});
  // The stream keeps its order, so once both "now" messages are in, "later" must have been read
  // and be waiting.
  ASSERT_TRUE(waitFor([&] { return count("now") == 2; }));
  EXPECT_EQ(count("later"), 0);
  EXPECT_EQ(socket->pendingDispatches(), 1u);

  // 1499 plus 1 reaches the 1500 exactly. The clock is moved without polling, so the delivery
  // comes from the timer, not from the network.
  clock.advance(1499);
  EXPECT_EQ(count("later"), 0);
  clock.advance(1);
  ASSERT_EQ(count("later"), 1);
  EXPECT_EQ(events.back().data.value("n", 0), 1);
  EXPECT_EQ(socket->pendingDispatches(), 0u);
}

TEST_F(KorvelSocketTest, PingsGoOnWithoutPongsAndTheLineStays) {
  ScriptedSocketServer server;
  server.answerPings = false;
  open(server.address());
  ASSERT_TRUE(waitFor([&] { return socket->connected() && server.open() == 1; }));

  // Stops just short of the earliest possible ping at 5 seconds.
  advance(4900);
  EXPECT_TRUE(server.receivedNamed("ping").empty());
  // Brings the total to 35 seconds.
  advance(30'100);
  // A ping sent at the last step still needs real time to reach the server.
  pollFor([this] { poll(); }, 50);
  // A ping every 5 to 10 seconds: 3 to 7 in 35 s.
  const auto pings = server.receivedNamed("ping").size();
  EXPECT_GE(pings, 3u);
  EXPECT_LE(pings, 7u);
  EXPECT_TRUE(socket->connected());
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_EQ(count("close"), 0);
}

TEST_F(KorvelSocketTest, PingsComeEveryFiveSecondsWhilePongsComeBack) {
  ScriptedSocketServer server;
  open(server.address());
  ASSERT_TRUE(waitFor([&] { return socket->connected() && server.open() == 1; }));
  // Pongs: one "pong" never reaches a listener, and the next tick pings again.
  subscriptions.push_back(socket->addEventListener("pong", [this](const SocketEvent& e) { events.push_back(e); }));
  // Pings fall at 5, 10, 15, 20 and 25 seconds, and the extra 50 ms carries the clock past the
  // fifth. The small steps let each pong arrive before the next tick.
  advance(25'050, 50);
  pollFor([this] { poll(); }, 50);
  EXPECT_EQ(server.receivedNamed("ping").size(), 5u);
  EXPECT_EQ(count("pong"), 0);
}

TEST_F(KorvelSocketTest, ADropIsReportedAndTheLineComesBackAsAReconnectEveryTwoSeconds) {
  ScriptedSocketServer server;
  open(server.address());
  ASSERT_TRUE(waitFor([&] { return socket->connected() && server.open() == 1; }));

  server.dropClients();
  ASSERT_TRUE(waitFor([&] { return count("close") == 1; }));
  // During the wait the line is not connected but already counts as connecting, with one attempt
  // noted.
  EXPECT_FALSE(socket->connected());
  EXPECT_TRUE(socket->connecting());
  EXPECT_EQ(socket->attempts(), 1);
  EXPECT_NE(UtilsAPI::traces().find("will wait before reconnect attempt 2000"), std::string::npos);
  // What is sent while the line is down is lost.
  socket->emit("lost", nlohmann::json::object());

  // At 1900 ms the 2000 ms wait is not over, so the server has still seen only the first
  // connection. The next 200 ms pass the mark.
  advance(1900);
  EXPECT_EQ(server.accepted(), 1);
  advance(200);
  ASSERT_TRUE(waitFor([&] { return count("reconnect") == 1; }));
  EXPECT_NE(UtilsAPI::traces().find(KorvelSocket::ATTEMPT_TRACE), std::string::npos);
  EXPECT_TRUE(socket->connected());
  EXPECT_FALSE(socket->reconnecting());
  // A successful reconnect sets the count back to zero.
  EXPECT_EQ(socket->attempts(), 0);
  EXPECT_EQ(server.accepted(), 2);

  // A second drop is a second reconnect, never another "connect".
  ASSERT_TRUE(waitFor([&] { return server.open() == 1; }));
  server.dropClients();
  ASSERT_TRUE(waitFor([&] { return count("close") == 2; }));
  advance(2100);
  ASSERT_TRUE(waitFor([&] { return count("reconnect") == 2; }));
  EXPECT_EQ(types(), (std::vector<std::string>{"connect", "close", "reconnect", "close", "reconnect"}));
  // Messages arrive in order, so once "after" is in, an empty result for "lost" is final and not
  // just early.
  socket->emit("after", nlohmann::json::object());
  ASSERT_TRUE(waitFor([&] { return server.receivedNamed("after").size() == 1; }));
  EXPECT_TRUE(server.receivedNamed("lost").empty());
}

TEST_F(KorvelSocketTest, AFirstAttemptThatFindsNobodyIsRetriedAndItsSuccessIsAReconnect) {
  // The port is kept so that a server can appear on the very address the socket has been trying.
  const int port = test::closedPort();
  open("127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(waitFor([&] { return socket->attempts() == 1; }));
  EXPECT_FALSE(socket->connected());
  EXPECT_TRUE(socket->connecting());
  // Found nobody again.
  advance(2100);
  ASSERT_TRUE(waitFor([&] { return socket->attempts() == 2; }));

  ScriptedSocketServer server(port);
  advance(2100);
  // The first success after a failed attempt is already a "reconnect". No "close" is reported
  // because no line was ever up.
  ASSERT_TRUE(waitFor([&] { return count("reconnect") == 1; }));
  EXPECT_EQ(count("connect"), 0);
  EXPECT_EQ(count("close"), 0);
  EXPECT_TRUE(socket->connected());
}

// A missing port neither throws nor gives up. It counts as a failed attempt and leaves the socket
// waiting to retry.
TEST_F(KorvelSocketTest, AnAddressWithoutAUsablePortIsRetriedLikeAnUnreachableOne) {
  open("127.0.0.1");
  ASSERT_TRUE(waitFor([&] { return socket->attempts() == 1; }));
  EXPECT_TRUE(socket->connecting());
  EXPECT_FALSE(socket->connected());
}

TEST_F(KorvelSocketTest, CloseEndsTheLineForGoodWithoutACloseEvent) {
  ScriptedSocketServer server;
  open(server.address());
  ASSERT_TRUE(waitFor([&] { return socket->connected() && server.open() == 1; }));
  // Leaves a delayed message pending, so that closing has something to discard.
  server.send("later", {{"timeout", 1000}});
  ASSERT_TRUE(waitFor([&] { return socket->pendingDispatches() == 1; }));

  socket->close();
  EXPECT_FALSE(socket->connected());
  EXPECT_TRUE(socket->skipReconnect());
  ASSERT_TRUE(waitFor([&] { return server.open() == 0; }));
  // Twelve seconds go beyond the message's 1000 ms, the reconnect wait and the first ping, so any
  // timer that survived close() would show.
  advance(12'000);
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_EQ(types(), std::vector<std::string>{"connect"});
  EXPECT_TRUE(server.receivedNamed("ping").empty());
}

TEST_F(KorvelSocketTest, CloseWhileWaitingToReconnectStopsTheRetries) {
  const int port = test::closedPort();
  open("127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(waitFor([&] { return socket->attempts() == 1; }));
  socket->close();
  // The server starts only after close(), on the same port, so a retry that was still alive would
  // be accepted. Six seconds leave room for more than one.
  ScriptedSocketServer server(port);
  advance(6000);
  EXPECT_EQ(server.accepted(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(KorvelSocketTest, AListenerMayCloseTheLineWhileMessagesOfTheSameReadWait) {
  ScriptedSocketServer server;
  open(server.address());
  ASSERT_TRUE(waitFor([&] { return socket->connected() && server.open() == 1; }));
  events.clear();
  // A second listener beside the recording one, so "a" is still counted while the socket is closed
  // from inside its own delivery.
  auto closer = socket->addEventListener("a", [this](const SocketEvent&) { socket->close(); });
  // Both messages go out in one send, so "b" can already be waiting when the listener for "a"
  // closes the line. It must then be dropped.
  server.sendRaw(std::string(R"({"name":"a"})") + '\0' + R"({"name":"b"})" + '\0');
  ASSERT_TRUE(waitFor([&] { return count("a") == 1; }));
  // Allows time for a wrongly delivered "b" to show up.
  pollFor([this] { poll(); }, 50);
  EXPECT_EQ(types(), std::vector<std::string>{"a"});
  EXPECT_FALSE(socket->connected());
}

}  // namespace
}  // namespace tessaland
