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

// Fields of the lobby's messages; the table's settings travel under the
// names of the game's fields (fld::NUM_TILES, …).
namespace tessaland::lobbyfld {

// new player, reconnect player
inline constexpr const char* SESSION = "session";
inline constexpr const char* LANG = "lang";
inline constexpr const char* ELO = "elo";
inline constexpr const char* VERSION = "version";
inline constexpr const char* CREDITS = "credits";
// ready's extras
inline constexpr const char* PAWN = "pawn";

// join table, new table, their responses, add robot, game starting
inline constexpr const char* ROOM_ID = "roomID";
inline constexpr const char* ACTION = "action";
inline constexpr const char* ACTION_JOIN = "join";
inline constexpr const char* ACTION_UNJOIN = "unjoin";
inline constexpr const char* PASSWORD = "password";
inline constexpr const char* JOINED = "joined";
inline constexpr const char* JOINED_NONE = "none";
inline constexpr const char* NUM_PLAYERS = "numPlayers";
inline constexpr const char* NUM_ROBOTS = "numRobots";

// a table in tables
inline constexpr const char* CREATOR = "creatorUsername";
inline constexpr const char* PARTICIPANTS = "participantUsernames";
inline constexpr const char* MAX_PLAYERS = "maxPlayers";
inline constexpr const char* HAS_PASSWORD = "hasPassword";
inline constexpr const char* DATE_CREATED = "dateCreated";

}  // namespace tessaland::lobbyfld
