#pragma once

#include "core/session/Delivery.h"
#include "server/net/Peers.h"
#include "server/room/RoomSeat.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tessaland::server {

// A room's game session delivers through this: commands for people go to
// their connections inside "game", with the room's `targetRoomID`; robots
// need nothing, the room plays them. What one session call sends is held
// until the room has stored the turn, then sent in order.
class RoomDelivery final : public tessaland::Delivery {
public:
  RoomDelivery(int64_t roomId, std::vector<RoomSeat> &seats) : roomId_(roomId), seats_(seats) {}

  // Nothing is held while muted (a game resumed with nobody at the table).
  bool muted = false;
  // The server's robot is playing this person's turn: their app has taken
  // the tile off its board, so it gets the placement like the others, and
  // no answer to a request it did not send.
  std::optional<int> playingFor;

  // What the last session call said: a turn announced (with its delay in
  // ms), a tile placed (by whom, and its "place_update" data as text), the
  // game over.
  std::optional<int64_t> announcedDelayMs;
  struct Placed {
    int playerId = 0;
    std::string text;
  };
  std::optional<Placed> placed;
  bool gameOver = false;
  void forgetCall();

  // Sends what is held and empties it.
  void flush(Peers &peers);
  // A room command outside the session ("user_left", "chat room msg", …)
  // held like the session's.
  void toWatchers(const std::string &name, const nlohmann::json &data, std::optional<int> except = std::nullopt);
  void toConnection(ConnectionId connection, const std::string &name, const nlohmann::json &data);

  void toSeat(int id, const std::string &name, const nlohmann::json &data) override;
  void toParticipants(const std::string &name, const nlohmann::json &data) override;
  void toOtherParticipants(int senderId, const std::string &name, const nlohmann::json &data) override;
  void toPeople(const std::string &name, const nlohmann::json &data) override;
  void handOver(int) override {}
  void resumedFor(int) override {}

private:
  // One command and who gets it: it is shaped and serialised once for all.
  struct Held {
    std::vector<ConnectionId> connections;
    std::string name;
    nlohmann::json data;
  };
  void hold(std::vector<ConnectionId> connections, const std::string &name, const nlohmann::json &data);
  void notice(const std::string &name, const nlohmann::json &data);
  nlohmann::json shaped(const std::string &name, const nlohmann::json &data) const;

  int64_t roomId_;
  std::vector<RoomSeat> &seats_;
  std::vector<Held> held_;
};

} // namespace tessaland::server
