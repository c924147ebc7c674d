#pragma once
// The turn in play as the table knows it from the game's commands: the
// board with the pieces on it, the seats in their order with the pieces
// each has left, the turn's tile as drawn and the count of the bag. Online
// no game server is at hand, and this is what a move is worked out from.

#include "core/session/TurnPosition.h"

namespace tessaland {

class GameTableView;

TurnPosition tablePosition(const GameTableView& table);

}  // namespace tessaland
