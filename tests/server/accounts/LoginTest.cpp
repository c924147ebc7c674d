/*
 * Checks logging in by password and by remember token, against a WebRig whose clock the tests move
 * by hand. A successful login returns a JSON object whose "password" member is a remember token;
 * sending that token as the password logs in again and replaces it. The tests therefore carry the
 * newest token from one reply into the next request. A refusal is the plain body "1" with status
 * 200, so success is judged by the body and not by the status.
 */
#include "tests/server/accounts/WebRig.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace tessaland::server;
using nlohmann::json;

namespace {

json loggedIn(const WebRig::Reply &reply) {
  EXPECT_EQ(reply.status, 200);
  // The refusal "1" is itself valid JSON, a number, so only the object check tells it from a
  // login. Parsing without exceptions turns broken text into a discarded value, which fails the
  // same check.
  json object = json::parse(reply.body, nullptr, false);
  EXPECT_TRUE(object.is_object()) << reply.body;
  return object;
}

} // namespace

TEST(Login, WrongNameOrPasswordIsExactlyOne) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  // An unknown name and a wrong password must look alike to the caller. The last pair differs from
  // the real password only in the case of one letter.
  for (const auto &[name, password] : std::vector<std::pair<std::string, std::string>>{
           {"Anna", "secret2"}, {"Nobody", "secret1"}, {"Anna", ""}, {"", ""}, {"Anna", "Secret1"}}) {
    auto reply = rig.login(name, password);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "1") << name << "/" << password;
  }
}

TEST(Login, TheRightPasswordGivesTheObjectTheAppReads) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna_7", "secret1", "anna@example.com").body, "9");
  json reply = loggedIn(rig.login("anna_7", "secret1"));
  EXPECT_EQ(reply["nickname"], "Anna_7"); // as registered, whatever case was typed
  ASSERT_TRUE(reply["password"].is_string());
  std::string token = reply["password"];
  EXPECT_EQ(token.size(), 43u);
  EXPECT_NE(token, "secret1");
  EXPECT_TRUE(reply["id"].is_number_integer());
  EXPECT_EQ(reply["external_id"], "0");
  EXPECT_FALSE(reply.contains("vip_expiration"));
  for (const char *member : {"avatar_thumb", "first_name", "last_name", "age", "gender"}) {
    EXPECT_TRUE(reply.contains(member)) << member;
  }
  EXPECT_TRUE(reply["elo_points"].is_number());
  EXPECT_TRUE(reply["coins"].is_number());

  auto claims = rig.sessions.verify(reply["session"].get<std::string>(), rig.clock.nowMs());
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->accountId, reply["id"].get<int64_t>());
  EXPECT_EQ(claims->nickname, "Anna_7");
  // The end of the lifetime is exclusive: the clock has not moved since the login, and a check
  // exactly LIFETIME_MS later must fail.
  EXPECT_FALSE(rig.sessions.verify(reply["session"].get<std::string>(),
                                   rig.clock.nowMs() + SessionTokens::LIFETIME_MS));
}

TEST(Login, ARememberTokenLogsInUntilThePasswordIsReset) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  std::string first = loggedIn(rig.login("Anna", "secret1"))["password"];
  // A second password login adds a token beside the first and does not replace it.
  std::string otherDevice = loggedIn(rig.login("Anna", "secret1"))["password"];
  // The automatic login sends the token back as the password and gets a
  // new one in its place.
  std::string second = loggedIn(rig.login("Anna", first))["password"];
  EXPECT_NE(second, first);
  EXPECT_EQ(rig.login("Anna", first).body, "1");
  // Renews once more with the name in capitals. The variable must take the new token, as the one
  // just sent is used up.
  second = loggedIn(rig.login("ANNA", second))["password"];
  // A token is good for its own account only.
  ASSERT_EQ(rig.registerAccount("Bert", "secret9", "bert@example.com").body, "9");
  EXPECT_EQ(rig.login("Bert", second).body, "1");
  // The first device has renewed its token twice by now, and the second device's token still
  // works.
  loggedIn(rig.login("Anna", otherDevice));

  ASSERT_EQ(rig.forgot("anna@example.com").body, "9");
  std::string reset = rig.lastResetToken();
  ASSERT_FALSE(reset.empty());
  auto done = rig.post("/Auth/reset", "token=" + reset + "&password=fresh12&password2=fresh12");
  ASSERT_EQ(done.status, 200) << done.body;

  EXPECT_EQ(rig.login("Anna", second).body, "1");
  EXPECT_EQ(rig.login("Anna", otherDevice).body, "1");
  EXPECT_EQ(rig.login("Anna", "secret1").body, "1");
  loggedIn(rig.login("Anna", "fresh12"));
}

TEST(Login, ARememberTokenExpiresAfterNinetyDays) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  std::string phone = loggedIn(rig.login("Anna", "secret1"))["password"];
  std::string tablet = loggedIn(rig.login("Anna", "secret1"))["password"];
  // One millisecond before the limit the phone's token is still accepted and renewed. One
  // millisecond later the tablet's, issued at the start, has reached exactly the limit and is
  // refused, while the renewed one is 1 ms old: the lifetime counts from the renewal.
  rig.clock.advance(AccountService::REMEMBER_LIFETIME_MS - 1);
  std::string renewed = loggedIn(rig.login("Anna", phone))["password"];
  rig.clock.advance(1);
  EXPECT_EQ(rig.login("Anna", tablet).body, "1");
  loggedIn(rig.login("Anna", renewed));
}

TEST(Login, AVipAccountCarriesItsExpiry) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  SQLite::Database db((rig.folder.path() / "tessaland.db").string(), SQLite::OPEN_READWRITE, 5000);
  // Sets the column directly in the store's file. There is no WHERE clause because Anna is the
  // only account, and the login must return the text unchanged.
  db.exec("UPDATE accounts SET vip_expiration = '2030-01-02 03:04:05'");
  EXPECT_EQ(loggedIn(rig.login("Anna", "secret1"))["vip_expiration"], "2030-01-02 03:04:05");
}

TEST(Login, EachDeviceKeepsItsOwnTokenHoweverOftenAnotherLogsIn) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  std::string phone = loggedIn(rig.login("Anna", "secret1"))["password"];
  std::string tablet = loggedIn(rig.login("Anna", "secret1"))["password"];
  // Three times as many renewals as tokens kept: if a renewal added a token instead of replacing
  // the one sent, the phone's older token would be pushed out.
  for (int i = 0; i < 3 * AccountService::REMEMBER_TOKENS_KEPT; ++i) {
    tablet = loggedIn(rig.login("Anna", tablet))["password"];
  }
  loggedIn(rig.login("Anna", phone));
}
