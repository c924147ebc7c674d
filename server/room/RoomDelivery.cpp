/*
 * Turns what a game session says into queued commands for the seats that are watching, and sends
 * them when asked. A session call first goes through notice, which records facts the room can read
 * afterwards, then through a choice of seats into hold, which shapes the data and queues it. flush
 * later wraps the queue in frames and sends it in order. The recorded facts stay until forgetCall,
 * so it has to run between two session calls whose facts must not mix.
 */
#include "server/room/RoomDelivery.h"

#include "core/protocol/CommandNames.h"
#include "core/protocol/LobbyMessages.h"

#include <algorithm>

namespace tessaland::server {

using nlohmann::json;

void RoomDelivery::forgetCall() {
  announcedDelayMs.reset();
  placed.reset();
  gameOver = false;
}

json RoomDelivery::shaped(const std::string &name, const json &data) const {
  json out = data;
  if (name == cmd::PLAYERS_INFO && out.contains(fld::PLAYERS_INFO) && out[fld::PLAYERS_INFO].is_array()) {
    // The app reads an online player's VIP mark and language under these
    // names.
    for (json &player : out[fld::PLAYERS_INFO]) {
      for (const RoomSeat &seat : seats_) {
        if (player.value(fld::ID, 0) == seat.id) {
          player[fld::IS_VIP] = seat.vip;
          player[fld::LANGUAGE] = seat.language;
        }
      }
    }
  }
  if (name == cmd::GAME_OVER && out.contains(fld::OUTCOMES_LIST) && out[fld::OUTCOMES_LIST].is_array()) {
    // Whoever left ranks last, whatever the robot scored for the seat.
    auto &list = out[fld::OUTCOMES_LIST];
    // The partition is stable, so the order inside both groups is kept: outcomes A, B, C with B
    // gone become A, C, B. An outcome whose id matches no seat counts as still playing.
    std::stable_partition(list.begin(), list.end(), [this](const json &outcome) {
      int id = outcome.value(fld::PLAYER_ID, 0);
      for (const RoomSeat &seat : seats_) {
        if (seat.id == id) {
          return !seat.left;
        }
      }
      return true;
    });
  }
  out[fld::TARGET_ROOM_ID] = roomId_;
  return out;
}

void RoomDelivery::notice(const std::string &name, const json &data) {
  if (name == cmd::CURRENT_PLAYER_TURN) {
    announcedDelayMs = data.value(fld::TIMEOUT, int64_t(0));
  } else if (name == cmd::PLACE_UPDATE) {
    // The text is taken before shaping, so it holds the session's own data without the room id
    // that shaped adds.
    placed = Placed{data.value(fld::PLAYER_ID, 0), data.dump()};
  } else if (name == cmd::GAME_OVER) {
    gameOver = true;
  }
}

void RoomDelivery::hold(std::vector<ConnectionId> connections, const std::string &name, const json &data) {
  if (connections.empty()) {
    return;
  }
  held_.push_back(Held{std::move(connections), name, shaped(name, data)});
}

void RoomDelivery::toConnection(ConnectionId connection, const std::string &name, const json &data) {
  hold({connection}, name, data);
}

void RoomDelivery::toWatchers(const std::string &name, const json &data, std::optional<int> except) {
  if (muted) {
    return;
  }
  std::vector<ConnectionId> connections;
  for (const RoomSeat &seat : seats_) {
    if (seat.watching() && (!except || seat.id != *except)) {
      connections.push_back(*seat.connection);
    }
  }
  hold(std::move(connections), name, data);
}

void RoomDelivery::toSeat(int id, const std::string &name, const json &data) {
  // Noted before the muted check, so the room still learns of turns and placements when nothing is
  // queued.
  notice(name, data);
  if (playingFor && *playingFor == id && name == cmd::PLACE_TILE_RESPONSE) {
    return;
  }
  if (muted) {
    return;
  }
  for (const RoomSeat &seat : seats_) {
    if (seat.id == id && seat.watching()) {
      hold({*seat.connection}, name, data);
    }
  }
}

void RoomDelivery::toParticipants(const std::string &name, const json &data) {
  notice(name, data);
  toWatchers(name, data);
}

void RoomDelivery::toOtherParticipants(int senderId, const std::string &name, const json &data) {
  notice(name, data);
  if (playingFor && *playingFor == senderId) {
    toWatchers(name, data);
  } else {
    toWatchers(name, data, senderId);
  }
}

void RoomDelivery::toPeople(const std::string &name, const json &data) {
  notice(name, data);
  toWatchers(name, data);
}

void RoomDelivery::flush(Peers &peers) {
  std::vector<Held> out;
  // The queue is emptied before sending, so a command held while frames go out waits for the next
  // flush.
  out.swap(held_);
  for (Held &held : out) {
    json command = json::object();
    command[msg::NAME] = std::move(held.name);
    command[msg::MESSAGE] = std::move(held.data);
    // One frame is built per command and reused for its connections.
    Frame frame = frameOf(msg::GAME, std::move(command));
    for (ConnectionId connection : held.connections) {
      peers.send(connection, frame);
    }
  }
}

} // namespace tessaland::server
