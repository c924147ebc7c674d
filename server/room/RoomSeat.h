#pragma once

#include "server/net/Peers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessaland::server {

// A seat of a room: a person (their account id is the player id) or a
// robot (ids -1, -2, …), and where the person is now.
struct RoomSeat {
  int id = 0;
  std::string nickname;
  bool robot = false;
  int64_t accountId = 0;
  bool vip = false;
  std::string avatar;
  std::string language;
  // The person's connection while they are logged in.
  std::optional<ConnectionId> connection;
  // Their app has opened the table ("ready") on that connection.
  bool ready = false;
  // They left the game for good; the robot plays the seat.
  bool left = false;

  bool watching() const { return !robot && !left && connection && ready; }
};

} // namespace tessaland::server
