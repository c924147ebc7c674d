#pragma once
// What a load client reads from its session token: the account id and the
// nickname that the login message also carries. The token is the server's
// Base64url(payload) "." signature, the payload being "1\n" id "\n" expiry
// "\n" nickname; the signature is the server's to check.

#include <optional>
#include <string>
#include <string_view>

namespace tessaland::load {

struct TokenClaims {
  int id = 0;
  std::string nickname;
};

std::optional<TokenClaims> readTokenClaims(std::string_view token);

}  // namespace tessaland::load
