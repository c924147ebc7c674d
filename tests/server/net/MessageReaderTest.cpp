/*
 * Checks the two gates a client's message passes: readMessage, which turns text into a name and an
 * object or gives nothing, and MessageBudget, which decides for each message whether to take it,
 * drop it or close the connection. Both are called directly, without a server, and the budget gets
 * its time as an argument, so windows pass without waiting.
 */
#include "server/net/MessageBudget.h"
#include "server/net/MessageReader.h"

#include <gtest/gtest.h>

using tessaland::server::MessageBudget;
using tessaland::server::readMessage;

TEST(MessageReader, ReadsTheAppsMessagesAndRefusesEverythingElse) {
  struct Case {
    std::string text;
    bool read;
    std::string name;
  };
  // The envelope and its message object add two levels. The 15 brackets here therefore make 17 in
  // all, one more than is taken, and the 16 of the next make 18.
  const std::string deep16 = std::string(15, '[') + std::string(15, ']');
  const std::string deep17 = std::string(16, '[') + std::string(16, ']');
  // The 40 brackets inside a string are text, not nesting, so that message is read. The substr
  // case keeps 14 opening brackets and no closing ones, so it is broken JSON.
  const std::vector<Case> cases = {
      {R"({"name":"get tables","message":{}})", true, "get tables"},
      {R"({"name":"ping"})", true, "ping"},
      {R"({"name":"x","message":null})", true, "x"},
      {R"({"name":"x","message":{"t":")" + std::string(40, '[') + R"("}})", true, "x"},
      {R"({"name":"x","message":{"a":)" + deep16 + "}}", false, ""},
      {R"({"name":"x","message":)" + deep16.substr(1, 14) + "}", false, ""},
      {R"({"name":"x","message":[]})", false, ""},
      {R"({"name":"x","message":"text"})", false, ""},
      {R"({"name":7,"message":{}})", false, ""},
      {R"({"message":{}})", false, ""},
      {R"(["name","x"])", false, ""},
      {R"({"name":"x","message":{})", false, ""},
      {"", false, ""},
      {"\xff\xfe", false, ""},
      {R"({"name":"x","message":{"a":)" + deep17 + "}}", false, ""},
      {std::string(100000, '['), false, ""},
  };
  for (const Case &c : cases) {
    auto envelope = readMessage(c.text);
    // The text is cut to 80 characters so that a failure doesn't print the case of 100,000
    // brackets.
    EXPECT_EQ(envelope.has_value(), c.read) << c.text.substr(0, 80);
    if (envelope && c.read) {
      EXPECT_EQ(envelope->name, c.name);
      // Holds for a missing or null message too, so callers can look up keys without checking the
      // type first.
      EXPECT_TRUE(envelope->message.is_object());
    }
  }
  // Fourteen levels inside the envelope's two is the deepest taken.
  std::string inside = std::string(14, '[') + std::string(14, ']');
  EXPECT_TRUE(readMessage(R"({"name":"x","message":{"a":)" + inside + "}}"));
}

TEST(MessageBudget, DropsPastTheLimitClosesOnAFloodAndRenewsWithTheWindow) {
  MessageBudget budget(3, 1000);
  using V = MessageBudget::Verdict;
  std::vector<V> verdicts;
  for (int i = 0; i < 7; ++i) {
    verdicts.push_back(budget.spend(100));
  }
  // With a limit of 3, messages 1 to 3 are taken, 4 to 6 dropped, and the 7th, past twice the
  // limit, closes.
  EXPECT_EQ(verdicts, (std::vector<V>{V::Take, V::Take, V::Take, V::Drop, V::Drop, V::Drop, V::Close}));
  MessageBudget renewed(2, 1000);
  EXPECT_EQ(renewed.spend(0), V::Take);
  EXPECT_EQ(renewed.spend(10), V::Take);
  EXPECT_EQ(renewed.spend(20), V::Drop);
  // The window opened at 0 and lasts 1000 ms, so a message at exactly 1000 falls into a new one.
  EXPECT_EQ(renewed.spend(1000), V::Take);
  // A higher limit keeps the running window: one message is already spent, so four more fit into
  // the 5 and the next is dropped.
  renewed.change(5, 1000);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(renewed.spend(1001), V::Take);
  }
  EXPECT_EQ(renewed.spend(1002), V::Drop);
}

TEST(MessageBudget, ALowerLimitStartsAFreshWindowSoATablesMessagesDoNotSilenceTheLobby) {
  using V = MessageBudget::Verdict;
  // A fast game: 60 messages at the table, then back in the lobby.
  MessageBudget budget(100, 20000);
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(budget.spend(i), V::Take);
  }
  // If the 60 messages still counted, they would already be twice the new limit of 30. The fresh
  // window gives the lobby its full 30, and the 31st is dropped.
  budget.change(30, 30000);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(budget.spend(100 + i), V::Take) << i;
  }
  EXPECT_EQ(budget.spend(200), V::Drop);
}
