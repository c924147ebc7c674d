/*
 * Converts between UTF-8 bytes and code points and moves through a text one character at a time.
 * Decoding, counting and stepping all rest on sequenceLength, so they agree on where a character
 * ends, and a malformed byte is a single step in each of them.
 */
#include "app/display/Utf8.h"

namespace tessaland {

namespace {

// Length of the well-formed sequence starting at s[at], or 0 when malformed.
std::size_t sequenceLength(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  std::size_t n = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) n = 2;
  else if ((b & 0xF0) == 0xE0) n = 3;
  else if ((b & 0xF8) == 0xF0) n = 4;
  else return 0;
  // A sequence cut short by the end of the text counts as malformed, which also keeps the loop
  // below inside the view.
  if (at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

std::vector<char32_t> utf8Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = sequenceLength(s, i);
    const auto b = static_cast<unsigned char>(s[i]);
    if (n == 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead byte gives 7, 5, 4 or 3 payload bits and each continuation byte adds six: C3 A9
    // starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string utf8Encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // 0x20AC, for example, comes out as E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i = utf8Next(s, i)) ++n;
  return n;
}

std::size_t utf8Next(std::string_view s, std::size_t at) {
  if (at >= s.size()) return s.size();
  const std::size_t n = sequenceLength(s, at);
  return at + (n == 0 ? 1 : n);
}

std::size_t utf8Prev(std::string_view s, std::size_t at) {
  if (at == 0) return 0;
  if (at > s.size()) at = s.size();
  // Step back over continuation bytes, then check the lead byte covers `at`.
  std::size_t i = at - 1;
  std::size_t steps = 0;
  // Three steps are enough, as the longest sequence has four bytes.
  while (i > 0 && steps < 3 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
    --i;
    ++steps;
  }
  // When the sequence found ends short of `at`, the byte before `at` is a stray one and stands
  // alone: for "a" followed by 0x80, stepping back from 2 tries 0, sees it end at 1, and returns
  // 1.
  if (utf8Next(s, i) == at) return i;
  return at - 1;
}

std::string_view utf8Prefix(std::string_view s, std::size_t count) {
  std::size_t at = 0;
  // A count beyond the end stops at s.size(), which gives the whole text.
  for (std::size_t n = 0; n < count && at < s.size(); ++n) at = utf8Next(s, at);
  return s.substr(0, at);
}

}  // namespace tessaland
