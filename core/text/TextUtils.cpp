/*
 * Parses encoded key=value text into a map and fills marked placeholders from such a map.
 * splitEncodedText cuts at the separators first and decodes each piece afterwards, since an
 * escaped separator must not split anything. Decoding rebuilds raw bytes and then checks the whole
 * result as UTF-8; a key or value that fails is used as written. Nothing is kept between calls.
 */
#include "core/text/TextUtils.h"

#include <algorithm>
#include <cstddef>

namespace tessaland {

namespace {

// Gives -1 for a non-hex character, which decodeComponent takes as a malformed escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(const std::string& bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // The range allowed for the second byte, narrowed below for four leads: E0 needs A0 or more
    // and F0 needs 90 or more to rule out overlong forms, ED stops at 9F before the surrogates,
    // and F4 stops at 8F, the end of Unicode. Leads C0 and C1 could only begin overlong forms, so
    // they fail outright.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (n - i < length) return false;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if (next < 0x80 || next > 0xBF) return false;
    }
    i += length;
  }
  return true;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
  // For text of blanks alone, first is the end and last the beginning, so the comparison below
  // yields an empty string instead of an inverted range.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  return first < last ? std::string(first, last) : std::string();
}

std::string without(std::string text, const std::string& chars) {
  text.erase(std::remove_if(text.begin(), text.end(),
                            [&](char c) { return chars.find(c) != std::string::npos; }),
             text.end());
  return text;
}

// Characters, not bytes, so a one-letter Cyrillic key is as short as a Latin one.
std::size_t characterCount(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per character in valid
  // text.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string decodedOrRaw(const std::string& text) {
  return TextUtils::decodeComponent(text).value_or(text);
}

}  // namespace

std::optional<std::string> TextUtils::decodeComponent(const std::string& text) {
  if (text.find('%') == std::string::npos) {
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must exist: "%4" has size 2, so at i = 0 the test 2 >= 2 fails it, while "%41"
    // passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  // Checked only once all bytes are in place, since one escape may hold just part of a character:
  // "%C3%A9" becomes the bytes 195 and 169, valid only together.
  if (!isValidUtf8(out)) return std::nullopt;
  return out;
}

TextUtils::TextMap TextUtils::splitEncodedText(const std::string& text) {
  TextMap map;
  splitEncodedText(text, map);
  return map;
}

TextUtils::TextMap& TextUtils::splitEncodedText(const std::string& text, TextMap& into) {
  const std::string separator = PARAM_SEPARATOR;
  const std::string equals = VALUE_SEPARATOR;
  std::size_t begin = 0;
  // The last item sets begin to size + 1, which ends the loop. Empty text or a trailing "&" gives
  // one empty item, skipped for lack of "=".
  while (begin <= text.size()) {
    std::size_t end = text.find(separator, begin);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(begin, end - begin);
    begin = end + separator.size();

    const std::size_t at = item.find(equals);
    if (at == std::string::npos) continue;
    const std::string rawKey = item.substr(0, at);
    const std::string rawValue = item.substr(at + equals.size());
    // Measured before decoding, so "A=x" is skipped while "%41=x" is stored under "A".
    if (characterCount(rawKey) < 2 || rawValue.empty()) continue;

    // Decoding comes first, so escaped blanks at the ends are trimmed too. The value below works
    // the other way round: raw carriage returns go before decoding, and an escaped one stays.
    const std::string key = without(trimmed(decodedOrRaw(rawKey)), "\r\n");
    const std::string value = decodedOrRaw(without(rawValue, "\r"));
    into.put(key, value);
  }
  return into;
}

std::optional<std::string> TextUtils::replaceMap(const std::optional<std::string>& text,
                                                 const TextMap* replacements,
                                                 const std::optional<std::string>& open,
                                                 const std::optional<std::string>& close) {
  if (!text || replacements == nullptr || replacements->isEmpty()) return text;
  const bool marksGiven = open && close;
  const std::string openMark = marksGiven ? *open : std::string(REPLACE_BEGIN);
  const std::string closeMark = marksGiven ? *close : std::string(REPLACE_END);
  // Empty marks would match everywhere and never move the scan forward.
  if (openMark.empty() || closeMark.empty()) return text;

  std::string out = *text;
  std::size_t scan = 0;
  for (;;) {
    const std::size_t start = out.find(openMark, scan);
    if (start == std::string::npos) break;
    const std::size_t nameBegin = start + openMark.size();
    const std::size_t stop = out.find(closeMark, nameBegin);
    if (stop == std::string::npos) break;
    const auto value = replacements->get(out.substr(nameBegin, stop - nameBegin));
    if (!value) {
      // Moves one byte on, not past the closing mark, so a known name inside an unknown one is
      // still found: in "[a [name]]" the first try looks up "a [name", the second "name".
      scan = start + 1;
      continue;
    }
    out.replace(start, stop + closeMark.size() - start, *value);
    // With name mapped to "Bob", "Hi [name]!" has start 3 and stop 8; six bytes are replaced and
    // scanning resumes at 6, on the "!".
    scan = start + value->size();
  }
  return out;
}

}  // namespace tessaland
