/*
 * Walks the lost-password path over HTTP: a request puts a mail in the rig's outbox, the token is
 * read back out of that mail, and a form post trades it for a new password. Each test starts with
 * a fresh rig in which Anna is registered with "secret1", and logins tell which password counts at
 * the end. Time passes only when a test moves the rig's clock.
 */
#include "tests/server/accounts/WebRig.h"

#include <gtest/gtest.h>

using tessaland::server::AccountService;

class LostPassword : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9"); }

  WebRig::Reply setPassword(const std::string &token, const std::string &password) {
    return rig.post("/Auth/reset", "token=" + token + "&password=" + password + "&password2=" + password);
  }

  WebRig rig;
};

TEST_F(LostPassword, TheReplyIsOnlyOneOrNine) {
  auto unknown = rig.forgot("nobody@example.com");
  EXPECT_EQ(unknown.status, 200);
  EXPECT_EQ(unknown.body, "1");
  EXPECT_EQ(rig.forgot("").body, "1");
  auto known = rig.forgot("Anna@example.com");
  EXPECT_EQ(known.status, 200);
  EXPECT_EQ(known.body, "9");
  EXPECT_EQ(rig.mails().size(), 1u);
}

TEST_F(LostPassword, TheMailedLinkSetsANewPasswordOnce) {
  ASSERT_EQ(rig.forgot("anna@example.com").body, "9");
  auto mails = rig.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("To: anna@example.com\r\n"), std::string::npos);
  EXPECT_EQ(mails[0].find("secret1"), std::string::npos);
  std::string token = rig.lastResetToken();
  EXPECT_NE(mails[0].find("https://play.example.org/Auth/reset?token=" + token), std::string::npos);

  auto page = rig.get("/Auth/reset", {{"token", token}});
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<form method=\"post\""), std::string::npos);

  // Refused forms must not spend the token: the same one still works further down.
  auto mismatch = rig.post("/Auth/reset", "token=" + token + "&password=fresh12&password2=fresh13");
  EXPECT_EQ(mismatch.status, 400);
  EXPECT_NE(mismatch.body.find("not the same"), std::string::npos);
  EXPECT_EQ(setPassword(token, "abc").status, 400);

  EXPECT_EQ(setPassword(token, "fresh12").status, 200);
  EXPECT_EQ(setPassword(token, "other12").status, 404);
  EXPECT_EQ(rig.get("/Auth/reset", {{"token", token}}).status, 404);
  // The second post got 404 and must also have left the password alone.
  EXPECT_EQ(rig.login("Anna", "other12").body, "1");
  EXPECT_NE(rig.login("Anna", "fresh12").body, "1");
}

TEST_F(LostPassword, ALinkExpiresAfterAnHourAndANewerOneStillWorks) {
  ASSERT_EQ(rig.forgot("anna@example.com").body, "9");
  std::string old = rig.lastResetToken();
  // The limit is exclusive: at an age of RESET_LIFETIME_MS - 1 the link still opens, one
  // millisecond later it is gone.
  rig.clock.advance(AccountService::RESET_LIFETIME_MS - 1);
  EXPECT_EQ(rig.get("/Auth/reset", {{"token", old}}).status, 200);
  rig.clock.advance(1);
  EXPECT_EQ(rig.get("/Auth/reset", {{"token", old}}).status, 404);
  EXPECT_EQ(setPassword(old, "fresh12").status, 404);
  EXPECT_NE(rig.login("Anna", "secret1").body, "1");

  ASSERT_EQ(rig.forgot("anna@example.com").body, "9");
  std::string fresh = rig.lastResetToken();
  EXPECT_NE(fresh, old);
  EXPECT_EQ(setPassword(fresh, "fresh12").status, 200);
}

TEST_F(LostPassword, UsingOneLinkSpendsTheOthers) {
  ASSERT_EQ(rig.forgot("anna@example.com").body, "9");
  std::string first = rig.lastResetToken();
  rig.clock.advance(1000);
  ASSERT_EQ(rig.forgot("anna@example.com").body, "9");
  std::string second = rig.lastResetToken();
  EXPECT_EQ(setPassword(second, "fresh12").status, 200);
  EXPECT_EQ(setPassword(first, "later12").status, 404);
  // Too short, a real token with its tail changed, and far too long: each gets the same 404 as a
  // spent token.
  for (const std::string &forged : {std::string("AAAA"), first.substr(0, 42) + "x", std::string(5000, 'a')}) {
    EXPECT_EQ(setPassword(forged, "later12").status, 404);
  }
  EXPECT_NE(rig.login("Anna", "fresh12").body, "1");
}
