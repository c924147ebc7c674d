#pragma once

#include "core/session/GameSession.h"
#include "core/util/Random.h"
#include "server/auth/Clock.h"
#include "server/log/Log.h"
#include "server/net/Peers.h"
#include "server/room/RoomDelivery.h"
#include "server/room/RoomSeat.h"
#include "server/room/RoomSettings.h"
#include "server/store/Store.h"
#include "server/store/TurnWriter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaland::server {

class Room;

// What a room tells the lobby that holds it.
class RoomOwner {
public:
  virtual ~RoomOwner() = default;
  // The game is over and stored; the lobby may drop the room.
  virtual void roomEnded(int64_t roomId) = 0;
};

// What every room runs on.
struct RoomContext {
  Peers &peers;
  tessaland::Scheduler &scheduler;
  Store &store;
  TurnWriter &turns;
  Log &log;
  const Clock &wallClock;
  const RoomTiming &timing;
  RoomOwner &owner;
};

// A table whose game has begun: the core's game session with a socket
// delivery. The room adds what a local game has not: people who drop and
// return or leave, robots whose moves a person's app computes, the turn
// clock, chat, and a store that holds every finished turn before the next
// one is announced.
class Room {
public:
  // A full table; the game starts once every person's app is ready or the
  // ready wait is over.
  Room(RoomContext &context, int64_t id, const TableSettings &settings, std::vector<RoomSeat> seats);
  // A running room of an earlier run, from the store; nothing when its
  // record cannot be read (why says what).
  static std::unique_ptr<Room> resume(RoomContext &context, const StoredRoom &stored, std::string &why);
  ~Room();
  Room(const Room &) = delete;
  Room &operator=(const Room &) = delete;

  // "game starting" to every seated, connected person; the ready wait begins.
  void announce();
  // A seated person logged in (again) on that connection.
  void attach(int personId, ConnectionId connection);
  void ready(int personId, ConnectionId connection);
  // Their connection is gone; the seat is held.
  void dropped(int personId);
  // They left the game for good ("leave").
  void leave(int personId);
  // A request of the room's game ("game" with this room's id).
  void game(int personId, ConnectionId connection, const std::string &name, const nlohmann::json &message);

  int64_t id() const { return id_; }
  const TableSettings &settings() const { return settings_; }
  const std::vector<RoomSeat> &seats() const { return seats_; }
  // Seated and not gone for good.
  bool holds(int personId) const;
  bool over() const { return session_->gameOver(); }
  // Full, and waiting for the apps to open the table.
  bool starting() const { return waitingForReady_; }

private:
  RoomSeat *seat(int id);
  void startGame();
  // Runs a session call, stores the turn it finished (if any), sends what it
  // said and starts the next turn's clock.
  template <class Call> void run(const char *playedBy, Call call);
  // Hands the finished turn to the writer; what the call said goes out, and
  // the next turn begins, once the turn is committed.
  void store(const char *playedBy, bool ended, std::optional<int64_t> announced, bool drewAtRandom);
  // Hands a record to the writer; nothing is sent and no turn is played
  // until it is committed.
  void commit(TurnRecord turn, bool ended, std::optional<int64_t> announced);
  // Plays the stored moves after the stored record again; why it could
  // not, or empty.
  std::string replay(const StoredRoom &stored);
  void committed(const std::string &failure, bool ended, std::optional<int64_t> announced);
  nlohmann::json gameRecord() const;
  std::vector<RoomSeatRecord> seatRecords() const;
  void beginTurn(int64_t timeoutMs);
  void planTurn();
  void at(int64_t dueMs, void (Room::*what)());
  void cancelTimer();
  void askRobotHelper();
  void serverPlays();
  void playRobotAnswer(ConnectionId connection, const nlohmann::json &message);
  const RoomSeat *helper() const;
  bool watched() const;
  int64_t think();
  int64_t now() const;
  void send();

  RoomContext &context_;
  int64_t id_;
  TableSettings settings_;
  std::vector<RoomSeat> seats_;
  RoomDelivery delivery_;
  std::unique_ptr<tessaland::Random> random_;
  std::unique_ptr<tessaland::GameSession> session_;
  bool waitingForReady_ = false;
  // A finished turn is being committed: nothing is sent and no turn is
  // played until it is.
  bool committing_ = false;
  // A seat changed since the last turn stored.
  bool seatsChanged_ = false;
  std::optional<tessaland::TimerId> timer_;
  // Finished turns so far; the moves are numbered by it.
  int turns_ = 0;
  // Counts every turn begun, so that an answer of an earlier turn is known.
  int64_t turnSerial_ = 0;
  int64_t turnShownAtMs_ = 0;
  // A person's app was asked for this robot's move in this turn.
  struct RobotAsk {
    ConnectionId connection;
    int robotId;
    int64_t turnSerial;
    bool secondTry;
  };
  std::optional<RobotAsk> robotAsk_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

} // namespace tessaland::server
