#include "core/session/LocalDelivery.h"

#include "core/session/GameSession.h"

namespace tessaland {

bool LocalDelivery::shared() const { return session_ && session_->isPassToPlayer; }

bool LocalDelivery::robot(int id) const {
  if (const auto kind = session_ ? session_->seatKind(id) : std::nullopt) return *kind == SeatKind::ROBOT;
  // No seat: the device only ever speaks for ids from 0 up; an answer to any
  // other id has nobody to show it to.
  return id < 0;
}

void LocalDelivery::toClient(const std::string& name, const nlohmann::json& data) {
  if (sendManager) sendManager->handleCommand(name, data);
}

void LocalDelivery::toRobot(int id, const std::string& name, const nlohmann::json& data) {
  if (robotSeats) robotSeats->handleCommandToRobot(id, name, data);
}

void LocalDelivery::toSeat(int id, const std::string& name, const nlohmann::json& data) {
  if (shared() || !robot(id)) {
    toClient(name, data);
  } else {
    toRobot(id, name, data);
  }
}

void LocalDelivery::toParticipants(const std::string& name, const nlohmann::json& data) {
  const nlohmann::json copy = data;
  toClient(name, copy);
  if (shared() || !session_) return;
  for (const auto& p : session_->players) {
    if (robot(p.id)) toRobot(p.id, name, copy);
  }
}

void LocalDelivery::toOtherParticipants(int senderId, const std::string& name, const nlohmann::json& data) {
  // Every seat of a shared device watched the move being made.
  if (shared() || !session_) return;
  if (!self || senderId != *self) toClient(name, data);
  for (const auto& p : session_->players) {
    if (robot(p.id) && p.id != senderId) toRobot(p.id, name, data);
  }
}

void LocalDelivery::toPeople(const std::string& name, const nlohmann::json& data) { toClient(name, data); }

void LocalDelivery::handOver(int id) {
  if (!shared()) return;
  self = id;
  if (passClientHandler) passClientHandler(id);
}

}  // namespace tessaland
