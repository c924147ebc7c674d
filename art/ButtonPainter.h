#pragma once
// Buttons and toggles of the table and the menu screens. Button pictures
// carry no words: the screens write their labels over them in the current
// language.

#include "art/Canvas.h"
#include "art/Draw.h"

namespace tessaland::art {

enum class Glyph { Check, Cross, Door, Gear, Sack, Chat, Bug, ArrowLeft, Corners, Bulb };
enum class ButtonState { Up, Over, Down };

// Where a screen puts words or a picture on one of the pictures.
struct Slot {
  const char* name;
  int x, y, w, h;
};

// A round button with a glyph, `size` pixels square.
Canvas paintRoundButton(int size, const Colour& face, Glyph glyph, ButtonState state);
// A wooden plank for wide menu buttons.
Canvas paintPlankButton(int width, int height, ButtonState state);
// A ribbon for the language buttons.
Canvas paintRibbonButton(int width, int height, ButtonState state);
Canvas paintCheckbox(int size, bool checked);

// The robot level control with one of its three segments lit (0 easy,
// 1 medium, 2 hard); the screens write the level names into the segments.
inline constexpr int LEVEL_W = 396, LEVEL_H = 84;
inline constexpr Slot LEVEL_SLOTS[3] = {{"easy", 12, 12, 120, 60}, {"medium", 138, 12, 120, 60}, {"hard", 264, 12, 120, 60}};
Canvas paintLevelControl(int chosen);

// The patch on the bag button where the count of tiles left is written:
// inside its outline and clear of its rounded corners.
inline constexpr Slot BAG_LABEL_SLOT{"label", 96, 116, 64, 45};

}  // namespace tessaland::art
