#pragma once
// Standard Base64 (the "+/" alphabet, "=" padding, no line breaks), as the
// bug report carries its screenshot.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessaland {

std::string base64Encode(std::span<const std::uint8_t> bytes);

inline std::string base64Encode(std::string_view bytes) {
  return base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace tessaland
