/*
 * Drives the throttles for names and addresses through real requests, moving the rig's clock
 * instead of sleeping. The limits are read from ThrottlePolicy, so the tests follow a change of
 * its numbers. A throttled request shows as status 429 with body "0", while a wrong password is
 * answered with "1".
 */
#include "tests/server/accounts/WebRig.h"

#include <gtest/gtest.h>

#include <chrono>

using tessaland::server::ThrottlePolicy;

TEST(Throttling, ManyWrongPasswordsAreSlowedThenRefusedForAWhile) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  int answered = 0, refused = 0;
  auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) {
    auto reply = rig.login("anna", "guess" + std::to_string(i), "10.1.0.1");
    if (reply.body == "1") {
      ++answered;
    } else {
      EXPECT_EQ(reply.status, 429);
      EXPECT_EQ(reply.body, "0");
      ++refused;
    }
    // Half a second per try, so the 200 guesses span 100 seconds on the rig's clock.
    rig.clock.advance(500);
  }
  // Refusals come at once: two hundred tries take no server time to speak of.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ThrottlePolicy names = ThrottlePolicy::forNames();
  // Answers are bounded by the free failures plus the delay steps, with two to spare; the lower
  // bound makes sure the throttle does not start too early.
  EXPECT_LE(answered, names.freeFailures + names.delaySteps + 2);
  EXPECT_GE(answered, names.freeFailures + 1);
  EXPECT_EQ(answered + refused, 200);

  // The name is shut for everyone while its window lasts...
  EXPECT_EQ(rig.login("Anna", "secret1", "10.2.0.2").status, 429);
  // ...and opens again after it: never a lock-out for good.
  rig.clock.advance(names.refusalMs);
  auto reply = rig.login("Anna", "secret1", "10.2.0.2");
  EXPECT_EQ(reply.status, 200);
  EXPECT_NE(reply.body.find("\"nickname\":\"Anna\""), std::string::npos) << reply.body;
}

TEST(Throttling, AnAddressTryingManyNamesIsSlowedButOthersAreNot) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  ThrottlePolicy addresses = ThrottlePolicy::forAddresses();
  for (int i = 0; i < addresses.freeFailures; ++i) {
    // A different name each time keeps every name far from its own limit; only the address adds
    // up.
    EXPECT_EQ(rig.login("name" + std::to_string(i), "guess", "10.3.0.3").body, "1");
  }
  // The first try past the free ones is still answered, but it starts the delay that refuses the
  // next.
  EXPECT_EQ(rig.login("other", "guess", "10.3.0.3").body, "1");
  EXPECT_EQ(rig.login("Anna", "secret1", "10.3.0.3").status, 429);
  EXPECT_EQ(rig.login("Anna", "secret1", "10.4.0.4").status, 200);
  rig.clock.advance(addresses.firstDelayMs);
  EXPECT_EQ(rig.login("Anna", "secret1", "10.3.0.3").status, 200);
}

TEST(Throttling, RegistrationLostPasswordAndReportsShareTheLimits) {
  WebRig rig;
  ThrottlePolicy addresses = ThrottlePolicy::forAddresses();
  struct Guarded {
    const char *what;
    std::function<WebRig::Reply(int, const std::string &)> send;
  };
  const Guarded guarded[] = {
      {"registration",
       [&](int i, const std::string &from) {
         std::string name = "user" + std::to_string(i);
         return rig.registerAccount(name, "secret1", name + "@example.com", from);
       }},
      {"lost password", [&](int i, const std::string &from) { return rig.forgot(std::to_string(i) + "@example.com", from); }},
      {"report",
       [&](int i, const std::string &from) {
         std::string body = "subject=s";
         body += std::to_string(i);
         return rig.post("/Help/gameerr", body, from);
       }},
  };
  for (const Guarded &g : guarded) {
    for (int i = 0; i < addresses.freeFailures; ++i) {
      EXPECT_EQ(g.send(i, "10.5.0.5").status, 200) << g.what << " " << i;
    }
    EXPECT_EQ(g.send(100, "10.5.0.5").status, 200) << g.what;
    auto refused = g.send(101, "10.5.0.5");
    EXPECT_EQ(refused.status, 429) << g.what;
    EXPECT_EQ(refused.body, "0") << g.what;
    EXPECT_EQ(g.send(102, "10.6.0.6").status, 200) << g.what;
  }
  // Nothing was done for the refused requests.
  EXPECT_FALSE(rig.store.accountByNickname("user101"));
  EXPECT_TRUE(rig.store.accountByNickname("user102"));
  // The free requests plus numbers 100 and 102; number 101 left no report.
  EXPECT_EQ(rig.store.reports(100).size(), size_t(addresses.freeFailures + 2));
}
