#pragma once
// Names of the in-room commands that only the online game server sends or
// takes, and of their fields.

namespace tessaland::onlinecmd {

// Server to client.
inline constexpr const char* USER_LEFT = "user_left";
inline constexpr const char* USER_JOINED = "user_joined";
inline constexpr const char* CHAT_ROOM_MSG = "chat room msg";
// Client to server.
inline constexpr const char* ROOM_MESSAGE = "room_message";

inline constexpr const char* REASON = "reason";
inline constexpr const char* SOCKET_END = "socket end";
inline constexpr const char* SENDER = "sender";
inline constexpr const char* MESSAGE = "message";
inline constexpr const char* SECOND_TRY_YES = "yes";

}  // namespace tessaland::onlinecmd
