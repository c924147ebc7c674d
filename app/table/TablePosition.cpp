/*
 * Copies the table's state into a TurnPosition that can be worked on apart from the view: board
 * tiles, seats in order, current player, drawn tile and bag count.
 */
#include "app/table/TablePosition.h"

#include "app/table/DrawnTile.h"
#include "app/table/GameTableView.h"

namespace tessaland {

TurnPosition tablePosition(const GameTableView& table) {
  TurnPosition position;
  const TableState& state = table.state();
  const std::shared_ptr<DrawnTile>& drawn = table.currentTile();
  // While its piece is chosen the turn's tile lies on the board already.
  for (const TilePtr& t : table.board().tiles()) {
    if (!drawn || t != drawn->tile) position.board.push_back(t);
  }
  for (int id : state.places) {
    // An id without a record still gets a seat, filled from a blank player.
    const PlayerVO p = state.player(id);
    PlayerRecord seat;
    seat.id = id;
    seat.nickname = p.username;
    seat.customData.color = p.color;
    seat.customData.score = p.score;
    seat.customData.numFarmers = p.numFarmers;
    seat.customData.numTractors = p.numTractors;
    position.seats.push_back(std::move(seat));
  }
  position.playerID = state.currentPlayerID;
  // A fresh tile is made from the picture and id, so the position does not share the one being
  // turned on the table. After the game's end none is set.
  if (drawn && !state.gameOver) position.tile = Tile::fromPic(drawn->tile->picID, drawn->tile->id, true);
  position.tilesLeft = state.tilesLeft;
  return position;
}

}  // namespace tessaland
