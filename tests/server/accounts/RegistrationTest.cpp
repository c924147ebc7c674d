/*
 * Registers accounts through the web service and checks the one-digit code in the body, since the
 * status is 200 for refusals as well. One test goes through the refusals one by one, the other
 * lets eight threads race for a single name.
 */
#include "tests/server/accounts/WebRig.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Registration, RefusalsAndSuccessCarryTheAppsCodes) {
  WebRig rig;
  ASSERT_EQ(rig.registerAccount("Anna", "secret1", "anna@example.com").body, "9");
  struct Case {
    std::string name, password, password2, email, code;
  };
  // Here 1 means the passwords differ, 2 a name or password that is not acceptable, 3 an address
  // that is malformed or taken, 4 a name that is taken in whatever case, and 9 success. Anna,
  // registered above, provides the taken name and address.
  const Case cases[] = {
      {"Bert", "secret1", "secret2", "bert@example.com", "1"},
      {"Bert", "abc", "abc", "bert@example.com", "2"},
      {"Ber", "secret1", "secret1", "bert@example.com", "2"},
      {"Bert", "secret1", "secret1", "Anna@example.com", "3"},
      {"Anna", "secret1", "secret1", "bert@example.com", "4"},
      {"aNNA", "secret1", "secret1", "bert@example.com", "4"},
      {"Bert Two", "secret1", "secret1", "bert@example.com", "2"},
      {"Bertrand_the_17th", "secret1", "secret1", "bert@example.com", "2"},
      {"Bert", "secret1", "secret1", "bert@Example", "3"},
      {"Bert", "secret1", "secret1", "Bert <bert@example.com>", "3"},
      {"Bert", std::string(300, 'p'), std::string(300, 'p'), "bert@example.com", "2"},
      {"Bert_1", "secret1", "secret1", "bert@example.com", "9"},
      {"Cleo", "sécret", "sécret", "cleo.x-y_z@mail.example.co", "9"},
  };
  for (const Case &c : cases) {
    auto reply = rig.get("/Auth/registermobile/aff/android_tessaland",
                         {{"username", c.name}, {"password", c.password}, {"password2", c.password2},
                          {"email", c.email}},
                         "10.0.0." + std::to_string(&c - cases));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, c.code) << c.name << " " << c.email;
  }
  EXPECT_EQ(rig.login("bert_1", "secret1").status, 200);
  EXPECT_NE(rig.login("bert_1", "secret1").body, "1");
  EXPECT_NE(rig.login("Cleo", "sécret").body, "1");
}

TEST(Registration, OfManyAtOnceForOneNameExactlyOneIsMade) {
  WebRig rig;
  std::vector<std::string> replies(8);
  std::vector<std::thread> players;
  for (size_t i = 0; i < replies.size(); ++i) {
    // Each player has its own mail and address, so only the name can collide. i is copied because
    // the loop changes it, and each thread writes its own slot of a vector that no longer grows.
    players.emplace_back([&, i] {
      std::string name = i % 2 ? "Same_Name" : "same_name";
      std::string number = std::to_string(i);
      replies[i] = rig.registerAccount(name, "secret1", number + "p@example.com", "10.7.0." + number).body;
    });
  }
  for (auto &player : players) {
    player.join();
  }
  EXPECT_EQ(std::count(replies.begin(), replies.end(), "9"), 1);
  EXPECT_EQ(std::count(replies.begin(), replies.end(), "4"), 7);
}
