#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small wrappers over libsodium for the service's secrets.
namespace tessaland::server::crypto {

// Initialises libsodium once; throws when it cannot.
void init();

// A fresh random token of 32 bytes as Base64url without padding (43 chars).
std::string randomToken();

// Random bytes as lower-case hex (for names the server makes, e.g. files).
std::string randomHex(size_t bytes);

// SHA-256 of the text; tokens are stored only as this digest.
std::string sha256(std::string_view text);

// Equal in time that does not depend on where the texts differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

std::string base64UrlEncode(std::string_view bytes);
std::optional<std::string> base64UrlDecode(std::string_view text);

// Standard Base64 (with padding). Decoding skips line breaks, and reads a
// space as "+", which a form field carries when its "+" was left unescaped.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace tessaland::server::crypto
