#pragma once
// The little UTF-8 handling text layout and text fields need. Malformed bytes
// count as one character each, so any input can be walked and edited.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaland {

// The code points of `s`; a malformed byte gives U+FFFD.
std::vector<char32_t> utf8Decode(std::string_view s);
std::string utf8Encode(char32_t cp);
// Characters (code points) in `s`.
std::size_t utf8Length(std::string_view s);
// Byte offset of the character after / before the one at `at` (clamped to the text).
std::size_t utf8Next(std::string_view s, std::size_t at);
std::size_t utf8Prev(std::string_view s, std::size_t at);
// The first `count` characters of `s`.
std::string_view utf8Prefix(std::string_view s, std::size_t count);

}  // namespace tessaland
