// The account forms' own checks and helpers, and how a login reply becomes
// the player's record.

#include <gtest/gtest.h>

#include <ctime>

#include "app/online/AccountChecks.h"
#include "app/online/LoginRecord.h"

namespace tessaland {
namespace {

// "Жор" takes 6 bytes in UTF-8, so counting bytes instead of characters would let it pass the
// minimum of four.
TEST(AccountChecks, SymbolsCountCharactersAndNamesAreFourToSixteenLatinLettersDigitsOrUnderscores) {
  EXPECT_TRUE(AccountChecks::hasMinSymbols("Жора"));  // 4 characters, 8 bytes
  EXPECT_FALSE(AccountChecks::hasMinSymbols("Жор"));
  // The good names sit on both limits: "ABCD" has 4 characters and "Farmer_Jo_16char" has 16.
  for (const char* good : {"Jo_3", "Farmer_Jo_16char", "ABCD"}) EXPECT_TRUE(AccountChecks::isValidNickname(good)) << good;
  // "Farmer_Jo_17chars" is one character too long. "Жора" has the right length and fails only for
  // its letters.
  for (const char* bad : {"Jo3", "Farmer_Jo_17chars", "Farmer Jo", "Farmer-Jo", "Жора", ""}) {
    EXPECT_FALSE(AccountChecks::isValidNickname(bad)) << bad;
  }
}

// The accented and Cyrillic letters take two bytes each in UTF-8, so a conversion byte by byte
// would miss them. The last letter, ѝ, lies outside the main а to я range and needs its own
// mapping.
TEST(AccountChecks, UpperCaseCoversTheFourLanguages) {
  EXPECT_EQ(AccountChecks::upperCase("Lost password"), "LOST PASSWORD");
  EXPECT_EQ(AccountChecks::upperCase("Mot de passe oublié"), "MOT DE PASSE OUBLIÉ");
  EXPECT_EQ(AccountChecks::upperCase("Passwort vergessen"), "PASSWORT VERGESSEN");
  EXPECT_EQ(AccountChecks::upperCase("Забравена парола ѝ"), "ЗАБРАВЕНА ПАРОЛА Ѝ");
}

// The characters '+', '@', '.' and '-' pass unescaped. Anything else outside ASCII is escaped byte
// by byte, so é becomes %C3%A9.
TEST(AccountChecks, TheApplePathEscapesTheAddressAsTheSignInSendsIt) {
  EXPECT_EQ(AccountChecks::escapeAppleEmail("a.b+c@x-y.org"), "a.b+c@x-y.org");
  EXPECT_EQ(AccountChecks::escapeAppleEmail("a b&c@é"), "a%20b%26c@%C3%A9");
}

// Formats in the machine's own time zone, matching how the end date is read, so the cases hold
// wherever the tests run.
std::string localText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

TEST(LoginRecord, VipIsTrueExactlyWhileItsLocalEndDateIsLater) {
  // One reading of the clock serves both the dates and nowMs, so time passing during the test
  // cannot tip a case.
  const std::time_t now = std::time(nullptr);
  const double nowMs = static_cast<double>(now) * 1000;
  // The date is found even inside other text. 30 February must be refused, not rolled over into
  // March, and a value that is no string counts as no VIP.
  const struct {
    nlohmann::json vip;
    bool expected;
  } cases[] = {{localText(now + 60), true},
               {"until " + localText(now + 60) + " (local)", true},
               {localText(now - 60), false},
               {nullptr, false},
               {"2026-02-30 10:00:00", false},
               {"soon", false},
               {42, false}};
  for (const auto& c : cases) {
    nlohmann::json account = {{"nickname", "Jo"}, {"password", "tok"}};
    // The null case leaves the key out altogether instead of storing a JSON null.
    if (!c.vip.is_null()) account["vip_expiration"] = c.vip;
    nlohmann::json record = nlohmann::json::object();
    // Starting at -1 proves that an account without coins sets the count to 0 and does not merely
    // leave it alone.
    int coins = -1;
    LoginRecord::fillFromLogin(record, coins, account, nowMs);
    EXPECT_EQ(record["vip"], c.expected) << c.vip;
    EXPECT_EQ(coins, 0);
  }
}

// An account is remembered when its external id is "0" or 0 and its nickname is not a guest's. The
// guest check is case-sensitive: "Guest_12" is refused, "guest_12" is not. An empty or missing id
// is refused too, although "0" is itself stored as "" in the record.
TEST(LoginRecord, OutsideIdsAndGuestsAreNeverRemembered) {
  const struct {
    nlohmann::json account;
    nlohmann::json externalId;  // null: absent from the record
    bool remembered;
  } cases[] = {
      {{{"nickname", "Jo"}, {"external_id", "0"}}, "", true},
      {{{"nickname", "Jo"}, {"external_id", 0}}, "", true},
      {{{"nickname", "Jo"}, {"external_id", ""}}, "", false},
      {{{"nickname", "Jo"}, {"external_id", "g-4711"}}, "g-4711", false},
      {{{"nickname", "Jo"}, {"external_id", 77}}, 77, false},
      {{{"nickname", "Jo"}}, nullptr, false},
      {{{"nickname", "Guest_12"}, {"external_id", "0"}}, "", false},
      {{{"nickname", "guest_12"}, {"external_id", "0"}}, "", true},
  };
  for (const auto& c : cases) {
    // The stale id shows that a login without one removes what an earlier login left.
    nlohmann::json record = {{"external_id", "stale"}};
    int coins = 0;
    LoginRecord::fillFromLogin(record, coins, c.account, 0);
    if (c.externalId.is_null()) {
      EXPECT_FALSE(record.contains("external_id")) << c.account;
    } else {
      EXPECT_EQ(record["external_id"], c.externalId) << c.account;
    }
    EXPECT_EQ(LoginRecord::remembered(c.account), c.remembered) << c.account;
  }
}

// The picture changes its key from avatar_thumb to avatar, and the coins arrive as the text "25"
// but leave as the number 25, through the separate argument and not the record.
TEST(LoginRecord, ALoginFillsTheProfileFields) {
  const nlohmann::json account = {{"nickname", "Jo"},     {"password", "tok"},        {"id", 4},
                                   {"avatar_thumb", "a1"}, {"first_name", "Jo"},       {"last_name", "Berg"},
                                   {"age", ""},           {"gender", "f"},            {"elo_points", 1510},
                                   {"coins", "25"},       {"session", "ticket"},      {"external_id", "0"}};
  nlohmann::json record = nlohmann::json::object();
  int coins = 0;
  LoginRecord::fillFromLogin(record, coins, account, 0);
  EXPECT_EQ(record["avatar"], "a1");
  EXPECT_EQ(record["elo_points"], 1510);
  EXPECT_EQ(record["gender"], "f");
  EXPECT_EQ(record["session"], "ticket");
  EXPECT_EQ(record["id"], 4);
  EXPECT_EQ(coins, 25);
}

}  // namespace
}  // namespace tessaland
