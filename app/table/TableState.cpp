/*
 * Looks players up by id in a linear scan. findPlayer gives null for an unknown id, getPlayerByID
 * appends a record and returns a reference to it, and player returns a copy without adding
 * anything.
 */
#include "app/table/TableState.h"

namespace tessaland {

PlayerVO* TableState::findPlayer(int id) {
  for (PlayerVO& p : players) {
    if (p.playerID == id) return &p;
  }
  return nullptr;
}

const PlayerVO* TableState::findPlayer(int id) const { return const_cast<TableState*>(this)->findPlayer(id); }

PlayerVO& TableState::getPlayerByID(int id) {
  if (PlayerVO* p = findPlayer(id)) return *p;
  PlayerVO fresh;
  fresh.playerID = id;
  players.push_back(fresh);
  return players.back();
}

PlayerVO TableState::player(int id) const {
  if (const PlayerVO* p = findPlayer(id)) return *p;
  PlayerVO blank;
  blank.playerID = id;
  return blank;
}

}  // namespace tessaland
