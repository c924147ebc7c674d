/*
 * Two sets of plain integer constants, with no state and nothing to construct. Both use 0 for
 * success, and apart from that their numbers do not overlap: the first set ends at 29 and the
 * second starts at 40. A nonzero code therefore tells by itself which set it belongs to, and a new
 * one must keep that so.
 */
#pragma once
// The game server's answer codes. BaseErrorCodes are the lobby's and the
// tables' (there is no code 20); the placement codes answer
// "place_tile_request" in every game, local or online.

namespace tessaland {

// Being ints rather than an enum, these compare directly with a number read from a message, but
// the compiler will not notice a duplicate value or an unhandled code.
struct BaseErrorCodes {
  static constexpr int ERRCODE_NO_ERROR = 0;
  static constexpr int ERRCODE_USER_ALREADY_LOGGED_IN = 1;
  static constexpr int ERRCODE_USER_KICKED = 2;
  static constexpr int ERRCODE_RESTORE_FROM_BROKEN_GAME = 3;
  static constexpr int ERRCODE_CAN_NOT_UNJOIN = 4;
  static constexpr int ERRCODE_WRONG_USERNAME_PASSWORD = 5;
  static constexpr int ERRCODE_USER_ALREADY_JOINED = 6;
  static constexpr int ERRCODE_CAN_NOT_UNJOIN_WHILE_PLAYING = 7;
  static constexpr int ERRCODE_ROOM_FULL = 8;
  static constexpr int ERRCODE_WRONG_ROOM_PASSWORD = 9;
  static constexpr int ERRCODE_CAN_NOT_UNJOIN_NOT_JOINED = 10;
  static constexpr int ERRCODE_ROOM_DOES_NO_EXIST = 11;
  static constexpr int ERRCODE_ROOM_IS_PLAYING = 12;
  static constexpr int ERRCODE_NOT_LOGGED_IN = 13;
  static constexpr int ERRCODE_NO_GAME = 14;
  static constexpr int ERRCODE_GAME_ALREADY_STARTED = 15;
  static constexpr int ERRCODE_INVALID_COMMAND_PARAMETERS = 16;
  static constexpr int WATCH_FAIL_NO_ROOM = 17;
  static constexpr int WATCH_FAIL_ROOM_NOT_PLAYING = 18;
  static constexpr int ERRCODE_ALREADY_WATCHING_THIS_ROOM = 19;
  static constexpr int ERRCODE_TABLE_CREATION_LOCKED = 21;
  static constexpr int ERRCODE_CONNECT_SERVER_ERROR = 22;
  static constexpr int ERRCODE_UNIMPLEMENTED_COMMAND = 23;
  static constexpr int ERRCODE_ROOM_CREATOR_BLOCKED_YOU = 24;
  static constexpr int ERRCODE_MAX_USERS_EXCEEDED = 25;
  static constexpr int ERRCODE_NOT_ENOUGH_CREDITS = 26;
  static constexpr int ERRCODE_JOINED_TO_LOBBY_TABLE = 27;
  static constexpr int ERRCODE_ROOM_NOGUESTS = 28;
  static constexpr int ERRCODE_ROOM_NOWEAKS = 29;
};

// The numbers 30 to 39 are used by neither struct.
struct PlaceErrorCodes {
  static constexpr int ERRCODE_OK = 0;
  static constexpr int ERRCODE_NOT_YOUR_TURN = 40;
  static constexpr int ERRCODE_INVALID_PLACE = 41;
  static constexpr int ERRCODE_INVALID_MEEPLE_PLACE = 42;
};

}  // namespace tessaland
