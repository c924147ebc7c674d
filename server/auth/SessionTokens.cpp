/*
 * Issues and checks signed session tokens without keeping a record of them. The account, expiry
 * and name travel in the token itself, and a keyed MAC over these exact bytes shows that they were
 * made with this secret. Checking goes from the size limit to the signature, then to the fields
 * and the expiry, and a failure at any step gives an empty result without a reason.
 */
#include "server/auth/SessionTokens.h"

#include "server/auth/Crypto.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

namespace tessaland::server {

namespace {

constexpr std::string_view VERSION = "1";

// The whole text must be one number in range: "12x", an empty text and an overflowing value all
// give nothing.
std::optional<int64_t> readNumber(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

} // namespace

SessionTokens::SessionTokens(std::string secret) : secret_(std::move(secret)) {
  crypto::init();
  if (secret_.size() != crypto_auth_hmacsha256_KEYBYTES) {
    throw std::invalid_argument("the session secret must be 32 bytes");
  }
}

std::string SessionTokens::mac(std::string_view payload) const {
  unsigned char out[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(out, reinterpret_cast<const unsigned char *>(payload.data()), payload.size(),
                         reinterpret_cast<const unsigned char *>(secret_.data()));
  return std::string(reinterpret_cast<const char *>(out), sizeof out);
}

std::string SessionTokens::issue(int64_t accountId, std::string_view nickname, int64_t nowMs) const {
  // The nickname comes last because verify cuts at the first three newlines and takes the
  // remainder as the name.
  std::string payload = std::string(VERSION) + "\n" + std::to_string(accountId) + "\n" +
                        std::to_string(nowMs + LIFETIME_MS) + "\n" + std::string(nickname);
  return crypto::base64UrlEncode(payload) + "." + crypto::base64UrlEncode(mac(payload));
}

std::optional<SessionClaims> SessionTokens::verify(std::string_view token, int64_t nowMs) const {
  size_t dot = token.find('.');
  if (dot == std::string_view::npos || token.size() > 4096) {
    return std::nullopt;
  }
  auto payload = crypto::base64UrlDecode(token.substr(0, dot));
  auto signature = crypto::base64UrlDecode(token.substr(dot + 1));
  // The signature is checked before the payload is parsed, so the fields below are read only from
  // text signed with this secret.
  if (!payload || !signature || !crypto::constantTimeEquals(*signature, mac(*payload))) {
    return std::nullopt;
  }
  std::string_view rest = *payload;
  std::string_view parts[3];
  for (auto &part : parts) {
    size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      return std::nullopt;
    }
    part = rest.substr(0, end);
    rest.remove_prefix(end + 1);
  }
  auto id = readNumber(parts[1]);
  auto expires = readNumber(parts[2]);
  // The expiry instant itself is already too late: a token issued at 0 expires at 86400000, passes
  // at 86399999 and is refused at 86400000.
  if (parts[0] != VERSION || !id || !expires || nowMs >= *expires) {
    return std::nullopt;
  }
  return SessionClaims{*id, std::string(rest), *expires};
}

} // namespace tessaland::server
