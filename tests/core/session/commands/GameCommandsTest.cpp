// Every game command's record travels and comes back the same, read
// strictly (the server) or leniently (a client); a strict reader refuses a
// record that lacks a required field, where a lenient one reads the fallback.

#include "core/session/commands/GameCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/model/Tile.h"

namespace tessaland::protocol {
namespace {

using nlohmann::json;

// A region of -1 leaves the tile without a piece, and owner is then ignored. A piece made here
// stands on a side, as its quadrant is fixed at -1.
TileServerSerialize tileRecord(int pic, int id, int x, int y, int rotation, int region = -1, int owner = 0) {
  TilePtr t = Tile::fromPic(pic, id);
  t->rotate(rotation, false);
  t->position(x, y);
  if (region > -1) t->setModelMeeple(region, -1, owner);
  return t->getSerializableTile();
}

// Score and piece counts are nonzero on purpose: a field lost on the way would read as the
// fallback 0 and show up as a difference.
PlayerRecord seat(int id, const char* name, const char* color, std::optional<std::string> level = std::nullopt) {
  PlayerRecord p;
  p.id = id;
  p.nickname = name;
  p.customData.color = color;
  p.customData.score = 12;
  p.customData.numFarmers = 3;
  p.customData.numTractors = 2;
  p.customData.robotLevel = std::move(level);
  return p;
}

// Hides the record's type behind functions, so that commands of different types fit in one list
// and go through the same loops.
struct Case {
  std::string command;
  // Fields a strict reader may go without.
  std::set<std::string> optional;
  std::function<void()> roundTrip;
  json data;
  std::function<void(const json&)> strictRead;
  std::function<void(const json&)> lenientRead;
};

// Builds a case from one sample. R needs a NAME, a comparison and JSON conversion both ways;
// optional names the fields whose absence a strict reader accepts.
template <class R>
Case caseOf(const R& sample, std::set<std::string> optional = {}) {
  Case c;
  c.command = R::NAME;
  c.optional = std::move(optional);
  c.data = sample;
  // The sample is captured by value, because the function runs long after the argument is gone.
  c.roundTrip = [sample] {
    const json data = sample;
    EXPECT_EQ(data.get<R>(), sample) << data.dump();
    EXPECT_EQ(readCommand<R>(data, ReadMode::LENIENT), sample) << data.dump();
    // Writing the record out again must give the same JSON, which also catches a field that
    // comparing records would overlook.
    EXPECT_EQ(json(data.get<R>()), data);
  };
  // The record read is thrown away; only whether reading throws matters.
  c.strictRead = [](const json& data) { (void)data.get<R>(); };
  c.lenientRead = [](const json& data) { (void)readCommand<R>(data, ReadMode::LENIENT); };
  return c;
}

std::vector<Case> everyCommand() {
  ScoreAnimation award;
  award.tiles = {Cell{0, 0}, Cell{1, 0}};
  award.score = 4;
  award.center = Cell{1, 0};
  award.playerID = 9;
  // The dereference relies on region 2 being given, which puts a piece on the tile.
  award.meeps = {*tileRecord(3, 7, 1, 0, 0, 2, 9).meeple};

  PlrData robot(30, "red", 2, 1);
  robot.robotLevel = "hard";
  GetPlayAi ask;
  ask.robotID = -1;
  ask.tilesBoard = {tileRecord(14, 36, 0, 0, 0), tileRecord(3, 7, 1, 0, 1, 2, -1)};
  ask.tilesBag = {tileRecord(20, 50, OFF_BOARD, OFF_BOARD, 0)};
  ask.currentTile = tileRecord(5, 11, OFF_BOARD, OFF_BOARD, 0);
  ask.plrData = robot;
  ask.plrsData = {PlayerState{9, PlrData(10, "blue", 4, 3)}, PlayerState{-1, robot}};
  // The first request leaves secondTry unset and this copy sets it, so both forms make the round
  // trip.
  GetPlayAi again = ask;
  again.secondTry = "yes";

  BagTilesResponse bag;
  bag.bagTiles = {{1, BagCount{2, 3}}, {10, BagCount{0, 3}}, {35, BagCount{1, 1}}};

  return {
      caseOf(PlayersInfo{{seat(9, "Ann", "blue"), seat(-1, "Robot 1", "red", "easy")}}),
      caseOf(Start{45, {9, -1, -2}, {{9, "blue"}, {-1, "red"}, {-2, "green"}}, 4, 3, 17}),
      caseOf(CurrentPlayerTurn{-2, 61, 7400, 45, 23}, {fld::TIMEOUT}),
      caseOf(PlaceTileResponse{42}),
      caseOf(PlaceUpdate{-1, 3, 7, Vector2Cmd{-2, 5}, 3, -1, 2}),
      caseOf(PlayScoreAnimations{{award, award}}),
      caseOf(UpdateMeeples{{{9, 3, 3}, {10, 4, 2}}, 0}, {fld::TIMEOUT}),
      caseOf(UpdateScores{{{9, 14, 3, 3}, {10, 0, 4, 2}}, 6400}, {fld::TIMEOUT}),
      caseOf(GameOver{{{10, "Bo", 80}, {9, "Ann", 80}, {11, "Cyd", 3}}}),
      caseOf(RestoreGame{{tileRecord(14, 36, 0, 0, 0), tileRecord(3, 7, 0, -1, 2, 1, 10)}}),
      caseOf(bag),
      caseOf(ask, {fld::SECOND_TRY}),
      caseOf(again, {fld::SECOND_TRY}),
      caseOf(PlaceTileRequest{-3, 4, 1, 4, -1}),
      caseOf(GetBagTiles{}),
      caseOf(PlaceTileRequestAi{-2, PlaceTileRequest{1, 1, 0, -1, 3}}),
  };
}

TEST(GameCommands, EveryRecordComesBackAsItWent) {
  for (const auto& c : everyCommand()) {
    SCOPED_TRACE(c.command);
    c.roundTrip();
  }
}

// Damages one top-level field at a time, by removing it or changing its type, and reads the result
// both ways. Fields nested inside lists are left intact here.
TEST(GameCommands, AStrictReaderRefusesAMissingOrMistypedFieldALenientOneReadsOn) {
  for (const auto& c : everyCommand()) {
    for (const auto& [key, value] : c.data.items()) {
      SCOPED_TRACE(c.command + "." + key);
      json missing = c.data;
      missing.erase(key);
      json mistyped = c.data;
      // Picks a value of the wrong type in either case: a string becomes 7, anything else becomes
      // "seven".
      mistyped[key] = value.is_string() ? json(7) : json("seven");
      if (c.optional.count(key)) {
        EXPECT_NO_THROW(c.strictRead(missing));
      } else {
        EXPECT_THROW(c.strictRead(missing), RecordError);
      }
      // Optional fields are not exempt here: they may be absent, but if present they must have the
      // right type.
      EXPECT_THROW(c.strictRead(mistyped), RecordError);
      EXPECT_NO_THROW(c.lenientRead(missing));
      EXPECT_NO_THROW(c.lenientRead(mistyped));
    }
    // Also covers a command without fields, for which the loop above has nothing to damage.
    EXPECT_THROW(c.strictRead(json::array()), RecordError) << c.command;
    EXPECT_NO_THROW(c.lenientRead(json("not a record"))) << c.command;
  }
}

TEST(GameCommands, ALenientReaderFallsBackFieldByField) {
  const json data = {{fld::CURRENT_PLAYER_ID, "ten"}, {fld::NUM_TILES, 61.5}, {fld::TIME, 45}, {fld::PIC_ID, 23}};
  // "ten" is no number and 61.5 is no integer, so both read as 0, with no rounding to 61. The
  // absent timeout is 0 too, while 45 and 23 survive.
  EXPECT_EQ(readCommand<CurrentPlayerTurn>(data, ReadMode::LENIENT), (CurrentPlayerTurn{0, 0, 0, 45, 23}));

  // A piece's side and quadrant default to none; a list entry that is no
  // record reads as one of fallbacks, as the table reads it.
  EXPECT_EQ(readCommand<PlaceTileRequest>(json{{fld::X_POS, 2}, {fld::Y_POS, -1}, {fld::ROTATION, 3}},
                                          ReadMode::LENIENT),
            (PlaceTileRequest{2, -1, 3, -1, -1}));
  const json scores = {{fld::SCORES, {{{fld::PLAYER_ID, 9}, {fld::SCORE, 5}}, "junk", 4}}, {fld::TIMEOUT, 0}};
  // The list keeps its three entries: the first has 9 and 5 with its missing counts at 0, while
  // "junk" and 4 each become a record of zeros instead of being dropped.
  EXPECT_EQ(readCommand<UpdateScores>(scores, ReadMode::LENIENT),
            (UpdateScores{{{9, 5, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 0}));
  EXPECT_THROW((void)scores.get<UpdateScores>(), RecordError);
}

}  // namespace
}  // namespace tessaland::protocol
