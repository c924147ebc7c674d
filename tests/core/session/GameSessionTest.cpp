// The game session's check-then-apply path and its seats: checking a request
// answers what handling it would answer and changes nothing; applying a
// checked request is handling it; a seat is a robot because its set-up says
// so, whatever its id.

#include <gtest/gtest.h>

#include "tests/core/server/ServerHarness.h"
#include "core/session/GameSession.h"

namespace tessaland {
namespace {

using namespace harness;

// The first legal placement of the drawn tile.
Move firstLegal(SinglePlayerController& g) { return legalPlacements(g.tilesBoard, *g.currentTile).front(); }

// Searches from the newest message back, so the last response counts when there are several. A
// result of -1 means no response was found.
int lastResponseCode(const std::vector<Sent>& sent) {
  for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
    if (it->name == cmd::PLACE_TILE_RESPONSE) return it->data.at(fld::ERROR_CODE).get<int>();
  }
  return -1;
}

// Each request starts from a placement that is legal in the case's own game, so a refusal comes
// from what the case changes: the sender, the cell, the rotation, a field or the piece.
struct CheckCase {
  const char* what;
  bool fromOtherSeat;
  std::function<json(const Move&)> request;
  int code;
};

// Puts each request through one game twice: first through checkPlace, which must leave the save
// and the sent messages as they were, then through handleCommand, which must answer with the same
// code.
TEST(GameSessionCheck, AnswersAsHandlingWouldAndChangesNothing) {
  const std::vector<CheckCase> cases = {
      {"a legal placement", false, [](const Move& m) { return requestOf(m); }, GameSession::ERRCODE_OK},
      {"another player's request", true, [](const Move& m) { return requestOf(m); },
       GameSession::ERRCODE_NOT_YOUR_TURN},
      {"a cell far off the board", false,
       [](const Move& m) {
         // Only x moves, so the rotation and the piece stay those of the legal placement and
         // cannot be the cause of the refusal.
         Move off = m;
         off.x += 50;
         return requestOf(off);
       },
       GameSession::ERRCODE_INVALID_PLACE},
      {"rotation 4", false,
       [](const Move& m) {
         // Rotation 4 is refused, not wrapped round to 0.
         json r = requestOf(m);
         r[fld::ROTATION] = 4;
         return r;
       },
       GameSession::ERRCODE_INVALID_PLACE},
      {"a missing field", false,
       [](const Move& m) {
         // An absent field has to end in an error code, not in an exception that leaves the check.
         json r = requestOf(m);
         r.erase(fld::Y_POS);
         return r;
       },
       GameSession::ERRCODE_INVALID_PLACE},
      {"side 7 for the piece", false,
       [](const Move& m) {
         json r = requestOf(m);
         r[fld::REGION_ON_TILE] = 7;
         return r;
       },
       GameSession::ERRCODE_INVALID_MEEPLE_PLACE},
      {"a side and a quadrant at once", false,
       [](const Move& m) {
         // A piece goes on a side or on a quadrant, with -1 for the one not used. With both set to
         // 0 the request is refused; neither field wins over the other.
         json r = requestOf(m);
         r[fld::REGION_ON_TILE] = 0;
         r[fld::QUADRANT_ON_TILE] = 0;
         return r;
       },
       GameSession::ERRCODE_INVALID_MEEPLE_PLACE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case, because the legal case changes its game once it is handled.
    auto t = newPassGame(3, 21);
    SinglePlayerController& g = t->game();
    // The next seat in turn order, wrapping at the end: from index 2 of three seats, (2 + 1) % 3
    // gives seat 0.
    const int sender = c.fromOtherSeat ? g.places[(static_cast<std::size_t>(g.currentPlayerIndex) + 1) % 3]
                                       : g.currentPlayerID;
    const json request = c.request(firstLegal(g));
    const std::string before = g.save();
    const std::size_t mark = t->mark();

    const PlaceCheck check = g.checkPlace(sender, request);
    EXPECT_EQ(check.code, c.code);
    // Stays true even when the request is refused or comes from the wrong player: it tells whether
    // a turn is open, not whether this sender may use it.
    EXPECT_TRUE(check.turnOpen);
    EXPECT_EQ(g.save(), before);
    EXPECT_EQ(t->mark(), mark) << "a check sends nothing";

    g.handleCommand(sender, cmd::PLACE_TILE_REQUEST, request);
    EXPECT_EQ(lastResponseCode(t->since(mark)), c.code);
    // Holds in both directions: an accepted request must change the save, and a refused one must
    // leave it equal.
    EXPECT_EQ(g.save() == before, c.code != GameSession::ERRCODE_OK);
  }
}

// The controller is built but startGame is not called. The code is the same one a wrong player
// gets, so turnOpen is what tells the two situations apart.
TEST(GameSessionCheck, NoTurnIsOpenBeforeTheStart) {
  Table t(3);
  t.server = std::make_unique<SinglePlayerController>(
      t.clock, t.random, &t.client,
      SinglePlayerServer::localSetup(true, 2, 4, 3, GameSession::GAME_TYPE_STANDARD, {"blue", "red"}, {}, {}));
  const PlaceCheck before = t.game().checkPlace(9, requestOf(Move{1, 0, 0}));
  EXPECT_FALSE(before.turnOpen);
  EXPECT_EQ(before.code, GameSession::ERRCODE_NOT_YOUR_TURN);
}

TEST(GameSessionApply, ApplyingACheckedRequestIsHandlingIt) {
  for (std::uint64_t seed : {4u, 9u, 30u}) {
    SCOPED_TRACE(seed);
    auto handled = newPassGame(4, seed);
    auto applied = newPassGame(4, seed);
    // A reference to the handled game's own generator, so picking a move advances that game's
    // numbers and not the other's. Both are therefore reseeded after the pick; seed 4 on turn 3
    // gives 403 for each.
    Random& moves = handled->random;
    for (int turn = 0; turn < 25 && !handled->game().gameOver(); ++turn) {
      SinglePlayerController& h = handled->game();
      SinglePlayerController& a = applied->game();
      const json request = requestOf(randomMove(moves, h.tilesBoard, *h.currentTile));
      // The move was picked on the handled game's board. It is legal here too because the saves
      // were equal at the end of the previous turn.
      const PlaceCheck check = a.checkPlace(a.currentPlayerID, request);
      ASSERT_EQ(check.code, GameSession::ERRCODE_OK);
      // Both sides draw from the same numbers from here on.
      handled->random.reseed(seed * 100 + static_cast<std::uint64_t>(turn));
      applied->random.reseed(seed * 100 + static_cast<std::uint64_t>(turn));
      const std::size_t hm = handled->mark();
      const std::size_t am = applied->mark();
      h.handleCommand(h.currentPlayerID, cmd::PLACE_TILE_REQUEST, request);
      // Takes the request as the check returned it, already read from the JSON.
      a.applyPlace(a.currentPlayerID, check.request);
      auto handledSent = handled->since(hm);
      // Must stop the test when nothing was sent, since front() and erase() below need at least
      // one message.
      ASSERT_FALSE(handledSent.empty());
      EXPECT_EQ(handledSent.front().name, cmd::PLACE_TILE_RESPONSE);
      // Only handling answers the sender. With that first message dropped, the rest must match
      // what applying sent, in the same order.
      handledSent.erase(handledSent.begin());
      EXPECT_EQ(namesOf(handledSent), namesOf(applied->since(am)));
      // Stops at the first difference, as later turns would start from unequal positions.
      ASSERT_EQ(h.save(), a.save());
    }
  }
}

// Records what is delivered to robot seats.
class RecordingRobots final : public RobotSeats {
 public:
  void handleCommandToRobot(int robotId, const std::string& name, const json&) override {
    log.emplace_back(robotId, name);
  }
  void leave() override {}
  std::vector<std::pair<int, std::string>> log;
};

// A solo game whose robot has a positive id and whose person a negative one.
GameSetup swappedIdsSetup() {
  GameSetup s;
  s.numFarmers = 4;
  s.numTractors = 3;
  s.gameType = GameSession::GAME_TYPE_STANDARD;
  s.playerColors = {"blue", "red"};
  s.seats = {SeatSetup{-5, "Person", SeatKind::DEVICE_PERSON, std::nullopt},
             SeatSetup{20, "Robot", SeatKind::ROBOT, std::string("easy")}};
  return s;
}

TEST(GameSessionSeats, ARobotIsWhatItsSeatSaysNotItsIdsSign) {
  Table t(12);
  t.server = std::make_unique<SinglePlayerController>(t.clock, t.random, &t.client, swappedIdsSetup());
  RecordingRobots robots;
  SinglePlayerController& g = t.game();
  // Set before startGame, because the robot's START message is sent during the start and is
  // expected in the log.
  g.robotSeats = &robots;
  ASSERT_EQ(g.self, -5);
  g.startGame();
  ASSERT_EQ(g.currentPlayerID, -5);
  EXPECT_EQ(robots.log.front(), (std::pair<int, std::string>{20, cmd::START}));

  // The person's move goes to the robot, not back to the person's client.
  const std::size_t mark = t.mark();
  // Emptied so that front() below is the first message caused by this move, not one left from the
  // start.
  robots.log.clear();
  g.handleCommand(-5, cmd::PLACE_TILE_REQUEST, requestOf(firstLegal(g)));
  for (const auto& s : t.since(mark)) EXPECT_NE(s.name, cmd::PLACE_UPDATE);
  EXPECT_EQ(robots.log.front(), (std::pair<int, std::string>{20, cmd::PLACE_UPDATE}));
  ASSERT_EQ(g.currentPlayerID, 20);

  // A robot's piece that cannot stand is left off; a person's is refused.
  json badPiece = requestOf(firstLegal(g));
  badPiece[fld::REGION_ON_TILE] = 7;
  const PlaceCheck robotCheck = g.checkPlace(20, badPiece);
  EXPECT_EQ(robotCheck.code, GameSession::ERRCODE_OK);
  // The check corrects the request it returns: side 7 becomes -1, so the tile is placed without a
  // piece. Whoever applies the move has to use this request and not the JSON.
  EXPECT_EQ(robotCheck.request.region, -1);
  EXPECT_EQ(robotCheck.request.quadrant, -1);

  // Its answer goes to the robot seat.
  robots.log.clear();
  const std::size_t before = t.mark();
  g.handleCommand(20, cmd::GET_BAG_TILES, json::object());
  EXPECT_EQ(t.mark(), before);
  // Compares the whole log, so a second message to the robot would fail as well.
  EXPECT_EQ(robots.log, (std::vector<std::pair<int, std::string>>{{20, cmd::BAG_TILES_RESPONSE}}));
}

}  // namespace
}  // namespace tessaland
