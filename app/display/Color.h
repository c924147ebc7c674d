/*
 * A small value type for colours, usable in constant expressions; a default-made one is opaque
 * black.
 */
#pragma once

#include <cstdint>

namespace tessaland {

// Straight (not premultiplied) 8-bit RGBA.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  // 0xRRGGBB, opaque.
  static constexpr Color rgb(std::uint32_t hex) {
    // Each cast keeps the low eight bits: 0x123456 gives 0x12, 0x34 and 0x56.
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex), 255};
  }
  constexpr Color withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tessaland
