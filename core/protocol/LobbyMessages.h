#pragma once
// Names of the messages on the game server's socket outside a room's game
// commands, and of the envelope's fields. A room's game command travels as
// the message GAME whose `message` holds the command's `name` and `message`.

namespace tessaland::msg {

// The envelope of every message.
inline constexpr const char* NAME = "name";
inline constexpr const char* MESSAGE = "message";
inline constexpr const char* TO_ROOM_ID = "to_room_id";
inline constexpr const char* EXTRAS = "extras";

// Connection.
inline constexpr const char* PING = "ping";
inline constexpr const char* PONG = "pong";
// Events of the client's connection, never sent.
inline constexpr const char* CONNECT = "connect";
inline constexpr const char* CLOSE = "close";
inline constexpr const char* RECONNECT = "reconnect";

// Lobby session.
inline constexpr const char* NEW_PLAYER = "new player";
inline constexpr const char* RECONNECT_PLAYER = "reconnect player";
inline constexpr const char* GAME_STARTING = "game starting";
inline constexpr const char* OVERRIDEN = "overriden";
inline constexpr const char* OPERATORS_MESSAGE = "message";
inline constexpr const char* SEAT_OUT = "seat_out";
inline constexpr const char* DONT_FIND_ROOM = "dont find room";

// Tables.
inline constexpr const char* GET_TABLES = "get tables";
inline constexpr const char* TABLES = "tables";
inline constexpr const char* JOIN_TABLE = "join table";
inline constexpr const char* JOIN_TABLE_RESPONSE = "join table response";
inline constexpr const char* NEW_TABLE = "new table";
inline constexpr const char* NEW_TABLE_RESPONSE = "new table response";
inline constexpr const char* ADD_ROBOT = "add robot";

// Rooms.
inline constexpr const char* READY = "ready";
inline constexpr const char* LEAVE = "leave";
inline constexpr const char* GAME = "game";

}  // namespace tessaland::msg
