#pragma once
// Paper, boards and panels: the dialogs' paper and its rule, the followers
// list board, the turn bar, the chat balloon, a player's panel, and the
// frames and fields of the menu screens.

#include <cstdint>

#include "art/ButtonPainter.h"
#include "art/Canvas.h"

namespace tessaland::art {

Canvas paintPaper(int width, int height, std::uint32_t seed);
Canvas paintPaperLine(int width, int height);
Canvas paintListBoard(int width, int height);
Canvas paintTurnBar(int width, int height);

inline constexpr Slot CHAT_TEXT_SLOT{"text", 60, 205, 390, 208};
Canvas paintChatBalloon(int width, int height);

// A player's panel: colour band with the name, picture holder, points and
// the two piece counters, and the track of the turn bar.
inline constexpr int PLAYER_PANEL_W = 512, PLAYER_PANEL_H = 300;
inline constexpr Slot PLAYER_PANEL_SLOTS[6] = {
    {"name", 24, 10, 464, 46},     {"picture", 22, 66, 170, 183},  {"points", 262, 70, 226, 58},
    {"farmers", 262, 146, 90, 56}, {"tractors", 412, 146, 80, 56}, {"turn", 14, 272, 477, 24}};
Canvas paintPlayerPanel(const Colour& colour);

// A seat of the set-up screen: a farmer of the seat's colour in a frame,
// with a plate for the name field.
inline constexpr int SEAT_AVATAR_W = 220, SEAT_AVATAR_H = 264;
inline constexpr Slot SEAT_NAME_SLOT{"name", 22, 208, 176, 42};
Canvas paintSeatAvatar(const Colour& colour);

Canvas paintInputField(int width, int height);
Canvas paintMenuPanel(int width, int height);
Canvas paintPadlock(int size);
Canvas paintOfflineMark(int size);

}  // namespace tessaland::art
