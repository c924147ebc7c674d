#pragma once
// Reading translation tables and filling placeholders. A table is a list of
// key=value items joined by "&"; keys and values may carry URL-component
// percent-escapes, so "&", "=" and "%" inside a text are written %26, %3D, %25.

#include <optional>
#include <string>

#include "core/util/HashMap.h"

namespace tessaland {

class TextUtils {
 public:
  using TextMap = HashMap<std::string, std::string>;

  static constexpr const char* PARAM_SEPARATOR = "&";
  static constexpr const char* VALUE_SEPARATOR = "=";
  static constexpr const char* REPLACE_BEGIN = "[";
  static constexpr const char* REPLACE_END = "]";

  TextUtils() = delete;

  // The items of text in a new map. An item counts only when its key part has
  // at least two characters and something follows the first "="; anything
  // else is skipped without a word. Keys are decoded, trimmed and freed of
  // line breaks; values lose carriage returns and are decoded but not trimmed
  // (a leading space stays). A text that fails to decode is kept raw. Later
  // duplicates win.
  static TextMap splitEncodedText(const std::string& text);
  // The same, adding to (and replacing in) into; returns into.
  static TextMap& splitEncodedText(const std::string& text, TextMap& into);

  // text with every "[name]" whose name is in replacements swapped for its
  // value; unknown names stay as written and scanning resumes right after an
  // inserted value, so a value is never filled again. When either mark is
  // missing both are "[" and "]". Text comes back unchanged when it or the
  // map is absent or the map is empty, and also when a mark is empty.
  static std::optional<std::string> replaceMap(const std::optional<std::string>& text,
                                               const TextMap* replacements,
                                               const std::optional<std::string>& open = {},
                                               const std::optional<std::string>& close = {});

  // URL-component decoding: "%XX" becomes the byte 0xXX, everything else is
  // copied ("+" stays "+"). None when an escape is malformed or the bytes do
  // not form valid UTF-8.
  static std::optional<std::string> decodeComponent(const std::string& text);
};

}  // namespace tessaland
