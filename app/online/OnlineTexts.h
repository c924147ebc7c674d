/*
 * Holds lookup keys as compile-time C strings, shared by the sources that include them. A caller
 * hands a constant to Texts::get and shows what comes back, as TableRow does for its title, seat
 * lines and button. Because the wording is itself the key, rewording a constant here also changes
 * what is looked up.
 */
#pragma once
// The keys of the texts the online screens look up (their English wording).

namespace tessaland::OnlineTexts {

inline constexpr const char* WARNING = "Warning";
inline constexpr const char* LOBBY = "LOBBY";
inline constexpr const char* SHOW_ROOMS = "SHOW ROOMS";
inline constexpr const char* CREATE_ROOM = "CREATE ROOM";
inline constexpr const char* LOGOUT = "LOGOUT";
inline constexpr const char* CONNECTING = "Connecting..";
inline constexpr const char* OVERRIDEN = "You were logged in from another computer. Disconnecting";

inline constexpr const char* TABLES = "TABLES";
inline constexpr const char* NO_TABLES = "There are no free tables at the moment. Please wait..";
// TableRow appends this after the creator's name and " - ", so it is a word within a title and not
// a title of its own.
inline constexpr const char* GAME = "game";
// TableRow adds the seat number and a colon, giving for example "Player 2: WAITING" in English.
inline constexpr const char* PLAYER = "Player";
inline constexpr const char* WAITING = "WAITING";
inline constexpr const char* JOIN = "JOIN";
inline constexpr const char* REJOIN = "REJOIN";
inline constexpr const char* PASSWORD = "Password";
inline constexpr const char* ENTER_ROOM_PASSWORD = "Enter room password";
inline constexpr const char* ALREADY_JOINED = "You are already joined here";
inline constexpr const char* ROOM_FULL = "Room is full. Probably somebody joined just before you";
inline constexpr const char* WRONG_PASSWORD = "Wrong password";
inline constexpr const char* NO_SUCH_ROOM = "Room does not exist. Cant join";
inline constexpr const char* ROOM_PLAYING = "Room is now playing. Please pick another one";
inline constexpr const char* CREATOR_BLOCKED = "Cant join this room because the room creator has blocked you";
inline constexpr const char* NO_CREDITS = "Cant join this room because it has bet and you do not have credits";

inline constexpr const char* NEW_TABLE = "New table";
inline constexpr const char* SETTINGS = "Settings";
inline constexpr const char* PLAYERS = "Players";
// The three count keys carry no colon; TableRow adds ": " and the number after the looked-up text.
inline constexpr const char* NUM_TILES = "Num Tiles";
inline constexpr const char* NUM_FARMERS = "Num Farmers";
inline constexpr const char* NUM_TRACTORS = "Num Tractors";
inline constexpr const char* CREATE = "CREATE";
inline constexpr const char* SET_PASS = "Set pass";
inline constexpr const char* CREATE_FAILED = "Error creating the table. Please try again";

inline constexpr const char* WAITING_OTHERS = "WAITING OTHERS";
// [num] is a placeholder inside the key, so the brackets are part of what is looked up.
inline constexpr const char* WILL_START = "Game is created and will start when [num] players join";
inline constexpr const char* ADD_ROBOT = "Add Robot";

}  // namespace tessaland::OnlineTexts
