// The load clients' moves against the core's own game session, played as an
// online room plays it: every seat a remote person whose client keeps its
// table from the commands it is sent. Every picked move must be one the
// session accepts as asked (piece included), and every client's copy must
// stay the room's board, pieces and supplies included, to the end.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/model/Tile.h"
#include "core/protocol/CommandNames.h"
#include "core/session/Delivery.h"
#include "core/session/GameSession.h"
#include "core/util/Random.h"
#include "core/util/Scheduler.h"
#include "tools/load/MovePicker.h"
#include "tools/load/TableModel.h"

namespace tessaland::load {
namespace {

using nlohmann::json;

// Routes the session's commands to each seat's client copy.
class RoomDelivery final : public Delivery {
 public:
  // Keyed by seat id. A client has to be in here before the session starts, as broadcasts reach
  // just the clients in the map and a command to an unknown seat throws.
  std::map<int, TableModel> clients;
  std::map<int, int> lastResponse;
  int unreadable = 0;

  void toSeat(int id, const std::string& name, const json& data) override {
    // Keeps the code by seat, so that the test can read the session's verdict after handleCommand
    // returns. The client still gets the response as well.
    if (name == cmd::PLACE_TILE_RESPONSE) lastResponse[id] = data.at(fld::ERROR_CODE).get<int>();
    deliver(id, name, data);
  }
  void toParticipants(const std::string& name, const json& data) override {
    for (auto& [id, c] : clients) deliver(id, name, data);
  }
  // The sender's copy is left out, so it has to learn of its own move from the response sent to
  // its seat.
  void toOtherParticipants(int senderId, const std::string& name, const json& data) override {
    for (auto& [id, c] : clients) {
      if (id != senderId) deliver(id, name, data);
    }
  }
  // Every seat in these games is a person, so people and participants are the same set.
  void toPeople(const std::string& name, const json& data) override { toParticipants(name, data); }
  void handOver(int) override {}
  void resumedFor(int) override {}

 private:
  // Counts the commands a copy could not read instead of failing at once; the test expects the
  // count to be 0 at the end of each game.
  void deliver(int id, const std::string& name, const json& data) {
    if (!clients.at(id).handle(name, data)) ++unreadable;
  }
};

// What has to agree about one cell: picture, rotation, and the piece with its owner and spot.
// Without a piece the owner is 0 and both spots are -1.
struct Laid {
  int pic, rotation, meepleOwner, region, quadrant;
  bool operator==(const Laid&) const = default;
};

// Keyed by cell, so two boards compare equal even when their tiles were added in a different
// order.
std::map<std::pair<int, int>, Laid> contents(const Board& board) {
  std::map<std::pair<int, int>, Laid> out;
  for (const auto& t : board.tiles()) {
    out[{t->indexes.x, t->indexes.y}] =
        Laid{t->picID, t->rotation, t->meeple ? t->meeple->playerID : 0, t->meeple ? t->meeple->regionOnTile : -1,
             t->meeple ? t->meeple->quadrantOnTile : -1};
  }
  return out;
}

// Seat ids start at 101 and names at load1, so three seats are 101 to 103. There are five colours,
// which limits seats to five.
GameSetup onlineSetup(int seats, int farmers, int tractors) {
  GameSetup setup;
  setup.numFarmers = farmers;
  setup.numTractors = tractors;
  setup.gameType = GameSession::GAME_TYPE_STANDARD;
  const char* colours[] = {"blue", "red", "green", "purple", "yellow"};
  for (int s = 0; s < seats; ++s) {
    setup.playerColors.push_back(colours[s]);
    setup.seats.push_back(SeatSetup{101 + s, "load" + std::to_string(s + 1), SeatKind::REMOTE_PERSON, {}});
  }
  return setup;
}

// What a robot seat's request would carry, from the session's state.
protocol::GetPlayAi robotRequest(const GameSession& g) {
  // Filled from the session and not from a client's copy, with the seat whose turn it is standing
  // in as the robot. The supplies go along because the picker may offer only pieces that are left.
  protocol::GetPlayAi r;
  r.robotID = g.currentPlayerID;
  for (const auto& t : g.tilesBoard.tiles()) r.tilesBoard.push_back(t->getSerializableTile());
  r.currentTile = g.currentTile->getSerializableTile();
  const PlayerRecord* p = g.playerById(g.currentPlayerID);
  r.plrData.numFarmers = p->customData.numFarmers;
  r.plrData.numTractors = p->customData.numTractors;
  return r;
}

struct GameCase {
  int seats;
  int farmers;
  int tractors;
  std::uint64_t seed;
};

TEST(LoadMoves, PickedMovesAreAcceptedAndEveryCopyFollowsTheRoom) {
  // Small supplies run out, so the picker must stop offering pieces.
  const GameCase cases[] = {{2, 4, 3, 1}, {2, 1, 1, 2}, {3, 7, 5, 3}, {5, 2, 1, 4}, {2, 4, 3, 5}, {4, 3, 2, 6}};
  int piecesAsked = 0;
  for (const GameCase& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    VirtualScheduler scheduler;
    SeededRandom sessionRandom(c.seed);
    // A generator apart from the session's, so that the number of picks a client draws does not
    // shift the session's own random sequence.
    SeededRandom clientRandom(c.seed * 7919);
    RoomDelivery room;
    const GameSetup setup = onlineSetup(c.seats, c.farmers, c.tractors);
    // The clients join before startGame, or they would miss the opening commands their copies are
    // built from.
    for (const auto& s : setup.seats) room.clients.emplace(s.id, TableModel(s.id));
    GameSession session(scheduler, sessionRandom, room, setup);
    session.startGame();

    int turn = 0;
    while (!session.gameOver()) {
      // Copied before the move is sent, since handling it can pass the turn to another seat while
      // the checks below still concern this one.
      const int current = session.currentPlayerID;
      TableModel& client = room.clients.at(current);
      ASSERT_TRUE(client.myTurn()) << "turn " << turn;
      // Every third turn the seat is played as a robot seat the room asked
      // this client to play for.
      const auto move = turn % 3 == 2 ? pickRobotMove(robotRequest(session), clientRandom) : client.pickMove(clientRandom);
      ASSERT_TRUE(move) << "turn " << turn;
      const json request = *move;
      // Asks for the verdict first, so that a refusal is reported with the request that caused it
      // and the position it was picked for.
      const PlaceCheck check = session.checkPlace(current, request);
      ASSERT_EQ(check.code, GameSession::ERRCODE_OK) << "turn " << turn << " " << request.dump();
      // An OK code alone would not show that the piece survived, so the request as the session
      // understood it is compared field by field.
      EXPECT_EQ(check.request, (PlaceRequest{move->xPos, move->yPos, move->rotation, move->regionOnTile,
                                             move->quadrantOnTile}));
      // Adds 1 for a move with a piece on a region or a quadrant and 0 for a bare tile.
      piecesAsked += move->regionOnTile > -1 || move->quadrantOnTile > -1;

      // The client has to note its move before the session handles it, because the response
      // arrives while handleCommand is still running.
      client.requested(*move);
      session.handleCommand(current, cmd::PLACE_TILE_REQUEST, request);
      ASSERT_EQ(room.lastResponse[current], GameSession::ERRCODE_OK);

      const auto truth = contents(session.tilesBoard);
      // Every copy is compared after every turn, the waiting seats' included, so that a drift
      // shows on the turn that caused it.
      for (auto& [id, copy] : room.clients) {
        ASSERT_EQ(contents(copy.board()), truth) << "client " << id << " after turn " << turn;
        EXPECT_EQ(copy.farmers(), session.playerById(id)->customData.numFarmers) << "client " << id;
      }
      // Tractors are compared for the seat that moved, farmers for all seats.
      EXPECT_EQ(client.tractors(), session.playerById(current)->customData.numTractors);
      ++turn;
    }
    // Guards against a game that ends early and so passes the loop with hardly a check.
    EXPECT_GT(turn, 60);
    EXPECT_EQ(room.unreadable, 0);
    for (auto& [id, copy] : room.clients) EXPECT_TRUE(copy.gameOver());
  }
  // Summed over all six games, to show that the runs exercised pieces and not just bare tiles.
  EXPECT_GT(piecesAsked, 100);
}

// A board of a few tiles, from a game played with the picker.
struct Position {
  Board board;
  TilePtr drawn;
};

// Plays the given number of turns in a two-seat game with 4 farmers and 3 tractors, and returns
// the board with the tile now to be laid. Keep turns well short of a whole game, since each pick
// is used without a check. The same seed gives the same position.
Position midGame(std::uint64_t seed, int turns) {
  VirtualScheduler scheduler;
  SeededRandom sessionRandom(seed);
  SeededRandom clientRandom(seed + 1);
  RoomDelivery room;
  const GameSetup setup = onlineSetup(2, 4, 3);
  for (const auto& s : setup.seats) room.clients.emplace(s.id, TableModel(s.id));
  GameSession session(scheduler, sessionRandom, room, setup);
  session.startGame();
  for (int t = 0; t < turns; ++t) {
    const int current = session.currentPlayerID;
    const auto move = room.clients.at(current).pickMove(clientRandom);
    room.clients.at(current).requested(*move);
    session.handleCommand(current, cmd::PLACE_TILE_REQUEST, json(*move));
  }
  Position p;
  p.board = Board(session.tilesBoard.tiles());
  // Made afresh from picture and id, so it carries no rotation or cell from the session's tile.
  p.drawn = Tile::fromPic(session.currentTile->picID, session.currentTile->id);
  return p;
}

TEST(LoadMoves, EveryLegalPlacementAndPieceIsPickedAboutEquallyOften) {
  for (std::uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Position p = midGame(seed, 12);
    const auto legal = legalPlacements(p.board, *p.drawn);
    ASSERT_GT(legal.size(), 1u);
    std::map<std::tuple<int, int, int>, int> seen;
    std::set<std::pair<int, int>> piecesSeen;
    bool bare = false;
    SeededRandom random(seed);
    // With 400 picks per placement an even picker hits each about 400 times, with a standard
    // deviation of at most 20. The bounds of 300 and 500 therefore lie five deviations away, and
    // the seeds are fixed, so the outcome does not vary between runs.
    const int picks = 400 * static_cast<int>(legal.size());
    for (int i = 0; i < picks; ++i) {
      const auto m = pickMove(p.board, *p.drawn, 4, 3, random);
      ASSERT_TRUE(m);
      seen[{m->xPos, m->yPos, m->rotation}] += 1;
      if (m->regionOnTile < 0 && m->quadrantOnTile < 0) bare = true;
      piecesSeen.insert({m->regionOnTile, m->quadrantOnTile});
    }
    // Equal sizes, together with each legal placement being found below, prove that no placement
    // outside the legal list was picked.
    ASSERT_EQ(seen.size(), legal.size());
    for (const auto& at : legal) {
      const int n = seen[{at.x, at.y, at.rotation}];
      EXPECT_GT(n, 300) << at.x << "," << at.y << " r" << at.rotation;
      EXPECT_LT(n, 500) << at.x << "," << at.y << " r" << at.rotation;
    }
    EXPECT_TRUE(bare);
    // Laying the tile without a piece is always a choice, so it belongs to the expected set from
    // the start.
    std::set<std::pair<int, int>> offered{{-1, -1}};
    for (const auto& at : legal) {
      for (const auto& piece : legalPieces(p.board, *p.drawn, at, 4, 3)) offered.insert({piece.region, piece.quadrant});
    }
    // Fails both for an offered piece that was never picked and for a picked one that was never
    // offered. Pieces are pooled over all placements, not matched to each.
    EXPECT_EQ(piecesSeen, offered);
  }
}

TEST(LoadMoves, PiecesFollowTheSupply) {
  const Position p = midGame(21, 6);
  const auto legal = legalPlacements(p.board, *p.drawn);
  ASSERT_FALSE(legal.empty());
  struct SupplyCase {
    int farmers, tractors;
    bool sides, quadrants;
  };
  // Farmers go on regions and tractors on quadrants, so 1 farmer and 0 tractors must offer regions
  // and no quadrants.
  const SupplyCase cases[] = {{0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true}, {2, 2, true, true}};
  for (const SupplyCase& c : cases) {
    // Gathered over all legal placements, because a single one may have no free spot even while
    // the supply lasts.
    bool sides = false;
    bool quadrants = false;
    for (const auto& at : legal) {
      for (const auto& piece : legalPieces(p.board, *p.drawn, at, c.farmers, c.tractors)) {
        sides = sides || piece.region > -1;
        quadrants = quadrants || piece.quadrant > -1;
      }
    }
    EXPECT_EQ(sides, c.sides) << c.farmers << " farmers";
    EXPECT_EQ(quadrants, c.quadrants) << c.tractors << " tractors";
  }
}

TEST(LoadMoves, NoMoveWithoutATurnNorFromAnUnreadableRecord) {
  TableModel client(101);
  SeededRandom random(1);
  // Before any start command the client has neither a turn nor a tile, so there is nothing to
  // pick.
  EXPECT_FALSE(client.pickMove(random));
  ASSERT_TRUE(client.handle(cmd::START, json{{fld::TIME_TO_THINK, 45}, {fld::PLACES, {101, 102}},
                                              {fld::PLAYER_COLORS, json::array()}, {fld::NUM_FARMERS, 4},
                                              {fld::NUM_TRACTORS, 3}, {fld::START_TILE_INDEX, 0}}));
  // The turn goes to 102 while this client is 101: it reads the command but must not move.
  ASSERT_TRUE(client.handle(cmd::CURRENT_PLAYER_TURN, json{{fld::CURRENT_PLAYER_ID, 102}, {fld::NUM_TILES, 70},
                                                            {fld::TIME, 45}, {fld::PIC_ID, 3}}));
  EXPECT_FALSE(client.myTurn());
  EXPECT_FALSE(client.pickMove(random));
  EXPECT_FALSE(client.handle(cmd::CURRENT_PLAYER_TURN, json{{fld::CURRENT_PLAYER_ID, "x"}}));
  // A robot request whose board cannot be built is answered with nothing.
  protocol::GetPlayAi bad;
  bad.currentTile.pic = 99;
  EXPECT_FALSE(pickRobotMove(bad, random));
}

}  // namespace
}  // namespace tessaland::load
