/*
 * Issues login tokens for numbered load accounts and checks them against the store and the session
 * key. Two tests call issueLoadTokens directly with a fixed time; the last runs the server program
 * itself and reads its output. Common to them is that token number n belongs to the prefix
 * followed by n, counted from 1.
 */
#include "tests/server/TempFolder.h"

#include "server/admin/LoadTokens.h"
#include "server/auth/Clock.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/SecretFile.h"
#include "server/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace tessaland::server;

namespace {

const std::string SECRET(32, 's');
constexpr int64_t NOW = 1'800'000'000'000;

// The folder has to stay the first member, as the store opens its database inside it.
struct LoadTokensRig {
  TempFolder folder;
  SqliteStore store{folder.path() / "tessaland.db"};
  SessionTokens sessions{SECRET};
};

} // namespace

TEST(LoadTokens, TokensNameTheNumberedAccountsAndALaterRunReusesThem) {
  LoadTokensRig rig;
  std::string why;
  auto first = issueLoadTokens(rig.store, rig.sessions, "load", 3, NOW, &why);
  ASSERT_TRUE(first) << why;
  ASSERT_EQ(first->size(), 3u);
  std::vector<int64_t> ids;
  for (int i = 0; i < 3; ++i) {
    auto claims = rig.sessions.verify((*first)[size_t(i)], NOW + 1);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->nickname, "load" + std::to_string(i + 1));
    auto account = rig.store.accountByNickname(claims->nickname);
    ASSERT_TRUE(account);
    EXPECT_EQ(claims->accountId, account->id);
    // No password opens a load account.
    EXPECT_FALSE(PasswordHasher(HashCost::cheapForTests()).verify(account->passwordHash, ""));
    ids.push_back(account->id);
  }
  EXPECT_FALSE(rig.store.accountByNickname("load4"));

  // A larger count on the same store: the first three accounts keep their ids and just the fourth
  // is new.
  auto second = issueLoadTokens(rig.store, rig.sessions, "load", 4, NOW + 5000, &why);
  ASSERT_TRUE(second) << why;
  ASSERT_EQ(second->size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rig.sessions.verify((*second)[size_t(i)], NOW + 5001)->accountId, ids[size_t(i)]);
  }
  EXPECT_TRUE(rig.store.accountByNickname("load4"));
}

TEST(LoadTokens, RefusesNamesThatAreNotLoadAccountsOrNotValid) {
  LoadTokensRig rig;
  int64_t id = 0;
  // An ordinary account that sits in the middle of the range bot1 to bot3.
  ASSERT_EQ(rig.store.createAccount({"bot2", "bot2@example.org", "", NOW}, &id), CreateAccountOutcome::Created);
  // Another account holds the address a load account would get.
  ASSERT_EQ(rig.store.createAccount({"someone", std::string("mill1") + LOAD_ACCOUNT_DOMAIN, "", NOW}, &id),
            CreateAccountOutcome::Created);

  struct Case {
    std::string prefix;
    int count;
    std::string reasonPart;
  };
  // The names are checked with their number: "a_name_too_long" has 15 characters, so numbers 1 to
  // 9 give 16 and only the tenth, with 17, is refused. The reason must therefore name that one.
  const Case cases[] = {
      {"bot", 3, "bot2 is an account not made for load runs"},
      {"mill", 1, "address of mill1"},
      {"a_name_too_long", 10, "a_name_too_long10 is not a valid name"},
      {"sp ace", 1, "is not a valid name"},
  };
  for (const Case &c : cases) {
    std::string why;
    EXPECT_FALSE(issueLoadTokens(rig.store, rig.sessions, c.prefix, c.count, NOW, &why)) << c.prefix;
    EXPECT_NE(why.find(c.reasonPart), std::string::npos) << c.prefix << ": " << why;
  }
  // A refusal makes no account, not even those before the refused name.
  EXPECT_FALSE(rig.store.accountByNickname("bot1"));
}

TEST(LoadTokens, TheServersCommandPrintsTokensSignedWithItsSecret) {
  TempFolder folder;
  // Error output is merged in, so it shows up when the command fails. On success the output must
  // hold nothing but tokens, since each line is verified below.
  const std::string command = std::string(TESSALAND_SERVER_BIN) + " --data-dir " + folder.path().string() +
                              " load-tokens --prefix cmd --count 5 2>&1";
  FILE *pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
    output.append(buffer, n);
  }
  // pclose waits for the program to end, so the key file is complete before it is read.
  ASSERT_EQ(::pclose(pipe), 0) << output;

  // Reads the key the command left in its data folder. A newly made key would not match the
  // tokens.
  SessionTokens sessions(loadOrCreateSecret(folder.path() / "secret.key"));
  std::istringstream lines(output);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    // The program ran on real time, so the fixed NOW would not do here.
    auto claims = sessions.verify(line, SystemClock().nowMs());
    ASSERT_TRUE(claims) << line;
    EXPECT_EQ(claims->nickname, "cmd" + std::to_string(n));
  }
  EXPECT_EQ(n, 5);
}
