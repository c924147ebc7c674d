/*
 * Decodes the text before the token's first dot and cuts it at its first three newlines; what
 * follows them is the nickname. A missing dot, undecodable text, too few lines, an id that is not
 * a positive int or an empty nickname gives nullopt, so a caller gets both claims or neither.
 */
#include "tools/load/SessionToken.h"

#include <charconv>

namespace tessaland::load {

namespace {

int base64UrlValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Unpadded Base64url; nothing for a character outside its alphabet or a
// length no encoding has.
std::optional<std::string> decode(std::string_view text) {
  // A lone last character carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = base64UrlValue(c);
    if (v < 0) return std::nullopt;
    // For "TQ" the values 19 and 16 make 12 bits: the top 8 go out as 0x4d and the 4 left over are
    // dropped.
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xff));
    }
  }
  return out;
}

}  // namespace

std::optional<TokenClaims> readTokenClaims(std::string_view token) {
  const std::size_t dot = token.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto payload = decode(token.substr(0, dot));
  if (!payload) return std::nullopt;
  std::string_view rest = *payload;
  std::string_view parts[3];
  for (auto& part : parts) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    part = rest.substr(0, end);
    rest.remove_prefix(end + 1);
  }
  TokenClaims claims;
  // from_chars stops at the first character that is no digit, so its end is compared with the
  // field's: "12x" reads as 12 but is refused.
  const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), claims.id);
  if (parts[0] != "1" || error != std::errc() || end != parts[1].data() + parts[1].size() || claims.id <= 0 ||
      rest.empty()) {
    return std::nullopt;
  }
  claims.nickname = std::string(rest);
  return claims;
}

}  // namespace tessaland::load
