#pragma once
// A local game server on a virtual clock, with a client that records every
// command it is sent and every hand-over in one log, and the random legal
// moves the server tests play.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Tile.h"
#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/protocol/CommandNames.h"
#include "core/session/SinglePlayerController.h"
#include "core/util/CUtils.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"

namespace tessaland::harness {

using nlohmann::json;

// Hand-overs are logged in line with the commands under this name.
inline constexpr const char* PASS_TO = "passTo";

struct Sent {
  std::string name;
  json data;
};

class RecordingClient final : public CommandReceiver {
 public:
  void handleCommand(const std::string& name, const json& data) override { log.push_back({name, data}); }
  void passTo(int id) { log.push_back({PASS_TO, json(id)}); }

  std::vector<Sent> since(std::size_t mark) const {
    return {log.begin() + static_cast<std::ptrdiff_t>(mark), log.end()};
  }
  std::vector<Sent> log;
};

inline std::vector<std::string> namesOf(const std::vector<Sent>& sent) {
  std::vector<std::string> names;
  for (const auto& s : sent) names.push_back(s.name);
  return names;
}

// A SeededRandom that can be started afresh, so that two servers can be made
// to draw the same numbers from some moment on.
class ReseedableRandom final : public Random {
 public:
  explicit ReseedableRandom(std::uint64_t seed) : inner_(seed) {}
  double next() override { return inner_.next(); }
  void reseed(std::uint64_t seed) { inner_ = SeededRandom(seed); }

 private:
  SeededRandom inner_;
};

// One local game and everything it is wired to. Not movable: the server
// holds references to the clock and the random source.
struct Table {
  explicit Table(std::uint64_t seed) : random(seed) {}
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  VirtualScheduler clock;
  ReseedableRandom random;
  RecordingClient client;
  std::unique_ptr<SinglePlayerController> server;

  SinglePlayerController& game() { return *server; }
  std::size_t mark() const { return client.log.size(); }
  std::vector<Sent> since(std::size_t m) const { return client.since(m); }
};

inline void wireHandOver(Table& t) {
  RecordingClient* client = &t.client;
  t.server->passClientHandler = [client](int id) { client->passTo(id); };
}

// A pass-to-player game built as the set-up screen builds one, started.
inline std::unique_ptr<Table> newPassGame(int players, std::uint64_t seed) {
  SinglePlayerServer::playerNames.clear();
  auto t = std::make_unique<Table>(seed);
  const std::vector<std::string> colors(SEAT_COLORS.begin(), SEAT_COLORS.begin() + players);
  t->server = std::make_unique<SinglePlayerController>(t->clock, t->random, true, &t->client, players, 4, 3,
                                                       SinglePlayerServer::GAME_TYPE_STANDARD, colors);
  wireHandOver(*t);
  t->server->startGame();
  return t;
}

// A server built for resuming the record, as the resume path builds it: no
// seats of its own, the record's supplies, game type and colours. Not yet
// restored.
inline std::unique_ptr<Table> serverForRecord(const GameState& s, std::uint64_t seed) {
  auto t = std::make_unique<Table>(seed);
  t->server = std::make_unique<SinglePlayerController>(t->clock, t->random, s.isPassToPlayer, &t->client, 0,
                                                       s.numFarmers, s.numTractors, s.gameType, s.playerColors);
  if (s.isPassToPlayer) wireHandOver(*t);
  return t;
}

struct Move {
  int x = 0;
  int y = 0;
  int rotation = 0;
  int region = -1;
  int quadrant = -1;
};

inline json requestOf(const Move& m) {
  return json{{fld::X_POS, m.x},
              {fld::Y_POS, m.y},
              {fld::ROTATION, m.rotation},
              {fld::REGION_ON_TILE, m.region},
              {fld::QUADRANT_ON_TILE, m.quadrant}};
}

// Every (cell, rotation) where the drawn tile may go.
inline std::vector<Move> legalPlacements(const Board& board, const Tile& drawn) {
  std::vector<Move> moves;
  for (const auto& option : getPlaceOptions(board, drawn)) {
    for (int r = 0; r < 4; ++r) {
      if (canPlace(board, drawn, option.x, option.y, r)) moves.push_back(Move{option.x, option.y, r});
    }
  }
  return moves;
}

// The drawn tile as it would stand after the move (for its marker slots).
inline TilePtr turnedCopy(const Tile& drawn, const Move& m) {
  TilePtr copy = drawn.clone();
  copy->rotate(m.rotation, false);
  return copy;
}

// Sides and quadrants of the placement that the rules call free, as moves.
inline std::vector<Move> freePieceMoves(const Board& board, const Tile& drawn, const Move& placement) {
  std::vector<Move> out;
  for (int side = 0; side < 5; ++side) {
    if (canPlaceMeeple(board, drawn, placement.x, placement.y, placement.rotation, side, -1)) {
      Move m = placement;
      m.region = side;
      out.push_back(m);
    }
  }
  for (int q = 0; q < 4; ++q) {
    if (canPlaceMeeple(board, drawn, placement.x, placement.y, placement.rotation, -1, q)) {
      Move m = placement;
      m.quadrant = q;
      out.push_back(m);
    }
  }
  return out;
}

template <class T>
const T& pick(Random& r, const std::vector<T>& list) {
  return list[static_cast<std::size_t>(CUtils::randRange(r, 0, static_cast<int>(list.size()) - 1))];
}

// A random legal move for the drawn tile; about half the time it asks for a
// free piece place when there is one.
inline Move randomMove(Random& r, const Board& board, const Tile& drawn) {
  const Move placement = pick(r, legalPlacements(board, drawn));
  if (r.next() < 0.5) {
    const auto pieces = freePieceMoves(board, drawn, placement);
    if (!pieces.empty()) return pick(r, pieces);
  }
  return placement;
}

// A tile record of the board, the bag or the drawn tile.
inline TileServerSerialize tileRecord(int pic, int id, std::optional<Cell> cell = std::nullopt, int rotation = 0,
                                      int region = -1, int quadrant = -1, int owner = 0) {
  TilePtr t = Tile::fromPic(pic, id);
  t->rotate(rotation, false);
  if (cell) t->position(cell->x, cell->y);
  t->setModelMeeple(region, quadrant, owner);
  return t->getSerializableTile();
}

// The record of a fresh pass-to-player game, to be reshaped by a test.
inline GameState freshPassRecord(int players, std::uint64_t seed = 1) {
  auto t = newPassGame(players, seed);
  return *t->server->saveState();
}

// The record of a fresh solo game: person 9 against robots -1, -2, ...
inline GameState freshSoloRecord(int players, std::uint64_t seed = 1) {
  SinglePlayerServer::playerNames.clear();
  const auto levels = SinglePlayerServer::robotLevels;
  SinglePlayerServer::robotLevels.assign(static_cast<std::size_t>(players - 1), "medium");
  Table t(seed);
  const std::vector<std::string> colors(SEAT_COLORS.begin(), SEAT_COLORS.begin() + players);
  t.server = std::make_unique<SinglePlayerController>(t.clock, t.random, false, &t.client, players, 4, 3,
                                                      SinglePlayerServer::GAME_TYPE_STANDARD, colors);
  t.server->startGame();
  // Saved while the set-up's levels stand, as the table saves.
  GameState s = *t.server->saveState();
  SinglePlayerServer::robotLevels = levels;
  return s;
}

}  // namespace tessaland::harness
