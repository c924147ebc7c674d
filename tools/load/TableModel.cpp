/*
 * Replays the room's commands on a local board. A turn command sets the drawn tile, pickMove
 * chooses a move for it, requested stores what was sent, and the room's answer lays it through
 * placedOwn and lay; the others' placements go to lay directly. These steps share the drawn tile,
 * the pending request and the supplies, so commands must be handled in the order they arrive. A
 * drawnPic_ of 0 means that no tile waits to be laid, which makes myTurn false.
 */
#include "tools/load/TableModel.h"

#include <exception>

#include "core/model/Tile.h"
#include "core/protocol/CommandNames.h"
#include "tools/load/MovePicker.h"

namespace tessaland::load {

namespace {

// own() returns a reference, so it needs a seat that outlives the call when the own id is not
// seated, as before the start.
const SeatTally NO_SEAT{};

}  // namespace

SeatTally* TableModel::seat(int id) {
  for (auto& s : seats_) {
    if (s.playerID == id) return &s;
  }
  return nullptr;
}

const SeatTally& TableModel::own() const {
  for (const auto& s : seats_) {
    if (s.playerID == selfID_) return s;
  }
  return NO_SEAT;
}

bool TableModel::handle(const std::string& name, const nlohmann::json& data) {
  try {
    if (name == cmd::START) {
      const auto start = data.get<protocol::Start>();
      seats_.clear();
      for (int id : start.places) seats_.push_back(SeatTally{id, 0, start.numFarmers});
      tractors_ = start.numTractors;
      board_.clear();
      // The index counts from 0 and pics from 1, so index 0 is pic 1.
      auto first = Tile::fromPic(start.startTileIndex + 1, 1);
      first->position(0, 0);
      board_.add(first);
      started_ = true;
      gameOver_ = false;
      drawnPic_ = 0;
      pending_.reset();
    } else if (name == cmd::RESTORE_GAME) {
      const auto restore = data.get<protocol::RestoreGame>();
      board_ = Board(Tile::toTilesServer(restore.board));
    } else if (name == cmd::CURRENT_PLAYER_TURN) {
      const auto turn = data.get<protocol::CurrentPlayerTurn>();
      currentPlayerID_ = turn.currentPlayerID;
      drawnPic_ = turn.picID;
      turnDelayMs_ = turn.timeout;
    } else if (name == cmd::PLACE_UPDATE) {
      const auto u = data.get<protocol::PlaceUpdate>();
      lay(u.playerID, u.picID, u.id, u.indexes.x, u.indexes.y, u.rotation, u.regionOnTile, u.quadrantOnTile);
    } else if (name == cmd::UPDATE_MEEPLES) {
      // The room's counts are the truth; the copy's own count follows them.
      for (const auto& m : data.get<protocol::UpdateMeeples>().meeples) {
        if (SeatTally* s = seat(m.playerID)) s->numFarmers = m.numFarmers;
        if (m.playerID == selfID_) tractors_ = m.numTractors;
      }
    } else if (name == cmd::PLACE_TILE_RESPONSE) {
      const auto response = data.get<protocol::PlaceTileResponse>();
      // Taken out before the answer is judged, so that a refused request cannot be laid by a later
      // answer.
      const auto move = pending_;
      pending_.reset();
      if (response.errorCode == 0 && move) return placedOwn(*move);
    } else if (name == cmd::GAME_OVER) {
      gameOver_ = true;
      drawnPic_ = 0;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TableModel::lay(int playerID, int pic, int id, int x, int y, int rotation, int region, int quadrant) {
  TilePtr tile = Tile::fromPic(pic, id);
  tile->rotate(rotation, false);
  tile->position(x, y);
  if (region > -1 || quadrant > -1) {
    tile->setModelMeeple(region, quadrant, playerID);
    // The farmer is charged before scoring because scoring may send the same one home: with 1 left
    // the count goes to 0 here and back to 1 below.
    if (SeatTally* s = seat(playerID); s && region > -1) s->numFarmers -= 1;
    if (playerID == selfID_ && region < 0) tractors_ -= 1;
  }
  board_.add(tile);
  // The tile is used up whoever laid it, so myTurn stays false until the next turn command.
  drawnPic_ = 0;
  TallyLedger ledger(seats_);
  std::vector<ScoreAnimation> animations;
  calcEndTurn(board_, tile.get(), ledger, animations);
}

// The request holds only the cell, the rotation and the piece; the tile itself comes from
// drawnPic_. Returns false when no tile is drawn or laying it throws.
bool TableModel::placedOwn(const protocol::PlaceTileRequest& move) {
  if (drawnPic_ <= 0) return false;
  int region = move.regionOnTile;
  int quadrant = move.quadrantOnTile;
  // As the room lays it: a piece only while the supply lasts, a tractor
  // only where the tile has a marker for it.
  if (region > -1 && farmers() <= 0) region = -1;
  if (region < 0 && quadrant > -1) {
    TilePtr turned = Tile::fromPic(drawnPic_, 0);
    turned->rotate(move.rotation, false);
    if (tractors_ <= 0 || !turned->quadMarkerOverrides[static_cast<std::size_t>(quadrant)].has_value()) quadrant = -1;
  }
  // A farmer goes before a tractor: region 2 with quadrant 1 lays the farmer alone. Once the
  // farmers have run out, region is already -1 here and the quadrant has been checked in its
  // place.
  if (region > -1) quadrant = -1;
  try {
    lay(selfID_, drawnPic_, 0, move.xPos, move.yPos, move.rotation, region, quadrant);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::optional<protocol::PlaceTileRequest> TableModel::pickMove(Random& random) const {
  if (!myTurn()) return std::nullopt;
  const TilePtr drawn = Tile::fromPic(drawnPic_, 0);
  // The bare name would find this member, so load:: names the free function.
  return load::pickMove(board_, *drawn, farmers(), tractors_, random);
}

// Works on the request's own board and supplies and touches no TableModel. An unreadable board or
// tile gives nothing, just as a tile that fits nowhere does.
std::optional<protocol::PlaceTileRequest> pickRobotMove(const protocol::GetPlayAi& request, Random& random) {
  try {
    const Board board(Tile::toTilesServer(request.tilesBoard));
    const TilePtr drawn = Tile::fromPic(request.currentTile.pic, request.currentTile.id);
    return pickMove(board, *drawn, request.plrData.numFarmers, request.plrData.numTractors, random);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tessaland::load
