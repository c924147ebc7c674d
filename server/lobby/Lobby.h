#pragma once

#include "server/auth/Clock.h"
#include "server/auth/SessionTokens.h"
#include "server/log/Log.h"
#include "server/net/Peers.h"
#include "server/room/Room.h"
#include "server/room/RoomSettings.h"
#include "server/store/Store.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaland::server {

// The game server's lobby: who is logged in on which connection, the tables
// that fill up, and the rooms they become. It speaks the lobby's messages
// and hands a room's messages to its room:
//
//   "new player", "reconnect player" {session, lang, …}  the token names the
//       account; a bad one gets "message" and the line closes; an older
//       login of the account gets "overriden"; a seat in a running room
//       gets "game starting" {roomID}
//   "get tables" → "tables" {tables}: the waiting tables and the player's
//       running ones
//   "new table" {numPlayers, numRobots, gameType, password, customData}
//       → "new table response" {errorCode, roomID}
//   "join table" {roomID, action "join"|"unjoin", password}
//       → "join table response" {errorCode, joined ("join" or "none"), roomID}
//   "add robot" {roomID}  the creator only; no answer
//   "dont find room"  off every waiting table
//   "ready", "leave" {to_room_id}; "game" {name, message, to_room_id}
//       the room's, for a player seated there
//
// Anything else, and everything before a login, is ignored.
class Lobby final : public MessageHandler, public RoomOwner {
public:
  Lobby(Peers &peers, tessaland::Scheduler &scheduler, Store &store, TurnWriter &turns, const SessionTokens &sessions,
        const Clock &wallClock, Log &log, const RoomTiming &timing);
  ~Lobby() override;

  // Takes up every room the store holds as running; waiting tables of an
  // earlier run are closed, their players gone.
  void resumeRooms();
  // "message" with the text to every logged-in player; returns how many.
  int broadcast(const std::string &text);

  void opened(ConnectionId id) override;
  void received(ConnectionId id, const std::string &name, const nlohmann::json &message) override;
  void closed(ConnectionId id) override;
  void roomEnded(int64_t roomId) override;

  std::size_t roomCount() const;

private:
  struct Player {
    ConnectionId connection = 0;
    int id = 0;
    std::string nickname;
    bool vip = false;
    std::string avatar;
    std::string language;
  };
  struct Table {
    int64_t id = 0;
    TableSettings settings;
    int creatorId = 0;
    std::string creatorName;
    bool vip = false;
    std::string passwordSalt;
    std::string passwordHash;
    int64_t dateCreated = 0;
    std::vector<RoomSeat> seats;
    int robots = 0;
    std::unique_ptr<Room> room;
  };

  void login(ConnectionId connection, const nlohmann::json &message);
  void refuseLogin(ConnectionId connection, const char *why);
  void sendTables(const Player &player);
  void newTable(const Player &player, const nlohmann::json &message);
  void joinTable(const Player &player, const nlohmann::json &message);
  void addRobot(const Player &player, const nlohmann::json &message);
  void inRoom(const Player &player, const std::string &name, const nlohmann::json &message);
  // Takes the player off every table that has not begun.
  void unseat(int playerId);
  void seatPerson(Table &table, const Player &player);
  void startIfFull(Table &table);
  bool holdsRunningSeat(int playerId) const;
  Table *tableOf(const nlohmann::json &message, const char *key);
  nlohmann::json tableRecord(const Table &table) const;
  nlohmann::json storedSettings(const Table &table) const;
  RoomContext &roomContext();

  Peers &peers_;
  tessaland::Scheduler &scheduler_;
  Store &store_;
  TurnWriter &turns_;
  const SessionTokens &sessions_;
  const Clock &wallClock_;
  Log &log_;
  const RoomTiming &timing_;
  std::unique_ptr<RoomContext> roomContext_;
  std::map<ConnectionId, Player> players_;
  std::map<int, ConnectionId> online_;
  std::map<int64_t, Table> tables_;
};

} // namespace tessaland::server
