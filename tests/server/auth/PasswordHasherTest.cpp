/*
 * Checks password hashing by its results: the text form and cost of a production hash, a fresh
 * salt for each hash, and the refusal of wrong passwords and of text that is no hash.
 */
#include "server/auth/PasswordHasher.h"

#include <gtest/gtest.h>

using namespace tessaland::server;

TEST(PasswordHasher, ProductionHashesAreArgon2idOfAtLeast19MiBAndTwoPasses) {
  PasswordHasher hasher(HashCost::production());
  std::string hash = hasher.hash("secret1");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  // m counts KiB, so 19456 is 19 * 1024, and the comma after t=2 keeps t=20 from matching.
  EXPECT_NE(hash.find("m=19456,t=2,"), std::string::npos) << hash;
  EXPECT_TRUE(hasher.verify(hash, "secret1"));
  EXPECT_FALSE(hasher.verify(hash, "secret2"));
}

TEST(PasswordHasher, EachHashIsSaltedAndVerifiesAtItsOwnCost) {
  PasswordHasher cheap(HashCost::cheapForTests());
  std::string first = cheap.hash("pässwörd");
  std::string second = cheap.hash("pässwörd");
  EXPECT_NE(first, second);
  // A hasher of another cost still reads both: the cost is in the hash.
  PasswordHasher production(HashCost::production());
  EXPECT_TRUE(production.verify(first, "pässwörd"));
  EXPECT_TRUE(production.verify(second, "pässwörd"));
  EXPECT_FALSE(production.verify(first, "passwort"));
  EXPECT_FALSE(production.verify("not a hash", "pässwörd"));
}
