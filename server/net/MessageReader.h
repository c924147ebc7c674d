#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tessaland::server {

// One message of the socket: {"name": text, "message": object}. A missing
// or null message reads as an empty object, as the app reads it.
struct Envelope {
  std::string name;
  nlohmann::json message;
};

// The deepest nesting of brackets a message may have; the app's deepest
// (a board in "restore_game") is far below it.
inline constexpr int MAX_MESSAGE_DEPTH = 16;

// Reads one frame's text. Nothing for text that is not such a message:
// not UTF-8 JSON, nested deeper than MAX_MESSAGE_DEPTH, not an object, no
// text name, or a message that is not an object. Never throws.
std::optional<Envelope> readMessage(std::string_view text);

} // namespace tessaland::server
