#pragma once
// The pictures of the account screens (login, registration, lost password):
// the round wooden badges in front of their fields and the cart wheel that
// turns while the player is being logged in.

#include "art/Canvas.h"

namespace tessaland::art {

enum class FieldIcon { User, Key, Mail };

inline constexpr int FIELD_ICON_SIZE = 72;
inline constexpr int CART_WHEEL_SIZE = 128;

Canvas paintFieldIcon(int size, FieldIcon icon);
// Symmetric under an eighth of a turn, so it can spin by any angle.
Canvas paintCartWheel(int size);

}  // namespace tessaland::art
