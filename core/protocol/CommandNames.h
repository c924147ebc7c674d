#pragma once
// Names of the in-room game commands and of their fields, and of the fields
// of the model's wire records. Every party (the model's records, the game
// session, the table's command handler, the headless driver, the online
// room) uses these constants, so a name is written once. Nothing here
// includes anything: the model sits above it.

namespace tessaland::cmd {

// Server to client.
inline constexpr const char* PLAYERS_INFO = "players_info";
inline constexpr const char* START = "start";
inline constexpr const char* CURRENT_PLAYER_TURN = "current_player_turn";
inline constexpr const char* PLACE_TILE_RESPONSE = "place_tile_response";
inline constexpr const char* PLACE_UPDATE = "place_update";
inline constexpr const char* PLAY_SCORE_ANIMATIONS = "play_score_animations";
inline constexpr const char* UPDATE_MEEPLES = "update_meeples";
inline constexpr const char* UPDATE_SCORES = "update_scores";
inline constexpr const char* GAME_OVER = "game_over";
inline constexpr const char* RESTORE_GAME = "restore_game";
inline constexpr const char* BAG_TILES_RESPONSE = "bag_tiles_response";
inline constexpr const char* GET_PLAY_AI = "get_play_ai";

// Client to server.
inline constexpr const char* PLACE_TILE_REQUEST = "place_tile_request";
inline constexpr const char* GET_BAG_TILES = "get_bag_tiles";
inline constexpr const char* PLACE_TILE_REQUEST_AI = "place_tile_request_ai";

// Only in the online game server's rooms: server to client ...
inline constexpr const char* USER_LEFT = "user_left";
inline constexpr const char* USER_JOINED = "user_joined";
inline constexpr const char* CHAT_ROOM_MSG = "chat room msg";
// ... and client to server.
inline constexpr const char* ROOM_MESSAGE = "room_message";

}  // namespace tessaland::cmd

namespace tessaland::fld {

inline constexpr const char* TIMEOUT = "timeout";
inline constexpr const char* TARGET_ROOM_ID = "targetRoomID";

// players_info and player records
inline constexpr const char* PLAYERS_INFO = "playersInfo";
inline constexpr const char* ID = "id";
inline constexpr const char* NICKNAME = "nickname";
inline constexpr const char* AVATAR = "avatar";
inline constexpr const char* GENDER = "gender";
inline constexpr const char* VIP = "vip";
inline constexpr const char* IS_VIP = "isVIP";
inline constexpr const char* EXTERNAL_ID = "externalID";
inline constexpr const char* CLIENT = "client";
inline constexpr const char* EXTRAS = "extras";
inline constexpr const char* RANK = "rank";
inline constexpr const char* CUSTOM_DATA = "customData";
inline constexpr const char* COLOR = "color";
inline constexpr const char* SCORE = "score";
inline constexpr const char* NUM_FARMERS = "numFarmers";
inline constexpr const char* NUM_TRACTORS = "numTractors";
inline constexpr const char* ROBOT_LEVEL = "robotLevel";

// start
inline constexpr const char* TIME_TO_THINK = "timeToThink";
inline constexpr const char* PLACES = "places";
inline constexpr const char* PLAYER_COLORS = "playerColors";
inline constexpr const char* PLAYER_ID = "playerID";
inline constexpr const char* START_TILE_INDEX = "startTileIndex";

// current_player_turn
inline constexpr const char* CURRENT_PLAYER_ID = "currentPlayerID";
inline constexpr const char* NUM_TILES = "numTiles";
inline constexpr const char* TIME = "time";
inline constexpr const char* PIC_ID = "picID";

// place_tile_response
inline constexpr const char* ERROR_CODE = "errorCode";

// place_tile_request, place_update
inline constexpr const char* X_POS = "xPos";
inline constexpr const char* Y_POS = "yPos";
inline constexpr const char* ROTATION = "rotation";
inline constexpr const char* REGION_ON_TILE = "regionOnTile";
inline constexpr const char* QUADRANT_ON_TILE = "quadrantOnTile";
inline constexpr const char* INDEXES = "indexes";
inline constexpr const char* SENDER_ID = "senderID";

// play_score_animations, update_meeples, update_scores, game_over
inline constexpr const char* ANIMATIONS = "animations";
inline constexpr const char* MEEPLES = "meeples";
inline constexpr const char* SCORES = "scores";
inline constexpr const char* OUTCOMES_LIST = "outcomesList";
inline constexpr const char* PLAYER_USERNAME = "playerUsername";

// restore_game, bag_tiles_response
inline constexpr const char* BOARD = "board";
inline constexpr const char* BAG_TILES = "bagTiles";
inline constexpr const char* NOW = "now";
inline constexpr const char* TOTAL = "total";

// get_play_ai
inline constexpr const char* ROBOT_ID = "robotID";
inline constexpr const char* TILES_BOARD = "tilesBoard";
inline constexpr const char* TILES_BAG = "tilesBag";
inline constexpr const char* CURRENT_TILE = "currentTile";
inline constexpr const char* PLR_DATA = "plrData";
inline constexpr const char* PLRS_DATA = "plrsData";
inline constexpr const char* PLR_ID = "plrID";
inline constexpr const char* SECOND_TRY = "SECOND_TRY";
inline constexpr const char* SECOND_TRY_YES = "yes";

// user_left, chat room msg (the chat's text travels under the envelope's
// "message")
inline constexpr const char* REASON = "reason";
inline constexpr const char* REASON_SOCKET_END = "socket end";
inline constexpr const char* REASON_LEFT = "left";
inline constexpr const char* SENDER = "sender";

// cells, tile records and raw meeple records
inline constexpr const char* X = "x";
inline constexpr const char* Y = "y";
inline constexpr const char* FEATURE_DATA = "featureData";
inline constexpr const char* QUAD_DATA = "quadData";
inline constexpr const char* PIC = "pic";
inline constexpr const char* MEEPLE = "meeple";
inline constexpr const char* TILE_INDEXES = "tileIndexes";

// score records
inline constexpr const char* TILES = "tiles";
inline constexpr const char* CENTER = "center";
inline constexpr const char* MEEPS = "meeps";

// the robot's player records (plrData) and the table's player records
inline constexpr const char* FARMERS_USED = "farmersUsed";
inline constexpr const char* TIMED_OUT = "timedOut";
inline constexpr const char* USERNAME = "username";
inline constexpr const char* LANGUAGE = "language";
inline constexpr const char* LAN_POINTS = "lanPoints";
inline constexpr const char* IS_ONLINE = "isOnline";
inline constexpr const char* INFORMATION_COLLECTED = "informationCollected";
inline constexpr const char* HAS_TURN = "hasTurn";
inline constexpr const char* CLIENT_TYPE = "clientType";

// saved games
inline constexpr const char* PLAYERS = "players";
inline constexpr const char* SELF_ID = "selfID";
inline constexpr const char* RANDOM_PLAYERS_ORDER = "randomPlayersOrder";
inline constexpr const char* CURRENT_PLAYER_INDEX = "currentPlayerIndex";
inline constexpr const char* IS_PASS_TO_PLAYER = "isPassToPlayer";
inline constexpr const char* GAME_TYPE = "gameType";
inline constexpr const char* ROBOT_LEVELS = "robotLevels";

}  // namespace tessaland::fld
