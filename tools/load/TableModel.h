#pragma once
// One scripted client's copy of the game at its table, kept from the
// commands the room sends it, as the app's table keeps its board: the start
// tile, the others' placements, its own accepted ones and the farmers that
// scoring sends home (scored here with the core's own end-of-turn scoring,
// which is what the room ran). With it the client picks legal moves.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Board.h"
#include "core/session/commands/GameCommands.h"
#include "core/rules/Scoring.h"
#include "core/util/Random.h"

namespace tessaland::load {

class TableModel {
 public:
  explicit TableModel(int selfID) : selfID_(selfID) {}

  // Applies one in-room command by name; unknown names and unreadable
  // records change nothing. Returns false for an unreadable record, or an
  // accepted own move that the copy cannot lay (it no longer follows the
  // room).
  bool handle(const std::string& name, const nlohmann::json& data);

  // The own request just sent; its "place_tile_response" 0 lays the drawn
  // tile as asked (before the next turn's commands, which follow it).
  void requested(const protocol::PlaceTileRequest& move) { pending_ = move; }

  // A move for the tile of the current turn, or nothing when there is no
  // turn or the tile fits nowhere on this copy.
  std::optional<protocol::PlaceTileRequest> pickMove(Random& random) const;

  bool started() const { return started_; }
  bool gameOver() const { return gameOver_; }
  bool myTurn() const { return started_ && !gameOver_ && currentPlayerID_ == selfID_ && drawnPic_ > 0; }
  // The delay the last turn announcement asked for before it is shown.
  int turnDelayMs() const { return turnDelayMs_; }
  int currentPlayerID() const { return currentPlayerID_; }
  int farmers() const { return own().numFarmers; }
  int tractors() const { return tractors_; }
  const Board& board() const { return board_; }

 private:
  bool placedOwn(const protocol::PlaceTileRequest& move);
  void lay(int playerID, int pic, int id, int x, int y, int rotation, int region, int quadrant);
  const SeatTally& own() const;
  SeatTally* seat(int id);

  int selfID_;
  Board board_;
  std::vector<SeatTally> seats_;
  int tractors_ = 0;
  bool started_ = false;
  bool gameOver_ = false;
  int currentPlayerID_ = 0;
  int drawnPic_ = 0;
  int turnDelayMs_ = 0;
  std::optional<protocol::PlaceTileRequest> pending_;
};

// A move for a robot seat the room asks this client to play for
// ("get_play_ai"), from the board and the robot's supplies in the request.
std::optional<protocol::PlaceTileRequest> pickRobotMove(const protocol::GetPlayAi& request, Random& random);

}  // namespace tessaland::load
