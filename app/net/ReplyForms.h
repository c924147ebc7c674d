#pragma once
// The four forms in which the web service's replies are read. Every reply is
// text; these say what the text means, and never throw on what a service
// (or something in its place) sends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tessaland {

struct ReplyForms {
  ReplyForms() = delete;

  // The text as a whole integer, white space around it ignored (" 9 " is 9).
  // Anything else (a word, "9x", an empty text, a number out of range) is 0.
  static int numberCode(std::string_view text);
  // The text compared as a whole: "failed\n" is not "failed".
  static bool isKeyword(std::string_view text, std::string_view keyword) { return text == keyword; }
  // Split at every ","; an empty text is one empty field.
  static std::vector<std::string> commaFields(std::string_view text);
  // The JSON object the text holds; none for any other JSON and for text
  // that does not parse.
  static std::optional<nlohmann::json> jsonObject(std::string_view text);
};

}  // namespace tessaland
