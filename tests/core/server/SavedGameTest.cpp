// Saving a local game and resuming it on a new server, and records that must
// be refused whole.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/core/server/ServerHarness.h"

namespace tessaland {
namespace {

using namespace harness;
using nlohmann::json;

// Plays `turns` random moves (pieces included) by whoever's turn it is.
void play(Table& t, Random& moves, int turns) {
  // Keeps a reference to the game inside the table, so currentPlayerID, the board and the drawn
  // tile are read afresh for each move after the last command has changed them.
  SinglePlayerController& g = t.game();
  // The number of turns is an upper bound, since the loop also stops when the game ends. A caller
  // that wants a whole game passes a number larger than it can last, such as 100.
  for (int i = 0; i < turns && !g.gameOver(); ++i) {
    // The drawn tile is dereferenced without a test, so the game must have been started or resumed
    // and must hold a drawn tile whenever it is not over.
    g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                    requestOf(randomMove(moves, g.tilesBoard, *g.currentTile)));
  }
}

// Works on its own copy, so the caller's saved state keeps its order. It lets a resumed state be
// compared with the saved one as a whole, with this one permitted difference.
GameState withoutFirstOrder(GameState s) {
  s.randomPlayersOrder.clear();
  return s;
}

// Builds the expected score list in the order of the record's players. JSON arrays compare by
// position, so the server must report the seats in this order too.
json scoresOf(const std::vector<PlayerRecord>& players) {
  json list = json::array();
  for (const auto& p : players) {
    list.push_back(json{{fld::PLAYER_ID, p.id},
                        {fld::SCORE, p.customData.score},
                        {fld::NUM_FARMERS, p.customData.numFarmers},
                        {fld::NUM_TRACTORS, p.customData.numTractors}});
  }
  return list;
}

// Like scoresOf but without the score. JSON objects are equal when their keys match exactly, so a
// score sent along with the supplies would fail the comparison.
json meeplesOf(const std::vector<PlayerRecord>& players) {
  json list = json::array();
  for (const auto& p : players) {
    list.push_back(json{{fld::PLAYER_ID, p.id},
                        {fld::NUM_FARMERS, p.customData.numFarmers},
                        {fld::NUM_TRACTORS, p.customData.numTractors}});
  }
  return list;
}

struct SaveCase {
  int players;
  int turns;  // played before saving
};

// GoogleTest finds this overload by the argument's type and uses it to describe the parameter in
// its messages.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.players << " players, saved after " << c.turns; }

class SaveAndResume : public ::testing::TestWithParam<SaveCase> {};

// Plays a game for some turns, saves it, resumes it on a second server and then plays both on in
// step. The two must agree in their state, in what the table is told and in the commands that
// follow.
TEST_P(SaveAndResume, ResumedGameIsTheSavedGame) {
  const SaveCase c = GetParam();
  auto original = newPassGame(c.players, 40 + static_cast<std::uint64_t>(c.turns));
  SeededRandom moves(99);
  play(*original, moves, c.turns);
  // A running game is needed here, because the checks below read the saved state's drawn tile and
  // expect a further turn to be announced.
  ASSERT_FALSE(original->game().gameOver());

  // A copy, so that playing the original on to its end further down cannot alter what the resumed
  // game is compared with.
  const GameState saved = *original->game().saveState();
  const std::string text = original->game().save();
  EXPECT_EQ(json::parse(text), json(saved));

  auto resumed = serverForRecord(saved, 5);
  // restoreGame returns an empty text on success and otherwise the reason for refusing, so
  // comparing with "" shows that reason when the test fails.
  ASSERT_EQ(resumed->game().restoreGame(json::parse(text)), "");
  SinglePlayerController& r = resumed->game();

  // The same game, except that a resumed game no longer knows its first order.
  EXPECT_EQ(*r.saveState(), withoutFirstOrder(saved));
  // Checks that the key is still written, as an empty list. Had it been left out, the lookup would
  // give null, which is not equal to an empty array.
  EXPECT_EQ(json::parse(r.save())[fld::RANDOM_PLAYERS_ORDER], json::array());
  // An ASSERT rather than an EXPECT, because the next line dereferences the tile.
  ASSERT_TRUE(r.currentTile);
  EXPECT_EQ(r.currentTile->id, original->game().currentTile->id);

  // What the table is sent on resume; the device goes to the player whose
  // turn it was.
  const auto sent = resumed->since(0);
  // Stops the test when the sequence differs, which also guarantees that the indexes 0 to 7 used
  // below exist.
  ASSERT_EQ(namesOf(sent), (std::vector<std::string>{cmd::PLAYERS_INFO, PASS_TO, cmd::START, cmd::RESTORE_GAME,
                                                       cmd::UPDATE_SCORES, cmd::UPDATE_MEEPLES, PASS_TO,
                                                       cmd::CURRENT_PLAYER_TURN}));
  // The extra parentheses around the expected value keep the commas inside its braces from being
  // taken for separate macro arguments.
  EXPECT_EQ(sent[0].data, (json{{fld::PLAYERS_INFO, saved.players}}));
  EXPECT_EQ(sent[1].data, saved.currentPlayerID);
  json colors = json::array();
  for (const auto& p : saved.players) colors.push_back(json{{fld::PLAYER_ID, p.id}, {fld::COLOR, p.customData.color}});
  // START is expected with the full 4 farmers and 3 tractors in each case, even after 60 turns.
  // What the players still hold is told separately by UPDATE_SCORES and UPDATE_MEEPLES.
  EXPECT_EQ(sent[2].data, (json{{fld::TIME_TO_THINK, 45},
                                {fld::PLACES, saved.places},
                                {fld::PLAYER_COLORS, colors},
                                {fld::NUM_FARMERS, 4},
                                {fld::NUM_TRACTORS, 3},
                                {fld::START_TILE_INDEX, saved.startTileIndex}}));
  EXPECT_EQ(sent[3].data, (json{{fld::BOARD, saved.tilesBoard}}));
  EXPECT_EQ(sent[4].data, (json{{fld::SCORES, scoresOf(saved.players)}, {fld::TIMEOUT, 0}}));
  // The panels start from the saved supplies, not from a new game's.
  EXPECT_EQ(sent[5].data, (json{{fld::MEEPLES, meeplesOf(saved.players)}, {fld::TIMEOUT, 0}}));
  EXPECT_EQ(sent[6].data, saved.currentPlayerID);
  // The number of tiles is that of the bag alone; the drawn tile is already out of it and is named
  // by its picture. The turn starts after the resume delay, unlike the score and supply updates
  // with their timeout of 0.
  EXPECT_EQ(sent[7].data, (json{{fld::CURRENT_PLAYER_ID, saved.currentPlayerID},
                                {fld::NUM_TILES, saved.tilesBag.size()},
                                {fld::TIMEOUT, SinglePlayerController::RESUME_TURN_DELAY_MS},
                                {fld::TIME, 45},
                                {fld::PIC_ID, saved.currentTile->pic}}));

  // From here on both servers draw the same numbers; the same moves must
  // then give the same commands, to the end of the game.
  original->random.reseed(123);
  // Both generators must be set to the same number at this point. The original has already drawn
  // from its own during the opening turns, so without this the two bags would yield different
  // tiles.
  resumed->random.reseed(123);
  // The marks leave out what was sent before, which differs: one table has seen a game being
  // played, the other a game being resumed.
  const std::size_t fromOriginal = original->mark();
  const std::size_t fromResumed = resumed->mark();
  // Two generators with one seed, not one shared by both games. A shared one would hand the second
  // game the numbers after those the first had used, and the moves would differ.
  SeededRandom movesA(7);
  SeededRandom movesB(7);
  play(*original, movesA, 100);
  play(*resumed, movesB, 100);
  EXPECT_TRUE(r.gameOver());
  const auto a = original->since(fromOriginal);
  const auto b = resumed->since(fromResumed);
  // Equal name lists also have equal lengths, so b[i] below stays in range for each index of a.
  ASSERT_EQ(namesOf(a), namesOf(b));
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].data, b[i].data) << i << ": " << a[i].name;
}

// Each number of seats from 2 to 5 is paired with a later moment, from a game saved before its
// first move to one saved after 60 turns.
INSTANTIATE_TEST_SUITE_P(MidGame, SaveAndResume,
                         ::testing::Values(SaveCase{2, 0}, SaveCase{3, 12}, SaveCase{4, 33}, SaveCase{5, 60}));

TEST(ResumeVariants, WithoutDrawnTileTheBagsFirstFittingTileIsDrawn) {
  // The tile drawn at the start goes back to the front of the bag: it fits.
  GameState s = freshPassRecord(2);
  // The id is noted and the tile copied into the bag before the reset below, since after it there
  // is no drawn tile left to read.
  const int drawnAtStart = s.currentTile->id;
  s.tilesBag.insert(s.tilesBag.begin(), *s.currentTile);
  s.currentTile.reset();
  auto t = serverForRecord(s, 1);
  ASSERT_EQ(t->game().restoreGame(json(s)), "");
  ASSERT_TRUE(t->game().currentTile);
  EXPECT_EQ(t->game().currentTile->id, drawnAtStart);
  // The record's bag already includes the tile that was put back, so drawing it again leaves
  // exactly one fewer.
  EXPECT_EQ(t->game().tilesBag.size(), s.tilesBag.size() - 1);
  EXPECT_EQ(t->since(0).back().data[fld::PIC_ID], t->game().currentTile->picID);
}

// Records a game could not have written, which the reader takes: whatever it
// does with them, a resumed game must not break its own rules.
class ImplausibleRecord : public ::testing::Test {
 protected:
  // Two cloisters (all sides farmland): the start, and one far up the board.
  // Player 9 has drawn another cloister.
  GameState record(Cell far, int scoreOf9 = 0) {
    // Starts from a valid record for two and replaces the board, bag and drawn tile together. The
    // tiles have the ids 1 to 6, because a record that uses one id twice is refused for that
    // alone.
    GameState s = freshPassRecord(2);
    s.tilesBoard = {tileRecord(11, 1, Cell{0, 0}), tileRecord(11, 2, far)};
    // The index counts from zero while pictures count from one, so 10 belongs to the start tile's
    // picture 11. The fixtures below pair 31 with picture 32 and 4 with picture 5 in the same way.
    s.startTileIndex = 10;
    s.tilesBag = {tileRecord(11, 3), tileRecord(11, 4), tileRecord(24, 5)};
    s.currentTile = tileRecord(11, 6);
    s.currentPlayerID = 9;
    s.currentPlayerIndex = 0;
    // The score goes to seat 0, so this relies on freshPassRecord giving that seat to player 9.
    s.players[0].customData.score = scoreOf9;
    return s;
  }
};

TEST_F(ImplausibleRecord, EveryPlaceOfferedForTheDrawnTileIsTaken) {
  // The cell above the far cloister is (0, -999), the cell that stands for
  // "not on the board".
  const GameState s = record(Cell{0, -998});
  // The options are worked out on a board built straight from the record, apart from any server.
  // They are then put to the server one by one.
  const Board board(Tile::toTilesServer(s.tilesBoard));
  const auto options = getPlaceOptions(board, *Tile::toTileServer(*s.currentTile));
  // Without an option the loop would not run and the test would pass without having checked
  // anything.
  ASSERT_FALSE(options.empty());
  for (const auto& option : options) {
    SCOPED_TRACE(std::to_string(option.x) + "," + std::to_string(option.y));
    // Each option needs a new server, since a tile that is taken changes the board and passes the
    // turn.
    auto t = serverForRecord(s, 1);
    // Leaving the whole test is enough, as the same record would be given to the server for each
    // remaining option.
    if (!t->game().restoreGame(json(s)).empty()) return;  // refusing the record is an answer too
    const std::size_t m = t->mark();
    t->game().handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(Move{option.x, option.y, option.rotation}));
    // The first message after the mark must be the answer to the request, and error code 0 means
    // that the tile was taken. at(0) throws if nothing was sent, which also fails the test.
    EXPECT_EQ(t->since(m).at(0).data, (json{{fld::ERROR_CODE, 0}}));
  }
}

TEST_F(ImplausibleRecord, AScoreNeverWrapsAround) {
  // Player 9, at the largest score, closes the first cloister's ring and
  // scores it at the end of the game.
  GameState s = record(Cell{5, 0}, std::numeric_limits<int>::max());
  // The start tile is written again with a piece of player 9 on side 4; the -1 says that it stands
  // on no quadrant.
  s.tilesBoard[0] = tileRecord(11, 1, Cell{0, 0}, 0, 4, -1, 9);
  // With an empty bag the one placement below is the last, so the final scoring follows at once.
  s.tilesBag.clear();
  auto t = serverForRecord(s, 1);
  if (!t->game().restoreGame(json(s)).empty()) return;  // refusing the record is an answer too
  t->game().handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(Move{1, 0, 0}));
  ASSERT_TRUE(t->game().gameOver());
  // The score starts at the largest int, 2147483647, so nothing can exceed it and the check passes
  // when the score stays there. A sum that wrapped round would be negative and fail.
  EXPECT_GE(t->game().getPlrData(9)->score, s.players[0].customData.score);
}

// A piece that returns to its owner raises the supply, here from 1000 towards 1001. The game may
// not save a number that its own reader would then refuse.
TEST_F(ImplausibleRecord, ItsGameSavesAsARecordThatReadsBack) {
  // Player 9 holds the most farmers a record may give, and one more on the
  // road that the drawn road end closes.
  GameState s = record(Cell{5, 0});
  s.tilesBoard[0] = tileRecord(32, 1, Cell{0, 0}, 0, 3, -1, 9);
  s.startTileIndex = 31;
  s.currentTile = tileRecord(32, 6);
  s.players[0].customData.numFarmers = 1000;
  auto t = serverForRecord(s, 1);
  if (!t->game().restoreGame(json(s)).empty()) return;  // refusing the record is an answer too
  // The drawn tile has the same picture as the start tile. Laid next to it at (0, 1) with rotation
  // 2, it turns its road end towards the other one, and the two ends make a closed road.
  t->game().handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(Move{0, 1, 2}));
  // Makes sure that the farmer has left the tile. If it were still there the supply would not have
  // grown, and the check on the save would prove nothing.
  ASSERT_FALSE(t->game().tilesBoard.at(0, 0)->meeple) << "the road was not scored";
  // Parsing alone would accept any number; it is the conversion to GameState that applies the
  // reader's limits and throws when one is passed.
  EXPECT_NO_THROW((void)json::parse(t->game().save()).get<GameState>());
}

// Tiles that fit nowhere: start tile 5 has bonus fields on all four sides;
// picture 19 (four road ends) joins none of them nor the fields of 2.
class UnfittingTiles : public ::testing::Test {
 protected:
  // Resumes a game whose board is the start tile alone and whose drawn tile, picture 2, does fit.
  // The given bag decides what can happen after that tile is laid.
  void restore(std::vector<TileServerSerialize> bag) {
    GameState s = freshPassRecord(2);
    s.tilesBoard = {tileRecord(5, 1, Cell{0, 0})};
    s.startTileIndex = 4;
    s.currentTile = tileRecord(2, 2);
    s.tilesBag = std::move(bag);
    // Takes the first player of the turn order together with index 0, so that the id and the index
    // name the same place.
    s.currentPlayerID = s.places[0];
    s.currentPlayerIndex = 0;
    table = serverForRecord(s, 3);
    // ASSERT macros leave the function with a plain return, which is why these helpers return void
    // and hand their results over through the fixture's members.
    ASSERT_EQ(table->game().restoreGame(json(s)), "");
  }
  void placeDrawnTile() {
    SinglePlayerController& g = table->game();
    // front() below needs at least one legal placement, so an empty list has to stop the helper
    // here.
    ASSERT_FALSE(legalPlacements(g.tilesBoard, *g.currentTile).empty());
    // Set just before the command, so that since(mark) gives what this one turn caused and nothing
    // from the resume.
    mark = table->mark();
    g.handleCommand(g.currentPlayerID, cmd::PLACE_TILE_REQUEST,
                    requestOf(legalPlacements(g.tilesBoard, *g.currentTile).front()));
  }
  std::unique_ptr<Table> table;
  std::size_t mark = 0;
};

// The bag holds ids 3, 4 and 5. After the placement, id 3 (picture 19) fits nowhere and is passed
// over, id 4 (picture 2) is drawn, and ids 3 and 5 remain.
TEST_F(UnfittingTiles, TileThatFitsNowhereStaysInTheBag) {
  restore({tileRecord(19, 3), tileRecord(2, 4), tileRecord(19, 5)});
  placeDrawnTile();
  SinglePlayerController& g = table->game();
  ASSERT_FALSE(g.gameOver());
  EXPECT_EQ(g.currentTile->id, 4);
  std::vector<int> bagIds;
  for (const auto& tile : g.tilesBag) bagIds.push_back(tile->id);
  // The comparison covers the order as well: tiles that were passed over keep their places in the
  // bag.
  EXPECT_EQ(bagIds, (std::vector<int>{3, 5}));
  const auto sent = table->since(mark);
  ASSERT_EQ(sent.back().name, cmd::CURRENT_PLAYER_TURN);
  EXPECT_EQ(sent.back().data[fld::NUM_TILES], 2);
  EXPECT_EQ(sent.back().data[fld::PIC_ID], 2);
}

// Both remaining tiles are picture 19, so after the placement there is nothing to draw. The game
// must end although the bag is not empty.
TEST_F(UnfittingTiles, NothingFitsEndsTheGameWithTilesInTheBag) {
  restore({tileRecord(19, 3), tileRecord(19, 4)});
  placeDrawnTile();
  SinglePlayerController& g = table->game();
  EXPECT_TRUE(g.gameOver());
  // The list is exact, so no further turn may be announced between the answer to the placement and
  // the end of the game.
  EXPECT_EQ(namesOf(table->since(mark)),
            (std::vector<std::string>{cmd::PLACE_TILE_RESPONSE, cmd::GAME_OVER, cmd::PLAY_SCORE_ANIMATIONS,
                                      cmd::UPDATE_MEEPLES, cmd::UPDATE_SCORES}));
  EXPECT_EQ(g.tilesBag.size(), 2u);
  // A new mark separates the answer to the bag request from the messages of the final scoring. The
  // request is answered although the game is over.
  const std::size_t m = table->mark();
  g.handleCommand(9, cmd::GET_BAG_TILES, json::object());
  ASSERT_EQ(table->since(m).size(), 1u);
  // Pictures are keyed by their number as text. NOW counts the two tiles in this made-up bag,
  // while TOTAL stays at 1 and does not follow the bag, so NOW may be the larger.
  EXPECT_EQ(table->since(m)[0].data[fld::BAG_TILES]["19"], (json{{fld::NOW, 2}, {fld::TOTAL, 1}}));
}

// Damaged and hostile records: each is refused whole with a reason, nothing
// reaches the table and the server stays as built.
struct Damage {
  // Also becomes the test's name, with an underscore for each character that is not a letter or
  // digit: "board rotation -1" turns into board_rotation__1. Test names must be unique, so two
  // descriptions may not differ in punctuation alone.
  std::string what;
  // Changes the record it is given in place. The test passes a copy, so the shared sample stays
  // whole for the other cases.
  std::function<void(json&)> apply;
  bool solo = false;  // damages a solo game's record (else a pass-to-player game's)
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

// Returns a reference into the record, so callers can write through it. The index must exist, 0 to
// 2 in the sample: indexing a JSON array past its end through a non-const value would add null
// entries instead of failing.
json& boardTile(json& j, std::size_t i) { return j[fld::TILES_BOARD][i]; }

// Collects the cases from one main list, four themed groups and a loop over required fields. A
// case should spoil one thing and leave the rest in order, so that a refusal shows that this very
// rule is kept.
std::vector<Damage> damages() {
  std::vector<Damage> d = {
      {"the record as unparsed text", [](json& j) { j = j.dump().substr(0, 200); }},
      {"null", [](json& j) { j = nullptr; }},
      {"a list", [](json& j) { j = json::array({j}); }},
      {"selfID a text", [](json& j) { j[fld::SELF_ID] = "9"; }},
      {"isPassToPlayer a number", [](json& j) { j[fld::IS_PASS_TO_PLAYER] = 1; }},
      {"gameType a number", [](json& j) { j[fld::GAME_TYPE] = 7; }},
      {"tilesBag an object", [](json& j) { j[fld::TILES_BAG] = json::object(); }},
      {"tilesBoard a text", [](json& j) { j[fld::TILES_BOARD] = "board"; }},
      {"places holding a text", [](json& j) { j[fld::PLACES][1] = "10"; }},
      {"playerColors holding a number", [](json& j) { j[fld::PLAYER_COLORS][0] = 3; }},
      {"numFarmers a text", [](json& j) { j[fld::NUM_FARMERS] = "4"; }},
      {"currentPlayerID a fraction", [](json& j) { j[fld::CURRENT_PLAYER_ID] = 9.5; }},
      {"players an object", [](json& j) { j[fld::PLAYERS] = json::object(); }},
      {"players a number", [](json& j) { j[fld::PLAYERS] = 3; }},
      {"a player's id a text", [](json& j) { j[fld::PLAYERS][0][fld::ID] = "9"; }},
      {"a player without nickname", [](json& j) { j[fld::PLAYERS][1].erase(fld::NICKNAME); }},
      {"customData a text", [](json& j) { j[fld::PLAYERS][0][fld::CUSTOM_DATA] = "x"; }},
      {"a score that is true", [](json& j) { j[fld::PLAYERS][0][fld::CUSTOM_DATA][fld::SCORE] = true; }},
      {"negative farmers", [](json& j) { j[fld::PLAYERS][1][fld::CUSTOM_DATA][fld::NUM_FARMERS] = -1; }},
      {"two seats with one id", [](json& j) { j[fld::PLAYERS][1][fld::ID] = j[fld::PLAYERS][0][fld::ID]; }},
      {"six seats",
       [](json& j) {
         // The sample has three seats, so three more make six. The ids 20 to 22 are new, which
         // keeps this apart from the case of two seats with one id.
         for (int id = 20; id < 23; ++id) {
           json p = j[fld::PLAYERS][0];
           p[fld::ID] = id;
           j[fld::PLAYERS].push_back(p);
         }
       }},
      {"a turn order with an unknown seat", [](json& j) { j[fld::PLACES].push_back(77); }},
      {"bag picture 0", [](json& j) { j[fld::TILES_BAG][0]["pic"] = 0; }},
      {"bag picture 36", [](json& j) { j[fld::TILES_BAG][3]["pic"] = 36; }},
      {"board picture a text", [](json& j) { boardTile(j, 0)["pic"] = "5"; }},
      {"board rotation 5", [](json& j) { boardTile(j, 1)["rotation"] = 5; }},
      {"board rotation -1", [](json& j) { boardTile(j, 0)["rotation"] = -1; }},
      {"a turned bag tile", [](json& j) { j[fld::TILES_BAG][2]["rotation"] = 1; }},
      {"a bag tile on a cell", [](json& j) { j[fld::TILES_BAG][0]["indexes"] = json{{"x", 3}, {"y", 1}}; }},
      {"the drawn tile on a cell", [](json& j) { j[fld::CURRENT_TILE]["indexes"] = json{{"x", 0}, {"y", 5}}; }},
      {"the drawn tile also on the board",
       [](json& j) { j[fld::CURRENT_TILE]["id"] = boardTile(j, 1)["id"]; }},
      {"a bag tile also on the board", [](json& j) { j[fld::TILES_BAG][5]["id"] = boardTile(j, 0)["id"]; }},
      {"two board tiles on one cell", [](json& j) { boardTile(j, 2)["indexes"] = boardTile(j, 1)["indexes"]; }},
      {"a board tile off the board", [](json& j) { boardTile(j, 1)["indexes"] = json{{"x", -999}, {"y", -999}}; }},
      {"a board tile without cell", [](json& j) { boardTile(j, 1).erase("indexes"); }},
      {"a drawn tile carrying a piece",
       [](json& j) { j[fld::CURRENT_TILE]["meeple"] = boardTile(j, 0)["meeple"]; }},
      {"a piece on a side and a quadrant",
       [](json& j) {
         // A piece stands either on a side or on a quadrant, with -1 for the one not used. Each 1
         // would do by itself; it is the pair that is wrong.
         json& m = boardTile(j, 0)["meeple"];
         m[fld::REGION_ON_TILE] = 1;
         m[fld::QUADRANT_ON_TILE] = 1;
       }},
      {"a piece on side 5", [](json& j) { boardTile(j, 0)["meeple"][fld::REGION_ON_TILE] = 5; }},
      {"a piece that is a list", [](json& j) { boardTile(j, 0)["meeple"] = json::array(); }},
      {"start tile index 35", [](json& j) { j[fld::START_TILE_INDEX] = 35; }},
      {"numFarmers 1e300", [](json& j) { j[fld::NUM_FARMERS] = 1e300; }},
      {"numTractors -1", [](json& j) { j[fld::NUM_TRACTORS] = -1; }},
      {"a cell at 1e300", [](json& j) { boardTile(j, 1)["indexes"]["x"] = 1e300; }},
      {"a board tile at the edge of int",
       [](json& j) { boardTile(j, 2)["indexes"] = json{{"x", 2147483647}, {"y", 0}}; }},
      {"a tile id at -1e300", [](json& j) { j[fld::TILES_BAG][0]["id"] = -1e300; }},
      {"currentPlayerID 1e300", [](json& j) { j[fld::CURRENT_PLAYER_ID] = 1e300; }},
      {"a score of 1e300", [](json& j) { j[fld::PLAYERS][0][fld::CUSTOM_DATA][fld::SCORE] = 1e300; }},
      {"selfID past the integers", [](json& j) { j[fld::SELF_ID] = 4294967296LL; }},
  };
  const std::vector<Damage> seats = {
      {"no seats",
       [](json& j) {
         // The turn order is emptied along with the seats, as it would otherwise name players who
         // are gone and could be refused for that instead.
         j[fld::PLAYERS] = json::array();
         j[fld::PLACES] = json::array();
       }},
      {"one seat",
       [](json& j) {
         // The seats are cut down first, and the turn order, selfID and current player are then
         // all taken from the one that is left. No reference to a removed seat remains in these
         // fields to be blamed instead of the number of seats.
         j[fld::PLAYERS] = json::array({j[fld::PLAYERS][0]});
         j[fld::PLACES] = json::array({j[fld::PLAYERS][0][fld::ID]});
         j[fld::SELF_ID] = j[fld::PLAYERS][0][fld::ID];
         j[fld::CURRENT_PLAYER_ID] = j[fld::PLAYERS][0][fld::ID];
       }},
      {"a turn order naming a seat twice", [](json& j) { j[fld::PLACES].push_back(j[fld::PLACES][0]); }},
      {"a turn order of 30000 entries",
       [](json& j) {
         // The order is copied before it grows, so that the index runs over the original seats.
         // With three of them, entry 3 is the first seat again, and the list stays made of known
         // ids.
         const json seats = j[fld::PLACES];
         for (std::size_t i = 0; i < 30000; ++i) j[fld::PLACES].push_back(seats[i % seats.size()]);
       }},
      {"a turn order without the last seat", [](json& j) { j[fld::PLACES].erase(j[fld::PLACES].size() - 1); }},
      {"a turn order that is empty", [](json& j) { j[fld::PLACES] = json::array(); }},
      {"selfID naming no seat", [](json& j) { j[fld::SELF_ID] = 12; }},
      {"an unknown current player", [](json& j) { j[fld::CURRENT_PLAYER_ID] = 12; }},
      {"a first order of 30000 entries",
       [](json& j) { j[fld::RANDOM_PLAYERS_ORDER] = std::vector<int>(30000, 9); }},
      {"selfID a robot seat of a solo game", [](json& j) { j[fld::SELF_ID] = -1; }, true},
      {"selfID naming no seat of a solo game", [](json& j) { j[fld::SELF_ID] = 10; }, true},
      {"an unknown current player of a solo game", [](json& j) { j[fld::CURRENT_PLAYER_ID] = -3; }, true},
  };
  // Colours must be refused both in the seats and in the game's own list. The cases cover unknown
  // names, other spelling, an empty text, repeats and too many.
  const std::vector<Damage> colours = {
      {"a colour leading out of the pictures",
       [](json& j) { j[fld::PLAYERS][0][fld::CUSTOM_DATA][fld::COLOR] = "../../../outside"; }},
      {"a colour the set-up does not offer",
       [](json& j) { j[fld::PLAYERS][1][fld::CUSTOM_DATA][fld::COLOR] = "orange"; }},
      {"a colour in capitals", [](json& j) { j[fld::PLAYERS][1][fld::CUSTOM_DATA][fld::COLOR] = "RED"; }},
      {"an empty colour", [](json& j) { j[fld::PLAYERS][2][fld::CUSTOM_DATA][fld::COLOR] = ""; }},
      {"two seats of one colour",
       [](json& j) {
         // Both seats then have a colour that is valid by itself, so the repetition is what must
         // be noticed.
         j[fld::PLAYERS][1][fld::CUSTOM_DATA][fld::COLOR] = j[fld::PLAYERS][0][fld::CUSTOM_DATA][fld::COLOR];
       }},
      {"a game colour leading out of the pictures", [](json& j) { j[fld::PLAYER_COLORS][1] = "../red"; }},
      {"a game colour named twice", [](json& j) { j[fld::PLAYER_COLORS][1] = j[fld::PLAYER_COLORS][0]; }},
      {"six game colours",
       [](json& j) { j[fld::PLAYER_COLORS] = {"blue", "red", "green", "purple", "yellow", "blue"}; }},
      {"a robot's colour leading out of the pictures",
       [](json& j) { j[fld::PLAYERS][1][fld::CUSTOM_DATA][fld::COLOR] = "../red"; }, true},
  };
  // Names of 15 letters are one past the 14 that resume in SaveLimitsTest.cpp, and the Cyrillic
  // one shows that characters count, not bytes. The name that is not UTF-8 is written as two
  // literals because the A of "Ann" is a hex digit and would be read as part of the escape before
  // it.
  const std::vector<Damage> texts = {
      {"a name of 15 letters", [](json& j) { j[fld::PLAYERS][0][fld::NICKNAME] = "Abcdefghijklmno"; }},
      {"a name of 15 Cyrillic letters",
       [](json& j) { j[fld::PLAYERS][1][fld::NICKNAME] = "Абвгдежзийклмно"; }},
      {"a name that is not UTF-8", [](json& j) { j[fld::PLAYERS][0][fld::NICKNAME] = "\xff\xfe" "Ann"; }},
      {"a name of 10 MB", [](json& j) { j[fld::PLAYERS][0][fld::NICKNAME] = std::string(10u << 20, 'x'); }},
      {"an avatar of 300 letters", [](json& j) { j[fld::PLAYERS][0][fld::AVATAR] = std::string(300, 'a'); }},
      {"a gender of 1 MB", [](json& j) { j[fld::PLAYERS][2][fld::GENDER] = std::string(1u << 20, 'm'); }},
      {"a client of 300 letters", [](json& j) { j[fld::PLAYERS][1][fld::CLIENT] = std::string(300, 'c'); }},
      {"an external id of 1 MB", [](json& j) { j[fld::PLAYERS][1][fld::EXTERNAL_ID] = std::string(1u << 20, '1'); }},
      {"extras holding a long text",
       [](json& j) { j[fld::PLAYERS][0][fld::EXTRAS] = json{{"note", std::string(1000, 'x')}}; }},
      {"extras with a long key", [](json& j) { j[fld::PLAYERS][0][fld::EXTRAS] = json{{std::string(1000, 'k'), 1}}; }},
      {"a game type of 1 MB", [](json& j) { j[fld::GAME_TYPE] = std::string(1u << 20, 's'); }},
      {"a robot level of 1000 letters",
       [](json& j) { j[fld::PLAYERS][1][fld::CUSTOM_DATA][fld::ROBOT_LEVEL] = std::string(1000, 'h'); }, true},
      {"a game robot level of 1000 letters", [](json& j) { j[fld::ROBOT_LEVELS][0] = std::string(1000, 'h'); }, true},
      {"a long text where the game has none", [](json& j) { j["note"] = std::string(1u << 20, 'n'); }},
  };
  const std::vector<Damage> sizes = {
      // Within the whole record's limit, but extras go into every later save.
      {"extras holding 100 values",
       [](json& j) { j[fld::PLAYERS][1][fld::EXTRAS] = json{{"pad", std::vector<int>(99, 0)}}; }},
      {"extras holding a million values",
       [](json& j) { j[fld::PLAYERS][0][fld::EXTRAS] = json{{"pad", std::vector<int>(1'000'000, 0)}}; }},
      {"a piece's cell holding 100000 feature entries",
       [](json& j) { boardTile(j, 0)["meeple"]["tileIndexes"]["featureData"] = std::vector<int>(100'000, 1); }},
      {"a field the game does not write holding a million values",
       [](json& j) { j["pad"] = std::vector<int>(1'000'000, 0); }},
      {"60000 seats",
       [](json& j) {
         // The new list is built aside and put in place at the end, since each copy is taken from
         // the record's own first seat. Ids from 100 upwards keep the seats distinct.
         json seats = json::array();
         for (int id = 0; id < 60000; ++id) {
           json p = j[fld::PLAYERS][0];
           p[fld::ID] = 100 + id;
           seats.push_back(p);
         }
         j[fld::PLAYERS] = seats;
       }},
      {"six robot levels", [](json& j) { j[fld::ROBOT_LEVELS] = std::vector<std::string>(6, "easy"); }, true},
      {"a bag of 83 tiles",
       [](json& j) {
         // Fills the bag up to 83 whatever it held before. Ids from 1000 upwards are meant to stay
         // clear of the real tiles, so that the number of tiles is at fault and not a repeated id.
         for (int id = 0; j[fld::TILES_BAG].size() < 83; ++id) {
           json t = j[fld::TILES_BAG][0];
           t["id"] = 1000 + id;
           j[fld::TILES_BAG].push_back(t);
         }
       }},
  };
  for (const auto* group : {&seats, &colours, &texts, &sizes}) d.insert(d.end(), group->begin(), group->end());
  // Every field the resume needs.
  for (const char* key : {fld::PLAYERS, fld::SELF_ID, fld::CURRENT_PLAYER_INDEX, fld::PLACES, fld::CURRENT_PLAYER_ID,
                          fld::IS_PASS_TO_PLAYER, fld::GAME_TYPE, fld::TILES_BAG, fld::TILES_BOARD,
                          fld::START_TILE_INDEX, fld::PLAYER_COLORS, fld::NUM_FARMERS, fld::NUM_TRACTORS,
                          fld::TIME_TO_THINK}) {
    // The key is captured by value because the function runs long after this loop has ended. The
    // drawn tile is not among the keys, since a record without one is resumed by drawing from the
    // bag.
    d.push_back({std::string("without ") + key, [key](json& j) { j.erase(key); }});
  }
  return d;
}

// A record from a real game, with pieces on the board: the first board tile
// carries a farmer.
const json& sampleRecord() {
  // Built once on first use and then shared by the tests, so anyone who wants to change it has to
  // copy it first.
  static const json record = [] {
    GameState s = freshPassRecord(3, 21);
    // The start tile takes a farmer on its centre or first featured side.
    TilePtr start = Tile::toTileServer(s.tilesBoard[0]);
    for (int side = 0; side < 5; ++side) {
      // Not each side has a feature, and a piece needs one to stand on. The loop takes the first
      // that does and then stops, so a single farmer is placed.
      if (start->featureObjs[static_cast<std::size_t>(side)]) {
        start->setModelMeeple(side, -1, 10);
        break;
      }
    }
    // The tile object is separate from the record, so the farmer appears in the record only once
    // the tile is written back.
    s.tilesBoard[0] = start->getSerializableTile();
    // The farmer came from player 10's supply.
    for (auto& p : s.players) {
      if (p.id == 10) p.customData.numFarmers -= 1;
    }
    // Two more tiles from the bag, laid where they fit.
    Board board(Tile::toTilesServer(s.tilesBoard));
    // Goes on until the board has three tiles, because the damages address board tiles 0, 1 and 2.
    // The bag must not run out first, as back() needs a tile.
    while (s.tilesBoard.size() < 3) {
      TilePtr t = Tile::toTileServer(s.tilesBag.back());
      // Taken out before the fit is tested. A tile that fits nowhere is thereby dropped; if it
      // stayed, the loop would try the same one for ever.
      s.tilesBag.pop_back();
      const auto fits = legalPlacements(board, *t);
      if (fits.empty()) continue;
      const Move m = fits.front();
      t->rotate(m.rotation, false);
      t->position(m.x, m.y);
      // Added after it has been turned and positioned, so that the next tile is fitted against
      // this one too and cannot be given the same cell.
      board.add(t);
      s.tilesBoard.push_back(t->getSerializableTile());
    }
    // Parentheses matter here: braces could wrap the record in a one-element array instead of
    // converting it.
    return json(s);
  }();
  return record;
}

// A record of a real solo game: person 9 against robots -1 and -2.
const json& soloSampleRecord() {
  static const json record = json(freshSoloRecord(3, 21));
  return record;
}

class DamagedRecord : public ::testing::TestWithParam<Damage> {};

// Guards the cases below: if a sample were refused even without damage, each damaged copy would be
// refused as well and those tests would pass for the wrong reason.
TEST(DamagedRecordBase, TheUndamagedRecordsResume) {
  const GameState s = sampleRecord().get<GameState>();
  // Several damages edit or copy the piece on the first board tile, so it has to be there.
  ASSERT_TRUE(s.tilesBoard[0].meeple);
  for (const json* record : {&sampleRecord(), &soloSampleRecord()}) {
    auto t = serverForRecord(record->get<GameState>(), 1);
    EXPECT_EQ(t->game().restoreGame(*record), "");
    EXPECT_FALSE(t->since(0).empty());
  }
}

TEST_P(DamagedRecord, IsRefusedWithNothingSentAndNothingStarted) {
  const json& base = GetParam().solo ? soloSampleRecord() : sampleRecord();
  json record = base;
  GetParam().apply(record);
  // The server is built from the undamaged record, because many damaged ones cannot be converted
  // to a GameState at all.
  auto t = serverForRecord(base.get<GameState>(), 1);
  SinglePlayerController& g = t->game();

  const std::string problem = g.restoreGame(record);
  EXPECT_FALSE(problem.empty());
  // The message after << is evaluated only when the check fails, that is when something was sent,
  // so front() is never called on an empty list.
  EXPECT_TRUE(t->since(0).empty()) << t->since(0).front().name;

  // Still as built: no seats, no tiles, no turn, nothing to save.
  EXPECT_TRUE(g.players.empty());
  EXPECT_TRUE(g.tilesBoard.empty());
  EXPECT_TRUE(g.tilesBag.empty());
  EXPECT_FALSE(g.currentTile);
  EXPECT_FALSE(g.gameOver());
  // With no game in progress, save gives an empty text instead of a record.
  EXPECT_EQ(g.save(), "");
  // Player 9 has a seat in both samples, so a partly restored game might accept this move. The
  // refusal as not their turn shows that no turn was taken over.
  g.handleCommand(9, cmd::PLACE_TILE_REQUEST, requestOf(Move{0, 1, 0}));
  // Still counted from 0: the answer to this request is the first message that the table has ever
  // received.
  ASSERT_EQ(t->since(0).size(), 1u);
  EXPECT_EQ(t->since(0)[0].data, (json{{fld::ERROR_CODE, SinglePlayerController::ERRCODE_NOT_YOUR_TURN}}));
}

// A list longer than any game writes is refused by its length before its
// entries are read: here the entries past the limit are unreadable, and the
// refusal must name the length.
TEST(DamagedRecordLists, AreRefusedByTheirLengthBeforeTheirEntriesAreRead) {
  // The solo sample is used because robot levels are among the lists tested.
  const json& base = soloSampleRecord();
  for (const char* key : {fld::PLAYERS, fld::PLACES, fld::RANDOM_PLAYERS_ORDER, fld::TILES_BAG, fld::TILES_BOARD,
                          fld::PLAYER_COLORS, fld::ROBOT_LEVELS}) {
    SCOPED_TRACE(key);
    json record = base;
    json& list = record[key];
    // Copied before the list grows. An empty list gets a text instead, since reading its entry 0
    // would insert a null.
    const json first = list.empty() ? json("easy") : list[0];
    while (list.size() < 99) list.push_back(first);
    // The 100th entry is an object, where these lists hold numbers, texts or well-formed records.
    // The reason must contain 100, the length, although the repeated entries before it break other
    // rules as well.
    list.push_back(json{{"unreadable", true}});
    auto t = serverForRecord(base.get<GameState>(), 1);
    const std::string problem = t->game().restoreGame(record);
    EXPECT_NE(problem.find("100"), std::string::npos) << problem;
    EXPECT_TRUE(t->since(0).empty());
  }
}

// The cases are built when the tests are registered, before any of them runs, so damages() may not
// rely on what a test sets up.
INSTANTIATE_TEST_SUITE_P(Hostile, DamagedRecord, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           std::string name;
                           // The cast is needed because isalnum is undefined for negative values,
                           // which a plain char can hold.
                           for (char ch : info.param.what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
}  // namespace tessaland
