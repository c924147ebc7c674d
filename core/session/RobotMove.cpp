/*
 * Collects what a robot decision needs from a running session, converts the seats' records into
 * the robot player's form and leaves the choice of move to chooseRobotPlay.
 */
#include "core/session/RobotMove.h"

#include "core/robot/RobotPlayer.h"

namespace tessaland {

namespace {

PlrData robotRecord(const PlayerGameRecord& r) {
  PlrData d(r.score, r.color, r.numFarmers, r.numTractors);
  if (r.robotLevel) d.robotLevel = *r.robotLevel;
  return d;
}

}  // namespace

std::optional<MarkerPointAI> robotMoveFor(GameSession& session, int playerID, Random& random,
                                          const std::optional<std::string>& level) {
  if (session.gameOver() || !session.currentTile) return std::nullopt;
  const PlayerGameRecord* own = session.getPlrData(playerID);
  if (own == nullptr) return std::nullopt;
  ScoreTable table;
  table.reserve(session.players.size());
  for (const auto& p : session.players) table.push_back(ScoreTableEntry{p.id, robotRecord(p.customData)});
  PlrData record = robotRecord(*own);
  // The given level goes only into this copy. The seat's entry in the score table above and the
  // session's own record keep the level they had.
  if (level) record.robotLevel = *level;
  return chooseRobotPlay(session.tilesBoard.tiles(), session.tilesBag, playerID, table, session.places, record,
                         *session.currentTile, random);
}

}  // namespace tessaland
