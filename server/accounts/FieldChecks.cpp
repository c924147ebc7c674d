/*
 * Tests registration text with functions that keep no state between calls. The e-mail and password
 * checks measure bytes and test the UTF-8 before they look at single characters, while the
 * nickname check admits only ASCII and so needs no decoding.
 */
#include "server/accounts/FieldChecks.h"

#include <regex>
#include <string>

namespace tessaland::server::fields {

bool isValidNickname(std::string_view name) {
  if (name.size() < 4 || name.size() > 16) {
    return false;
  }
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    char32_t code = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if ((byte & 0xe0) == 0xc0) {
      extra = 1;
      code = byte & 0x1f;
    } else if ((byte & 0xf0) == 0xe0) {
      extra = 2;
      code = byte & 0x0f;
    } else if ((byte & 0xf8) == 0xf0) {
      extra = 3;
      code = byte & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its bytes are read: with 2 bytes
    // left and extra 2, i + extra equals the size.
    if (i + extra >= text.size()) {
      return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3f);
    }
    // Indexed by the number of extra bytes. C0 80 decodes to 0 in two bytes, below 0x80, and is
    // refused as overlong.
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    if (code < SMALLEST[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
      ++count;
    }
  }
  return count;
}

bool isValidEmail(std::string_view email) {
  if (email.size() > MAX_EMAIL_BYTES || !isValidUtf8(email)) {
    return false;
  }
  for (char c : email) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters
    // without this cast.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f || std::string_view("<>()[],;:\"\\").find(c) != std::string_view::npos) {
      return false;
    }
  }
  static const std::regex APP_PATTERN("([a-z0-9._-]+?)@([a-z0-9.-]+)\\.([a-z]{2,4})");
  return std::regex_search(email.begin(), email.end(), APP_PATTERN);
}

bool isAcceptablePassword(std::string_view password) {
  // The count comes last because it is meaningful only for valid UTF-8: four two-byte letters
  // count as 4, not 8.
  return password.size() <= MAX_PASSWORD_BYTES && isValidUtf8(password) &&
         password.find('\0') == std::string_view::npos && characterCount(password) >= MIN_LENGTH;
}

} // namespace tessaland::server::fields
