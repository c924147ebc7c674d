/*
 * Reads reply text as a number, a list of fields or a JSON object, with no state kept between
 * calls, and reports unusable input through the return value.
 */
#include "app/net/ReplyForms.h"

#include <charconv>

namespace tessaland {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

int ReplyForms::numberCode(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a minus but no plus, so one plus before a digit is dropped: "+7" gives 7,
  // while "+-7" keeps its plus and gives 0.
  if (text.size() > 1 && text.front() == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  if (text.empty()) return 0;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing "9x" succeeds with 9 but stops at the x, so the end must be checked too.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::vector<std::string> ReplyForms::commaFields(std::string_view text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    if (comma == std::string_view::npos) {
      out.emplace_back(text.substr(from));
      return out;
    }
    out.emplace_back(text.substr(from, comma - from));
    // "a,,b" gives "a", "" and "b"; a trailing comma leaves a last empty field.
    from = comma + 1;
  }
}

std::optional<nlohmann::json> ReplyForms::jsonObject(std::string_view text) {
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace tessaland
