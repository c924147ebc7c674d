/*
 * Holds the shared colours as compile-time constants, so changing one changes the pictures of
 * every painter that uses it. Painters also derive further tones from them with `shade`, `mix` and
 * `withAlpha`, and these follow the change too.
 */
#pragma once
// The one palette of the game's pictures: a warm late-summer farm under a
// light from the upper left.

#include <array>
#include <string_view>

#include "art/Draw.h"

namespace tessaland::art::palette {

inline constexpr Colour MEADOW = Colour::hex(0x8DB04C);
inline constexpr Colour MEADOW_LIGHT = Colour::hex(0xADC766);
inline constexpr Colour MEADOW_DARK = Colour::hex(0x62893A);
// The ground picture takes this as its base and derives its blades and clover from it, so they
// shift together.
inline constexpr Colour GROUND = Colour::hex(0x5C7B36);

inline constexpr Colour FIELD = Colour::hex(0xE7BC4E);
inline constexpr Colour FIELD_LIGHT = Colour::hex(0xF4D77E);
inline constexpr Colour FIELD_DARK = Colour::hex(0xC39132);

inline constexpr Colour HEDGE = Colour::hex(0x3F6B2A);
inline constexpr Colour HEDGE_DARK = Colour::hex(0x2A4C1C);
inline constexpr Colour HEDGE_LIGHT = Colour::hex(0x66953D);

inline constexpr Colour ROAD = Colour::hex(0xE0C48E);
inline constexpr Colour ROAD_EDGE = Colour::hex(0x94703F);
inline constexpr Colour ROAD_RUT = Colour::hex(0xC4A068);

inline constexpr Colour STONE = Colour::hex(0xC2B9A6);
inline constexpr Colour STONE_DARK = Colour::hex(0x8E8574);
inline constexpr Colour ROOF = Colour::hex(0xC45A3A);
inline constexpr Colour ROOF_DARK = Colour::hex(0x933C26);
inline constexpr Colour SLATE = Colour::hex(0x6D7585);
inline constexpr Colour PLASTER = Colour::hex(0xF2E5C8);
inline constexpr Colour TIMBER = Colour::hex(0x7A5230);
inline constexpr Colour WATER = Colour::hex(0x5E9FC4);
inline constexpr Colour WOOD = Colour::hex(0xA9733F);
inline constexpr Colour WOOD_DARK = Colour::hex(0x74461F);
inline constexpr Colour WOOD_LIGHT = Colour::hex(0xCF9A5E);
// The paper's brightest spot in `paintPaper` is given as plain numbers and does not follow a
// change here; the tones further out do.
inline constexpr Colour PAPER = Colour::hex(0xF3E6C4);
inline constexpr Colour PAPER_DARK = Colour::hex(0xD9C08E);
inline constexpr Colour INK = Colour::hex(0x4A3420);
inline constexpr Colour SKIN = Colour::hex(0xF1C49B);
inline constexpr Colour STRAW = Colour::hex(0xEBCB6E);
inline constexpr Colour CREAM = Colour::hex(0xFFF6DF);
inline constexpr Colour OK_GREEN = Colour::hex(0x5FA83A);
inline constexpr Colour CANCEL_RED = Colour::hex(0xC8483A);

// `name` does not own its text. The table below uses string literals, which live as long as the
// program; a view of a temporary string would dangle.
struct PlayerColour {
  std::string_view name;
  Colour colour;
};

// The five player colours, in the order the pictures are made.
inline constexpr std::array<PlayerColour, 5> PLAYER_COLOURS = {{
    {"red", Colour::hex(0xD2402F)},
    {"blue", Colour::hex(0x3A6FD0)},
    {"green", Colour::hex(0x3E9E3A)},
    {"yellow", Colour::hex(0xF2C526)},
    {"purple", Colour::hex(0x8D4AB8)},
}};

}  // namespace tessaland::art::palette
