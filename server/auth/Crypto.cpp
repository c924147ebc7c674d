/*
 * Wraps libsodium's random, hash, compare and Base64 calls in standard strings. The public Base64
 * functions choose a variant and share one encoder and one decoder, which report bad text as an
 * empty optional. The library should be initialised through init before the rest is used.
 */
#include "server/auth/Crypto.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace tessaland::server::crypto {

void init() {
  // sodium_init returns 1 when it has already run, so repeated calls pass and only a negative
  // result is a failure.
  if (sodium_init() < 0) {
    throw std::runtime_error("libsodium could not be initialised");
  }
}

std::string randomToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  std::string token = base64UrlEncode(std::string_view(reinterpret_cast<const char *>(bytes), sizeof bytes));
  sodium_memzero(bytes, sizeof bytes);
  return token;
}

std::string randomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // sodium_bin2hex writes two digits a byte and a NUL: 16 bytes need 33 characters, and 32 are
  // left after pop_back.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  return hex;
}

std::string sha256(std::string_view text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char *>(text.data()), text.size());
  return std::string(reinterpret_cast<const char *>(digest), sizeof digest);
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
  // sodium_memcmp takes one length for both sides. Texts of different length return early, so the
  // length itself is not hidden.
  if (a.size() != b.size()) {
    return false;
  }
  if (a.empty()) {
    return true;
  }
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

namespace {

std::string encode(std::string_view bytes, int variant) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                    variant);
  out.resize(out.size() - 1); // the terminating NUL
  return out;
}

std::optional<std::string> decode(std::string_view text, int variant, const char *ignore) {
  // Room for the decoded bytes, rounded up: 43 characters give 10 * 3 + 3 = 33, enough for a
  // 32-byte token.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  const char *end = nullptr;
  // With an end pointer given, libsodium reports success even if it stopped early, so the end must
  // also be compared with the end of the text.
  if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), out.size(), text.data(), text.size(), ignore,
                        &length, &end, variant) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

} // namespace

std::string base64UrlEncode(std::string_view bytes) {
  return encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::optional<std::string> base64UrlDecode(std::string_view text) {
  return decode(text, sodium_base64_VARIANT_URLSAFE_NO_PADDING, nullptr);
}

std::optional<std::string> base64Decode(std::string_view text) {
  std::string cleaned(text);
  std::replace(cleaned.begin(), cleaned.end(), ' ', '+');
  return decode(cleaned, sodium_base64_VARIANT_ORIGINAL, "\r\n");
}

} // namespace tessaland::server::crypto
