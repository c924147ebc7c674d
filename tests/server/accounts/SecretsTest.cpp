/*
 * Takes an account through registration, a failed and two good logins, and a password reset, then
 * searches the log and the raw database files for each secret used on the way.
 */
#include "tests/server/accounts/WebRig.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

// The log, the mail and the database never hold a password or token in the
// clear.
TEST(Secrets, NoPasswordOrTokenIsLoggedOrStoredInTheClear) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "PassWord1", "anna@example.com").body, "9");
  EXPECT_EQ(rig.login("Anna", "WrongPass2").body, "1");
  auto reply = nlohmann::json::parse(rig.login("Anna", "PassWord1").body);
  std::string remember = reply["password"];
  std::string session = reply["session"];
  // The password field of a login reply is accepted in place of the password. The reply to this
  // second login is kept so that its value is searched for as well.
  reply = nlohmann::json::parse(rig.login("Anna", remember).body);
  ASSERT_EQ(rig.forgot("anna@example.com").body, "9");
  std::string reset = rig.lastResetToken();
  ASSERT_EQ(rig.post("/Auth/reset", "token=" + reset + "&password=NewPass3&password2=NewPass3").status, 200);

  std::ifstream db(rig.folder.path() / "tessaland.db", std::ios::binary);
  std::string file(std::istreambuf_iterator<char>(db), {});
  // SQLite may hold recent writes in the -wal file, so the main file alone could miss a secret.
  std::ifstream wal(rig.folder.path() / "tessaland.db-wal", std::ios::binary);
  file.append(std::istreambuf_iterator<char>(wal), {});
  std::string log = rig.logText.str();
  EXPECT_NE(log.find("login"), std::string::npos);
  for (const std::string &secret : {std::string("PassWord1"), std::string("WrongPass2"), std::string("NewPass3"),
                                    remember, reply["password"].get<std::string>(), session, reset}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
  }
  // A question mark would mean a query string was logged, and those carry passwords here.
  EXPECT_EQ(log.find('?'), std::string::npos);
  // One line per event: registration, refusal, two logins, lost password, reset.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
}
