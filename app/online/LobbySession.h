#pragma once
// The online session from the first lobby visit after a login to the
// logout: it opens the one connection to the game server, logs the player
// in to it (again after every reconnect), and keeps handlers on it that act
// on whatever screen is shown: a drop brings the lobby back, "game
// starting" opens the table, "overriden" ends the session, and the
// operators' "message" shows as an alert.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class App;
class KorvelSocket;

class LobbySession {
 public:
  static constexpr const char* STATE_CONNECTING = "connecting";
  static constexpr const char* STATE_CONNECTED = "connected";
  static constexpr const char* STATE_RECONNECTED = "reconnected";
  static constexpr const char* STATE_CLOSED = "closed";
  static constexpr const char* CLIENT = "android";
  static constexpr const char* SESSION_FIELD = "session";
  // Fields of the login reply that selfPlayerInfo keeps.
  static constexpr const char* NICKNAME = "nickname";
  static constexpr const char* ID = "id";
  static constexpr const char* AVATAR = "avatar";
  static constexpr const char* ELO_POINTS = "elo_points";
  static constexpr const char* VIP = "vip";
  static constexpr const char* EXTERNAL_ID = "external_id";
  static constexpr const char* GENDER = "gender";

  static constexpr const char* EXISTS_TRACE = "connection exist but not connected..reconnecting..";

  // On a lobby visit: without a connection, makes one to the game server and
  // attaches the handlers; with one that is down, only traces.
  static void ensureConnection(App& app);
  // Ends the session: "dont find room", the connection closed for good and
  // dropped, the login screen without an automatic login. Nothing without a
  // connection.
  static void logout();
  // "new player" / "reconnect player" of the logged-in player.
  static nlohmann::json loginMessage();
  // The logged-in player's account id (0 when unknown).
  static int ownId();
  static std::string ownNickname();
  // Forgets the handlers. Tests only (with the model's reset).
  static void resetForTests();

 private:
  static void attach(KorvelSocket& socket);
  static void open(const ViewClass& view, nlohmann::json params);

  static std::vector<Subscription> handlers;
};

}  // namespace tessaland
