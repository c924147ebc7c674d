/*
 * Plays the robot seats of a local game by answering a turn announcement with a placement request.
 * An announcement that names the robot as current player starts a timer on the session's
 * scheduler; when it fires, the turn is checked again, a move is chosen and sent through the
 * session's handleCommand, the entry people's requests use too. Pending moves end with leave,
 * which the destructor also calls.
 */
#include "core/session/LocalRobotSeats.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/protocol/CommandNames.h"
#include "core/session/RobotMove.h"
#include "core/session/commands/GameCommands.h"
#include "core/util/CUtils.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

using nlohmann::json;

namespace {

constexpr int ROBOT_DELAY_MIN_MS = 1000;
constexpr int ROBOT_DELAY_MAX_MS = 2000;

// A field read as a whole number, as the announcement's timeout is: a number
// loses its fraction, a text gives its leading digits, anything else is 0.
std::int64_t wholeNumber(const json& data, const char* field) {
  if (!data.is_object()) return 0;
  const auto it = data.find(field);
  if (it == data.end()) return 0;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_number_float()) {
    const double v = it->get<double>();
    // The bound keeps the cast within 64 bits, since converting a larger double is undefined; 2.9
    // gives 2 and -2.9 gives -2.
    return std::isfinite(v) && std::fabs(v) < 9.0e18 ? static_cast<std::int64_t>(std::trunc(v)) : 0;
  }
  if (it->is_string()) return std::strtoll(it->get_ref<const std::string&>().c_str(), nullptr, 10);
  return 0;
}

bool namesPlayer(const json& data, int id) {
  if (!data.is_object()) return false;
  const auto it = data.find(fld::CURRENT_PLAYER_ID);
  return it != data.end() && it->is_number_integer() && it->get<std::int64_t>() == id;
}

}  // namespace

LocalRobotSeats::LocalRobotSeats(GameSession& server) : server_(server) {}

LocalRobotSeats::~LocalRobotSeats() { leave(); }

void LocalRobotSeats::handleCommandToRobot(int robotId, const std::string& name, const json& data) {
  // An announcement goes to every robot seat, so only the one it names may start a timer.
  if (!namesPlayer(data, robotId)) return;
  // The thinking time comes on top of the announced timeout: 3200 gives a move after 4200 to 5200
  // ms.
  const std::int64_t delay =
      wholeNumber(data, fld::TIMEOUT) + CUtils::randRange(server_.random(), ROBOT_DELAY_MIN_MS, ROBOT_DELAY_MAX_MS);
  // The callback holds a bare `this`, so it tests this token before touching any member.
  std::weak_ptr<char> alive = alive_;
  robotTimeout = server_.scheduler().setTimeout(delay, [this, alive, robotId, name, data] {
    if (alive.expired()) return;
    play(robotId, name, data);
  });
}

void LocalRobotSeats::leave() {
  if (robotTimeout) server_.scheduler().cancel(*robotTimeout);
  robotTimeout.reset();
}

// Command names are checked only here, after the delay.
void LocalRobotSeats::play(int robotId, const std::string& name, const json& data) {
  if (name != cmd::CURRENT_PLAYER_TURN || !namesPlayer(data, robotId)) return;
  // A move that comes due after its turn has passed (the game ended, or
  // another turn began) has nothing to play.
  if (server_.gameOver() || server_.currentPlayerID != robotId || !server_.currentTile) return;
  if (server_.getPlrData(robotId) == nullptr) return;

  if (beforeDecision) beforeDecision();
  const auto move = robotMoveFor(server_, robotId, server_.random());
  if (afterDecision) afterDecision();
  if (!move) {
    UtilsAPI::traceText("robot " + std::to_string(robotId) + " found no place for tile " +
                        std::to_string(server_.currentTile->picID));
    return;
  }
  server_.handleCommand(robotId, cmd::PLACE_TILE_REQUEST,
                        protocol::PlaceTileRequest{move->x, move->y, move->rotation, move->region, move->quadrant});
}

}  // namespace tessaland
