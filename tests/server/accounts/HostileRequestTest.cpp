/*
 * Sends incomplete, oversized and malformed requests to the account web service and checks both
 * the answer and what is left in the database. Each test builds its own WebRig, so accounts,
 * reports and clock start afresh. Replies alone would not show a stray write, so the tests also
 * count accounts through a second SQLite connection and read the reports back from the store.
 * Valid registrations and logins at the end show that the service still works after the refusals.
 */
#include "tests/server/accounts/WebRig.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace {

// Three entries are not valid UTF-8: 0xff occurs in no sequence, 0xc3 needs a continuation byte
// and 0x28 is not one, and ed a0 80 would encode a surrogate.
const std::vector<std::string> HOSTILE = {
    "' OR '1'='1",
    "Anna'; DROP TABLE accounts; --",
    "\" OR 1=1 --",
    "x%' OR nickname LIKE '%",
    "1; DELETE FROM remember_tokens",
    "Anna\0hidden",
    "\xff\xfe\xfd",
    "\xc3\x28 broken",
    "\xed\xa0\x80 surrogate",
    "<script>alert(1)</script>",
    "../../etc/passwd",
    "line\r\nInjected: header",
};

// The registration answers nothing but the codes the app knows.
bool isRegistrationRefusal(const std::string &body) { return body == "1" || body == "2" || body == "3" || body == "4"; }

int64_t accountCount(const WebRig &rig) {
  // A separate read-only connection to the database file; it waits up to 5000 ms if the file is
  // locked.
  SQLite::Database db((rig.folder.path() / "tessaland.db").string(), SQLite::OPEN_READONLY, 5000);
  return db.execAndGet("SELECT count(*) FROM accounts").getInt64();
}

} // namespace

TEST(HostileRequests, MissingFieldsGetTheirRefusals) {
  WebRig rig;
  EXPECT_EQ(rig.get("/Auth/loginmobile", {}).body, "1");
  EXPECT_EQ(rig.get("/Auth/loginmobile", {{"username", "Anna"}}).body, "1");
  // The registration code follows the first thing found missing: no fields give 2, a name and
  // password without the repeat give 1, and adding the repeat but no email gives 3.
  EXPECT_EQ(rig.get("/Auth/registermobile/aff/android_tessaland", {}).body, "2");
  EXPECT_EQ(rig.get("/Auth/registermobile/aff/android_tessaland", {{"username", "Anna"}, {"password", "secret1"}}).body,
            "1");
  EXPECT_EQ(rig.get("/Auth/registermobile/aff/android_tessaland",
                    {{"username", "Anna"}, {"password", "secret1"}, {"password2", "secret1"}})
                .body,
            "3");
  EXPECT_EQ(rig.get("/Auth/mobileforgot", {}).body, "1");
  EXPECT_EQ(rig.post("/Help/gameerr", "").status, 400);
  EXPECT_EQ(rig.post("/Auth/reset", "").status, 404);
  EXPECT_EQ(rig.get("/Auth/reset", {}).status, 404);
  EXPECT_EQ(rig.post("/Auth/registergoogle", "").body, "failed");
  EXPECT_EQ(rig.post("/Auth/registerapple", "gameID=tessaland&id=1&email=a%40b.cc").body, "failed");
  EXPECT_EQ(accountCount(rig), 0);
  EXPECT_TRUE(rig.store.reports(10).empty());
}

TEST(HostileRequests, HugeFieldsAreRefusedAndTheServiceGoesOn) {
  WebRig rig;
  // 1 << 20 is 1,048,576 characters. Sent in the address it gives 414, sent in a request body 413.
  std::string huge(1 << 20, 'a');
  EXPECT_EQ(rig.login(huge, huge).status, 414);
  EXPECT_EQ(rig.registerAccount(huge, huge, huge).status, 414);
  EXPECT_EQ(rig.post("/Auth/registergoogle", "username=" + huge).status, 413);
  EXPECT_EQ(rig.post("/Auth/reset", "token=" + huge).status, 413);
  // A long name or password within the address limit is refused without a hash.
  EXPECT_EQ(rig.login(std::string(3000, 'a'), std::string(3000, 'b')).body, "1");
  EXPECT_EQ(rig.registerAccount(std::string(3000, 'a'), "secret1", "a@example.com").body, "2");
  EXPECT_EQ(accountCount(rig), 0);
  EXPECT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  EXPECT_NE(rig.login("Anna", "secret1").body, "1");
}

TEST(HostileRequests, SqlAndBrokenTextInEveryFieldChangeNothingButWhatTheyShould) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  int from = 0;
  for (const std::string &text : HOSTILE) {
    std::string address = "10.9.0." + std::to_string(++from);
    EXPECT_EQ(rig.login(text, text, address).body, "1") << text;
    EXPECT_EQ(rig.login("Anna", text, address).body, "1") << text;
    auto registration = rig.get("/Auth/registermobile/aff/android_tessaland",
                                {{"username", text}, {"password", text}, {"password2", text}, {"email", text}}, address);
    EXPECT_TRUE(isRegistrationRefusal(registration.body)) << text << ": " << registration.body;
    // With an acceptable name the refusal has to come from the password or email, which the
    // request before could not show.
    auto withGoodName = rig.get("/Auth/registermobile/aff/android_tessaland",
                                {{"username", "Bert"}, {"password", text}, {"password2", text}, {"email", text}},
                                address);
    EXPECT_TRUE(isRegistrationRefusal(withGoodName.body)) << text << ": " << withGoodName.body;
    EXPECT_EQ(rig.forgot(text, address).body, "1") << text;
    // Encoding keeps characters such as % and = from being read as form syntax, so the server
    // decodes exactly the text under test.
    EXPECT_EQ(rig.post("/Auth/reset", "token=" + httplib::detail::encode_query_param(text), address).status, 404);
    // Past the throttling of the repeated wrong logins for Anna.
    rig.clock.advance(tessaland::server::ThrottlePolicy::forNames().forgetAfterMs);
  }
  // Only Anna is left: none of the attempts created Bert or removed her.
  EXPECT_EQ(accountCount(rig), 1);
  EXPECT_NE(rig.login("Anna", "secret1").body, "1");

  // Quotes are ordinary characters of a stored value.
  EXPECT_EQ(rig.registerAccount("OHara", "it's' OR '1'='1", "o'hara@example.com").body, "9");
  EXPECT_NE(rig.login("OHara", "it's' OR '1'='1").body, "1");
  EXPECT_EQ(rig.store.accountByNickname("OHara")->email, "o'hara@example.com");
  EXPECT_EQ(accountCount(rig), 2);

  // A report keeps every text as it came.
  for (const std::string &text : HOSTILE) {
    std::string body;
    for (const char *name : {"msg", "username", "gameID", "game", "version", "subject", "image"}) {
      body += std::string(body.empty() ? "" : "&") + name + "=" + httplib::detail::encode_query_param(text);
    }
    // The counter runs on from the first loop, so with twelve texts these addresses start at
    // 10.8.0.13.
    EXPECT_EQ(rig.post("/Help/gameerr", body, "10.8.0." + std::to_string(++from)).status, 200) << text;
  }
  // The limit of 100 is well above the twelve reports sent, so a duplicate would show up in the
  // size check.
  auto reports = rig.store.reports(100);
  ASSERT_EQ(reports.size(), HOSTILE.size());
  for (size_t i = 0; i < HOSTILE.size(); ++i) {
    // Reports come back newest first: the first text sent is at index 11, the last at index 0.
    EXPECT_EQ(reports[HOSTILE.size() - 1 - i].subject, HOSTILE[i]);
    EXPECT_TRUE(reports[i].screenshotFile.empty());
  }
}
