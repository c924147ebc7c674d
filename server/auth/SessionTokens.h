#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaland::server {

// What a valid session token says about its holder.
struct SessionClaims {
  int64_t accountId = 0;
  std::string nickname;
  int64_t expiresAtMs = 0;
};

// Session tokens for the game server: the login hands one out, the game
// server checks it on "new player" and "reconnect player". The token is
// Base64url(payload) "." Base64url(HMAC-SHA256(secret, payload)), the payload
// being "1\n" id "\n" expiry "\n" nickname.
class SessionTokens {
public:
  static constexpr int64_t LIFETIME_MS = int64_t{24} * 3600 * 1000;

  // The secret must be 32 bytes (see SecretFile).
  explicit SessionTokens(std::string secret);

  std::string issue(int64_t accountId, std::string_view nickname, int64_t nowMs) const;
  // The claims of a token signed with this secret and not expired at nowMs.
  std::optional<SessionClaims> verify(std::string_view token, int64_t nowMs) const;

private:
  std::string mac(std::string_view payload) const;

  std::string secret_;
};

} // namespace tessaland::server
