/*
 * Turns the text of one frame into an Envelope, or nothing. shallow() bounds the nesting before
 * the parser runs, and readMessage() then checks the shape.
 */
#include "server/net/MessageReader.h"

namespace tessaland::server {

namespace {

// Checked before parsing, so a hostile frame of brackets costs one pass and
// no recursion or allocation.
bool shallow(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    // Brackets inside strings do not nest, and an escaped quote does not end the string.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Sixteen open brackets pass, the seventeenth fails.
      if (++depth > MAX_MESSAGE_DEPTH) {
        return false;
      }
    } else if (c == '}' || c == ']') {
      // May fall below zero on stray closing brackets; the parser refuses such text.
      --depth;
    }
  }
  return true;
}

} // namespace

std::optional<Envelope> readMessage(std::string_view text) {
  if (!shallow(text)) {
    return std::nullopt;
  }
  // With exceptions off, bad text gives a discarded value.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return std::nullopt;
  }
  auto name = parsed.find("name");
  if (name == parsed.end() || !name->is_string()) {
    return std::nullopt;
  }
  Envelope envelope;
  envelope.name = name->get<std::string>();
  auto message = parsed.find("message");
  if (message == parsed.end() || message->is_null()) {
    envelope.message = nlohmann::json::object();
  } else if (message->is_object()) {
    envelope.message = std::move(*message);
  } else {
    return std::nullopt;
  }
  return envelope;
}

} // namespace tessaland::server
