/*
 * Puts the server under misbehaving clients and checks that each one is ignored or cut off while
 * the others are still served. A ping answered by a pong is the test's sign that a connection
 * lives and that the server has worked through what came before. The silence and sweep times are
 * shortened by test options so that timeouts happen within a second or so. The last test reaches
 * the server through the operators' socket as well, to send messages that a client did not ask
 * for.
 */
#include "tests/server/GameServerHarness.h"

#include <sys/un.h>

#include <gtest/gtest.h>

using namespace harness;

namespace {

bool answersPing(Client &client) {
  client.send("ping");
  return client.waitMessage("pong", 2000).has_value();
}

// Asks the running server, through the operators' socket, to send every
// connected player a message.
bool operatorsMessage(const std::filesystem::path &socket, const std::string &text) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is an array of fixed size; snprintf stays inside it and ends the text with a zero
  // byte. A path too long for it is cut.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    ::close(fd);
    return false;
  }
  std::string line = json{{"command", "message"}, {"text", text}}.dump() + "\n";
  // Without MSG_NOSIGNAL, writing to a socket the server has closed would raise SIGPIPE and end
  // the whole test program.
  bool sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
  char reply[256];
  // Waiting for the reply keeps the caller in step with the server, so the messages don't pile up
  // in this socket.
  bool answered = ::recv(fd, reply, sizeof reply, 0) > 0;
  ::close(fd);
  return sent && answered;
}

} // namespace

TEST(HostileClients, EachIsCutOffOrIgnoredWhileAnotherPlayerNoticesNothing) {
  Server server({"--test-silence-ms", "600", "--test-sweep-ms", "100"});
  ASSERT_GT(server.port(), 0) << server.log();
  auto anna = server.account("anna");
  auto bystander = login(server, anna);
  ASSERT_TRUE(answersPing(*bystander));

  struct Case {
    const char *what;
    std::function<void(Client &)> act;
    bool closed;
  };
  // A frame past 8 KiB, which is 8192 bytes, closes the connection; a smaller one that can't be
  // read is just ignored. The garbage is built with its length of 14 because it holds zero bytes,
  // which end frames: it makes one of junk, one that is empty and one of "{}".
  const std::vector<Case> cases = {
      {"a frame past 8 KiB without its zero byte", [](Client &c) { c.sendRaw(std::string(9000, 'x')); }, true},
      {"100,000 nested brackets", [](Client &c) { c.sendRaw(std::string(100000, '[') + '\0'); }, true},
      {"nesting too deep inside 8 KiB",
       [](Client &c) { c.sendRaw(R"({"name":"get tables","message":{"a":)" + std::string(4000, '[') + '\0'); },
       false},
      {"text that is no message", [](Client &c) { c.sendRaw(std::string("\xff\x01garbage\0\0{}\0", 14)); }, false},
      {"a flood of requests",
       [](Client &c) {
         for (int i = 0; i < 100; ++i) {
           c.send("get tables");
         }
       },
       true},
  };
  for (const Case &c : cases) {
    Client hostile(server.port());
    ASSERT_TRUE(answersPing(hostile)) << c.what;
    // The ping before this shows that the connection worked, so a later close is due to the act
    // itself.
    c.act(hostile);
    if (c.closed) {
      EXPECT_TRUE(hostile.closedWithin(2000)) << c.what;
    } else {
      EXPECT_TRUE(answersPing(hostile)) << c.what;
    }
    EXPECT_TRUE(answersPing(*bystander)) << c.what;
  }
}

TEST(HostileClients, AFloodIsAnsweredOnlyUpToTheBudget) {
  Server server;
  ASSERT_GT(server.port(), 0) << server.log();
  auto anna = server.account("anna");
  auto client = login(server, anna);
  // 45 requests are past the budget but short of a flood, so the surplus is dropped and the
  // connection stays open.
  for (int i = 0; i < 45; ++i) {
    client->send("get tables");
  }
  // Pings are free even past the budget.
  ASSERT_TRUE(answersPing(*client));
  client->pump(300);
  int answered = 0;
  for (const json &m : client->all()) {
    // The comparison adds 1 for each "tables" answer and 0 for other messages, such as the pong.
    answered += m.value("name", "") == "tables";
  }
  // The login was the first of the 30.
  EXPECT_EQ(answered, 29);
}

TEST(HostileClients, ASilentClientIsClosedAndOneThatPingsStays) {
  Server server({"--test-silence-ms", "500", "--test-sweep-ms", "50"});
  Client silent(server.port());
  Client pinging(server.port());
  // 1200 ms is more than twice the silence limit of 500 ms, while the other client pings about
  // every 100 ms.
  int64_t end = steadyMs() + 1200;
  while (steadyMs() < end) {
    pinging.send("ping");
    pinging.pump(100);
  }
  EXPECT_TRUE(silent.closedWithin(100));
  EXPECT_TRUE(answersPing(pinging));
}

TEST(HostileClients, AClientThatNeverReadsIsClosedWhenItsQueueIsFull) {
  Server server;
  ASSERT_GT(server.port(), 0) << server.log();
  auto anna = server.account("anna");
  auto bert = server.account("bert");
  auto reader = login(server, anna);
  Client lazy(server.port(), 2048);
  // This client logs in so that the operators' messages are queued for it too, and then never
  // reads while they are sent.
  lazy.send("new player", json{{"session", bert.session}});
  ASSERT_TRUE(answersPing(*reader));
  const std::string text(2000, 'm');
  // 600 messages of 2000 characters are 1,200,000 bytes for each client, which has to exceed what
  // the server and the system will hold for one that doesn't read.
  const int count = 600;
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(operatorsMessage(server.data() / "admin.sock", text));
    // A client that reads, as an app does: it takes what has come after
    // every message, so only the one that never reads fills its queue.
    reader->pump(0);
  }
  // The reader keeps up; on a loaded machine its last messages may take a
  // while to arrive, so wait for them rather than for a fixed time.
  int got = 0;
  const int64_t end = steadyMs() + 15000;
  while (steadyMs() < end) {
    reader->pump(100);
    // all() is counted from the start on each pass, so the count must begin at 0 again or messages
    // would be counted twice.
    got = 0;
    for (const json &m : reader->all()) {
      got += m.value("name", "") == "message";
    }
    if (got >= count) break;
  }
  EXPECT_EQ(got, count);
  EXPECT_NE(server.log().find("client does not read"), std::string::npos) << server.log();
  EXPECT_TRUE(lazy.closedWithin(3000));
}
