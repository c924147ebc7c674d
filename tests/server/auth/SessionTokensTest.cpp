/*
 * Checks that a session token gives back its account id, nickname and expiry only under the secret
 * that signed it and only before it expires. The time is passed to issue and verify, so the tests
 * cross the whole lifetime without waiting. A token is a base64url payload, a dot and a signature,
 * and the forgeries change or drop these parts.
 */
#include "server/auth/Crypto.h"
#include "server/auth/SessionTokens.h"

#include <gtest/gtest.h>

using namespace tessaland::server;

namespace {

const std::string SECRET(32, 'k');
constexpr int64_t NOW = 1'800'000'000'000;

} // namespace

TEST(SessionTokens, AValidTokenGivesBackItsClaimsUntilItExpires) {
  SessionTokens tokens(SECRET);
  std::string token = tokens.issue(42, "Anna_99", NOW);
  auto claims = tokens.verify(token, NOW + 1000);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->accountId, 42);
  EXPECT_EQ(claims->nickname, "Anna_99");
  EXPECT_EQ(claims->expiresAtMs, NOW + SessionTokens::LIFETIME_MS);
  EXPECT_TRUE(tokens.verify(token, NOW + SessionTokens::LIFETIME_MS - 1));
  // The expiry itself is already too late: the last valid moment is one millisecond earlier.
  EXPECT_FALSE(tokens.verify(token, NOW + SessionTokens::LIFETIME_MS));
}

TEST(SessionTokens, ForgedTokensAreRefused) {
  SessionTokens tokens(SECRET);
  std::string token = tokens.issue(42, "Anna", NOW);
  size_t dot = token.find('.');
  std::string signature = token.substr(dot + 1);

  // A payload naming another account or a later expiry, under the old signature.
  std::string otherId = crypto::base64UrlEncode("1\n43\n" + std::to_string(NOW + SessionTokens::LIFETIME_MS) + "\nAnna");
  // Just the expiry differs from the real payload, so the old signature has to give it away.
  std::string longer = crypto::base64UrlEncode("1\n42\n" + std::to_string(NOW + 100 * SessionTokens::LIFETIME_MS) + "\nAnna");
  std::string flipped = token;
  flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
  const std::string cases[] = {
      otherId + "." + signature,
      longer + "." + signature,
      flipped,
      SessionTokens(std::string(32, 'x')).issue(42, "Anna", NOW), // another server's secret
      token.substr(0, dot),
      "",
      ".",
      "not a token",
  };
  for (const std::string &forged : cases) {
    EXPECT_FALSE(tokens.verify(forged, NOW)) << forged;
  }
}

TEST(SessionTokens, RefusesASecretOfTheWrongSize) {
  EXPECT_THROW(SessionTokens(std::string(16, 'k')), std::invalid_argument);
}
