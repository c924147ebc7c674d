// The headless driver fed line by line: replayable output, every bad line
// answered once and harmlessly, whole games and saved games through lines.

#include "tools/headless/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/rules/PieceRules.h"
#include "core/rules/Placement.h"
#include "core/protocol/CommandNames.h"
#include "core/session/GameState.h"
#include "core/util/CUtils.h"

namespace tessaland {
namespace {

using nlohmann::json;

// Three seats and a fixed seed, so the tests that start from it get the same opening. badLines
// also joins two copies into one line to make a line holding two JSON objects.
const std::string NEW_PASS_GAME = R"({"cmd":"new","mode":"pass","players":3,"seed":5})";

// Test harness that runs a driver in memory and keeps what it writes. The constructor's callback
// holds this, so a Lines has to stay where it was built. out is declared before driver, so it
// exists before the driver can write to it and outlives the driver on destruction.
struct Lines {
  Lines() : driver([this](const std::string& line) { out.push_back(line); }) {}
  // The lines written in answer to this one.
  std::vector<std::string> feed(const std::string& line) {
    // An index rather than an iterator, because push_back in the callback may reallocate out while
    // the line is handled.
    const std::size_t before = out.size();
    driver.handleLine(line);
    return {out.begin() + static_cast<std::ptrdiff_t>(before), out.end()};
  }
  std::vector<std::string> out;
  HeadlessDriver driver;
};

// Records a test failure for a line that is not JSON but does not throw: with exceptions off,
// parse returns a discarded value and the caller goes on. The message is cut to 200 characters, as
// some lines under test are huge.
json parsed(const std::string& line) {
  EXPECT_TRUE(json::accept(line)) << line.substr(0, 200);
  return json::parse(line, nullptr, false);
}

// Strict about the shape: an object with the single member "error", holding a non-empty text. An
// error line that also carried a time or a name would not pass. Text that is not JSON gives a
// discarded value, which is no object, so the result is false.
bool isError(const std::string& line) {
  const json j = json::parse(line, nullptr, false);
  return j.is_object() && j.size() == 1 && j.contains("error") && j["error"].is_string() &&
         !j["error"].get<std::string>().empty();
}

std::string sendLine(int from, const std::string& name, const json& data) {
  return json{{"cmd", "send"}, {"from", from}, {"name", name}, {"data", data}}.dump();
}

// A random legal move for the running game's drawn tile, sometimes with a
// free piece place, as a request record.
json randomRequest(SinglePlayerController& g, Random& r) {
  // The game must have a drawn tile, so callers check that it is not over before asking for a
  // move.
  const Tile& drawn = *g.currentTile;
  std::vector<MarkerPoint> places;
  for (const auto& option : getPlaceOptions(g.tilesBoard, drawn)) {
    // The option's own rotation is ignored. Its cell is tried with all four rotations, and
    // canPlace decides which of them go on the list.
    for (int rot = 0; rot < 4; ++rot) {
      if (canPlace(g.tilesBoard, drawn, option.x, option.y, rot)) places.push_back({option.x, option.y, rot});
    }
  }
  // Needs at least one legal place: with 12 entries the bounds are 0 and 11, but an empty list
  // would give the bounds 0 and -1 and nothing to index.
  const MarkerPoint p = places[static_cast<std::size_t>(CUtils::randRange(r, 0, static_cast<int>(places.size()) - 1))];
  int region = -1;
  int quadrant = -1;
  // At most one of region and quadrant is set. A second draw for the quadrant is made only when
  // the first says no to a region, and a choice canPlaceMeeple rejects leaves -1, so the request
  // is then a plain tile move. The number of draws thus depends on the path taken, and a repeat
  // needs the same seed and the same game state.
  if (r.next() < 0.5) {
    const int side = CUtils::randRange(r, 0, 4);
    if (canPlaceMeeple(g.tilesBoard, drawn, p.x, p.y, p.rotation, side, -1)) region = side;
  } else if (r.next() < 0.5) {
    const int q = CUtils::randRange(r, 0, 3);
    if (canPlaceMeeple(g.tilesBoard, drawn, p.x, p.y, p.rotation, -1, q)) quadrant = q;
  }
  return json{{fld::X_POS, p.x},
              {fld::Y_POS, p.y},
              {fld::ROTATION, p.rotation},
              {fld::REGION_ON_TILE, region},
              {fld::QUADRANT_ON_TILE, quadrant}};
}

// Plays whoever's turn it is until the game is over or `turns` moves are
// made; the mover is the player the last hand-over named.
void playThroughLines(Lines& d, Random& r, int turns, int& holder) {
  // The game is fetched from the driver again on each pass, and its end is checked first because
  // randomRequest needs a drawn tile.
  for (int i = 0; i < turns && !d.driver.game()->gameOver(); ++i) {
    const auto answer = d.feed(sendLine(holder, cmd::PLACE_TILE_REQUEST, randomRequest(*d.driver.game(), r)));
    // A fatal failure here returns from this helper only. The calling test carries on, so callers
    // that need a finished game check for it themselves.
    ASSERT_FALSE(answer.empty());
    // The first line of the answer is the response to the request, and code 0 means the move was
    // taken.
    EXPECT_EQ(parsed(answer[0])["data"][fld::ERROR_CODE], 0) << answer[0];
    for (const auto& line : answer) {
      const json j = parsed(line);
      // The last hand-over in the answer wins. A move that ends the game brings none, so holder
      // then still names the player who made that move.
      if (j.contains("passTo")) holder = j["passTo"].get<int>();
    }
  }
}

// Later hand-overs replace earlier ones, so the whole output can be passed to learn whose turn it
// is now. Without a hand-over the result is 0. Here parse throws on a line that is not JSON.
int lastHandOver(const std::vector<std::string>& lines) {
  int id = 0;
  for (const auto& line : lines) {
    const json j = json::parse(line);
    if (j.contains("passTo")) id = j["passTo"].get<int>();
  }
  return id;
}

TEST(HeadlessDriver, SameSeedAndInputGiveTheSameOutput) {
  // A script with moves, refusals, clock lines, saving and resuming; the
  // moves are chosen from the first driver's game and fed to both.
  auto run = [](std::uint64_t seed, bool record, std::vector<std::string>& script) {
    Lines d;
    // The moves have a generator of their own, apart from the seed given to the game.
    SeededRandom r(17);
    // While recording, a line joins the script before it is fed, so the script holds the full
    // input in order, including the saved record inside the restore line.
    auto feed = [&](const std::string& line) {
      if (record) script.push_back(line);
      d.feed(line);
    };
    // The replay ignores seed and makes no choices: the game's seed is already in the first script
    // line, and the moves are there as finished text.
    if (!record) {
      for (const auto& line : script) d.feed(line);
      return d.out;
    }
    feed(R"({"cmd":"new","mode":"pass","players":4,"seed":)" + std::to_string(seed) + "}");
    int holder = lastHandOver(d.out);
    for (int i = 0; i < 30; ++i) {
      // The remainders spread the extra lines over the 30 moves: the clock moves on at i = 3, 10,
      // 17 and 24, the bag is asked for at 4, 13 and 22, and a request lacking its rotation and
      // piece fields comes at 2, 7, 12, 17, 22 and 27.
      if (i % 7 == 3) feed(R"({"cmd":"advance","ms":1500})");
      if (i % 9 == 4) feed(sendLine(holder, cmd::GET_BAG_TILES, json::object()));
      if (i % 5 == 2) feed(sendLine(holder, cmd::PLACE_TILE_REQUEST, json{{fld::X_POS, 0}, {fld::Y_POS, 0}}));
      if (i == 20) {
        feed(R"({"cmd":"save"})");
        // The save line is the last one written. Its "save" member is a text that itself holds
        // JSON, so it is parsed a second time to go into the restore line as an object.
        const std::string saveText = json::parse(d.out.back())["save"].get<std::string>();
        feed(json{{"cmd", "restore"}, {"save", json::parse(saveText)}, {"seed", seed + 1}}.dump());
      }
      // The game is fetched anew because the restore at i = 20 replaces the one used until then.
      feed(sendLine(holder, cmd::PLACE_TILE_REQUEST, randomRequest(*d.driver.game(), r)));
      holder = lastHandOver(d.out);
    }
    feed(R"({"cmd":"run"})");
    feed(R"({"cmd":"save"})");
    return d.out;
  };

  std::vector<std::string> script;
  // The recording run has to come first, since it fills the script that the second run replays.
  const auto first = run(31, true, script);
  const auto again = run(31, false, script);
  EXPECT_EQ(first, again);
  for (const auto& line : first) EXPECT_TRUE(json::accept(line)) << line.substr(0, 200);
  // The restored game has a clock of its own, advanced once since.
  EXPECT_NE(first.back().find("\"t\":1500,"), std::string::npos) << first.back().substr(0, 40);

  // The seed is what decides the game.
  std::vector<std::string> other;
  Lines d;
  d.feed(R"({"cmd":"new","mode":"pass","players":4,"seed":32})");
  // Only the opening is compared: seed 32's lines against as many lines from the start of the seed
  // 31 run.
  EXPECT_NE(d.out, std::vector<std::string>(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(d.out.size())));
}

// What a bad line may answer: one error line, one refusal of the request,
// or nothing at all.
enum class Answer { ERROR, REFUSED_41, SILENT };

// One case of the BadLines suite. Unless a case says otherwise, it expects an error line and runs
// with a game already begun, whose save must come out unchanged.
struct BadLine {
  // Becomes the test's name once other characters are replaced by underscores, so two cases must
  // still differ after that.
  std::string what;
  std::string line;  // "$CUR" stands for the player whose turn it is
  Answer answer = Answer::ERROR;
  bool withGame = true;
};

// gtest finds this by argument lookup and prints the short name for a case instead of the raw
// bytes of the struct.
void PrintTo(const BadLine& b, std::ostream* os) { *os << b.what; }

// $CUR stands without quotes, so it turns into a JSON number when the test replaces it. Until then
// the text is not valid JSON.
std::string request(const std::string& fields) {
  return R"({"cmd":"send","from":$CUR,"name":"place_tile_request","data":{)" + fields + "}}";
}

// The cases show where a line is stopped. Broken JSON or a malformed command gives an error line,
// a well-formed send whose place fields are unusable reaches the game's rules and gets code 41,
// and an unknown message name or an enormous advance passes without an answer.
std::vector<BadLine> badLines() {
  const std::string okFields = R"("xPos":0,"yPos":1,"rotation":0,"regionOnTile":-1,"quadrantOnTile":-1)";
  // The case with a NUL byte gives its length, because a string built from the bare literal would
  // end at the NUL. The 14 characters are 12 up to the closing quote of "run", then the NUL and
  // the brace.
  return {
      {"not JSON", "hello there"},
      {"cut-off JSON", R"({"cmd":"send","from":9)"},
      {"a JSON list", R"(["new","pass",3])"},
      {"a JSON text", R"("new")"},
      {"a JSON number", "42"},
      {"two objects on one line", NEW_PASS_GAME + NEW_PASS_GAME},
      {"no cmd", R"({"mode":"pass","players":3})"},
      {"cmd not a text", R"({"cmd":7})"},
      {"unknown cmd", R"({"cmd":"fly"})"},
      {"cmd in other case", R"({"cmd":"NEW","mode":"pass","players":3})"},
      {"new with one player", R"({"cmd":"new","mode":"pass","players":1,"seed":5})"},
      {"new with six players", R"({"cmd":"new","mode":"pass","players":6,"seed":5})"},
      {"new players as text", R"({"cmd":"new","mode":"pass","players":"3"})"},
      {"new with an unknown mode", R"({"cmd":"new","mode":"chess","players":3})"},
      {"new seed a fraction", R"({"cmd":"new","mode":"pass","players":3,"seed":1.5})"},
      {"new names not a list", R"({"cmd":"new","mode":"pass","players":3,"names":"Ann"})"},
      {"new names holding a number", R"({"cmd":"new","mode":"pass","players":2,"names":["Ann",3]})"},
      // The set-up's limit; a longer name would make a save that cannot be resumed.
      {"new with a name of 15 letters", R"({"cmd":"new","mode":"solo","players":2,"names":["Abcdefghijklmno"]})"},
      {"new with a name that is 1 MB",
       R"({"cmd":"new","mode":"pass","players":2,"names":["Ann",")" + std::string(1u << 20, 'x') + R"("]})"},
      {"send before new", R"({"cmd":"send","from":9,"name":"get_bag_tiles","data":{}})", Answer::ERROR, false},
      {"advance before new", R"({"cmd":"advance","ms":10})", Answer::ERROR, false},
      {"run before new", R"({"cmd":"run"})", Answer::ERROR, false},
      {"save before new", R"({"cmd":"save"})", Answer::ERROR, false},
      {"send without from", R"({"cmd":"send","name":"get_bag_tiles","data":{}})"},
      {"send from a text", R"({"cmd":"send","from":"9","name":"get_bag_tiles","data":{}})"},
      {"send from 1e300", R"({"cmd":"send","from":1e300,"name":"get_bag_tiles","data":{}})"},
      {"send from a fraction", R"({"cmd":"send","from":9.5,"name":"get_bag_tiles","data":{}})"},
      {"send without name", R"({"cmd":"send","from":9,"data":{}})"},
      {"send name a list", R"({"cmd":"send","from":9,"name":["get_bag_tiles"],"data":{}})"},
      {"send data a list", R"({"cmd":"send","from":9,"name":"get_bag_tiles","data":[]})"},
      {"send data a number", R"({"cmd":"send","from":9,"name":"place_tile_request","data":5})"},
      {"send data a text", R"({"cmd":"send","from":9,"name":"place_tile_request","data":"{}"})"},
      {"send an unknown name", R"({"cmd":"send","from":$CUR,"name":"teleport","data":{}})", Answer::SILENT},
      {"request with xPos a text", request(R"("xPos":"0","yPos":1,"rotation":0,"regionOnTile":-1,"quadrantOnTile":-1)"),
       Answer::REFUSED_41},
      {"request with yPos a fraction",
       request(R"("xPos":0,"yPos":0.5,"rotation":0,"regionOnTile":-1,"quadrantOnTile":-1)"), Answer::REFUSED_41},
      {"request with rotation null", request(R"("xPos":0,"yPos":1,"rotation":null,"regionOnTile":-1,"quadrantOnTile":-1)"),
       Answer::REFUSED_41},
      {"request without fields", request(""), Answer::REFUSED_41},
      {"request at the edge of int",
       request(R"("xPos":2147483647,"yPos":-2147483648,"rotation":0,"regionOnTile":-1,"quadrantOnTile":-1)"),
       Answer::REFUSED_41},
      {"request with rotation 4", request(R"("xPos":0,"yPos":1,"rotation":4,"regionOnTile":-1,"quadrantOnTile":-1)"),
       Answer::REFUSED_41},
      {"request with numbers past 1e300", request(R"("xPos":1e300,"yPos":-1e300,"rotation":0,"regionOnTile":-1,"quadrantOnTile":-1)"),
       Answer::REFUSED_41},
      {"advance -5", R"({"cmd":"advance","ms":-5})"},
      {"advance a text", R"({"cmd":"advance","ms":"x"})"},
      {"advance null", R"({"cmd":"advance","ms":null})"},
      {"advance without ms", R"({"cmd":"advance"})"},
      {"advance 1e308 (clamped)", R"({"cmd":"advance","ms":1e308})", Answer::SILENT},
      {"restore without save", R"({"cmd":"restore","seed":1})"},
      {"restore garbage text", R"({"cmd":"restore","save":"garbage{","seed":1})"},
      {"restore a number", R"({"cmd":"restore","save":12,"seed":1})"},
      {"restore an empty record", R"({"cmd":"restore","save":{},"seed":1})"},
      {"restore a list", R"({"cmd":"restore","save":[1,2,3],"seed":1})"},
      {"restore text of a list", R"({"cmd":"restore","save":"[]","seed":1})"},
      {"100000 brackets", std::string(100000, '[')},
      {"100000 closed brackets", std::string(100000, '[') + std::string(100000, ']')},
      {"a cmd nested deep", R"({"cmd":)" + std::string(50000, '[') + "\"new\"" + std::string(50000, ']') + "}"},
      {"a 20 MB line",
       R"({"cmd":"send","from":9,"name":"get_bag_tiles","data":{"pad":")" + std::string(20u << 20, 'x') + "\"}}"},
      {"invalid UTF-8 in cmd", "{\"cmd\":\"\xff\xfe\"}"},
      {"invalid UTF-8 in a name", "{\"cmd\":\"send\",\"from\":9,\"name\":\"\xc3\x28\",\"data\":{}}"},
      {"overlong UTF-8", "{\"cmd\":\"new\",\"mode\":\"pa\xc0\xafss\",\"players\":3}"},
      {"a cut UTF-8 sequence at the end", "{\"cmd\":\"\xe2\x82"},
      {"a lone surrogate escape", R"({"cmd":"new","mode":"pass","players":3,"names":["\ud800"]})"},
      {"a NUL byte inside", std::string("{\"cmd\":\"run\"\0}", 14)},
  };
}

// Restore lines with a record from a real game that is wrong in one way.
std::vector<BadLine> badRestores() {
  // The record comes from a game just begun, so each case below starts from a save that is sound
  // apart from its one change.
  Lines d;
  d.feed(NEW_PASS_GAME);
  const json record = json::parse(d.driver.game()->save());
  auto restoreOf = [](const json& r) { return json{{"cmd", "restore"}, {"save", r}, {"seed", 2}}.dump(); };
  json twoOnACell = record;
  // The first bag tile gets the cell of the first board tile, so two tiles claim one place.
  twoOnACell[fld::TILES_BAG][0]["indexes"] = record[fld::TILES_BOARD][0]["indexes"];
  // The seed stands beside the record and not in it, so the finished line is parsed again and
  // changed there.
  json seed = json::parse(restoreOf(record));
  seed["seed"] = "seven";
  json repeatedPlaces = record;
  // Goes round the first three entries, 10000 more copies of each. No new value appears: only the
  // repeats and the length are wrong.
  for (int i = 0; i < 30000; ++i) repeatedPlaces[fld::PLACES].push_back(record[fld::PLACES][i % 3]);
  json robotSelf = record;
  robotSelf[fld::SELF_ID] = -1;
  // A real save padded past the size the driver reads.
  const std::string padded = record.dump() + std::string(MAX_SAVE_TEXT_BYTES, ' ');
  // The padded save is wrapped as a JSON text. Sent as an object it would lose the spaces and be
  // an ordinary save.
  return {
      {"restore a record with a bag tile on the board", restoreOf(twoOnACell)},
      {"restore with a seed that is a text", seed.dump()},
      {"restore a record whose turn order repeats", restoreOf(repeatedPlaces)},
      {"restore a record whose device is no seat", restoreOf(robotSelf)},
      {"restore a saved text past the size limit", restoreOf(json(padded))},
  };
}

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, AreAnsweredOnceAndChangeNothing) {
  const BadLine& bad = GetParam();
  Lines d;
  std::string before;
  // Stays 0 for the cases without a game, whose lines do not contain $CUR.
  int current = 0;
  if (bad.withGame) {
    d.feed(NEW_PASS_GAME);
    // One move, so that the game has a board to lose.
    SeededRandom r(3);
    // Read twice: first for the player who makes the opening move, then for the one the turn
    // passed to, whose id replaces $CUR.
    current = lastHandOver(d.out);
    d.feed(sendLine(current, cmd::PLACE_TILE_REQUEST, randomRequest(*d.driver.game(), r)));
    current = lastHandOver(d.out);
    // The save text serves as a fingerprint of the game and is compared with a new save after the
    // bad line.
    before = d.driver.game()->save();
  }
  std::string line = bad.line;
  // Replaces the first $CUR only, which is enough because request puts in one. The parameter is
  // const, so the change is made on a copy.
  if (auto at = line.find("$CUR"); at != std::string::npos) line.replace(at, 4, std::to_string(current));

  const auto answer = d.feed(line);
  switch (bad.answer) {
    case Answer::ERROR:
      // Fatal, because the next check reads answer[0].
      ASSERT_EQ(answer.size(), 1u);
      EXPECT_TRUE(isError(answer[0])) << answer[0].substr(0, 300);
      break;
    case Answer::REFUSED_41:
      ASSERT_EQ(answer.size(), 1u);
      EXPECT_EQ(parsed(answer[0])["name"], cmd::PLACE_TILE_RESPONSE);
      // Compares the whole data object, so a refusal that carried further fields would fail as
      // well.
      EXPECT_EQ(parsed(answer[0])["data"], (json{{fld::ERROR_CODE, 41}}));
      break;
    case Answer::SILENT:
      // gtest evaluates the streamed message only when the check fails, so front() is not called
      // on an empty answer.
      EXPECT_TRUE(answer.empty()) << answer.front().substr(0, 300);
      break;
  }
  for (const auto& out : answer) EXPECT_TRUE(json::accept(out)) << out.substr(0, 300);
  if (bad.withGame) {
    // Checked before the game is used: a bad restore or "new" must leave the running game in
    // place.
    ASSERT_NE(d.driver.game(), nullptr);
    EXPECT_EQ(d.driver.game()->save(), before);
  } else {
    // A refused line must not bring a game into being.
    EXPECT_EQ(d.driver.game(), nullptr);
  }
}

// Called when gtest registers the suite, before any test body runs, so badRestores starts its
// driver even if a filter picks other tests.
std::vector<BadLine> allBadLines() {
  auto all = badLines();
  for (auto& b : badRestores()) all.push_back(std::move(b));
  return all;
}

INSTANTIATE_TEST_SUITE_P(Hostile, BadLines, ::testing::ValuesIn(allBadLines()),
                         [](const ::testing::TestParamInfo<BadLine>& info) {
                           std::string name;
                           // gtest takes only letters, digits and underscores in a parameter name,
                           // so "advance -5" becomes "advance__5". The cast matters because
                           // isalnum is undefined for negative char values.
                           for (char ch : info.param.what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// Lines whose values nest deeper than the stack can follow. Each runs in a
// child process, so that a crash fails this test and not the whole program.
TEST(HeadlessDriverDeath, DeeplyNestedValuesAreRefusedWithoutCrashing) {
  // Each case pairs a label with a function that builds the line from the running game's save
  // text. The first has no use for the save and ignores it.
  const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> cases = {
      {"request data nested a million deep",
       [](const std::string&) {
         return R"({"cmd":"send","from":9,"name":"teleport","data":{"x":)" + std::string(1'000'000, '[') +
                std::string(1'000'000, ']') + "}}";
       }},
      {"a saved seat's extras nested 100000 deep",
       [](const std::string& saveText) {
         json record = json::parse(saveText);
         const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
         // The nesting is spliced into the finished text, so the test itself never has to build or
         // write out a json value that deep.
         std::string text = json{{"cmd", "restore"}, {"seed", 1}, {"save", record}}.dump();
         const std::string marker = R"("extras":{})";
         // Relies on the compact dump, which writes "extras":{} without spaces, and changes the
         // first seat only. If the marker were missing, find would return npos and replace would
         // throw.
         text.replace(text.find(marker), marker.size(), R"("extras":{"deep":)" + deep + "}");
         return text;
       }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    // Checks made in the child would not reach the parent's results, so the verdict travels as the
    // exit code: 0 if the line got silence or one error and the save is unchanged, otherwise 1. A
    // crash ends the child by a signal, which ExitedWithCode(0) does not match. _Exit skips
    // destructors, and the empty pattern accepts any output.
    EXPECT_EXIT(
        {
          Lines d;
          d.feed(NEW_PASS_GAME);
          const std::string before = d.driver.game()->save();
          const auto answer = d.feed(make(before));
          const bool ok = answer.size() <= 1 && (answer.empty() || isError(answer[0])) &&
                          d.driver.game()->save() == before;
          std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST(HeadlessDriver, WholePassGameThroughSendLines) {
  Lines d;
  const auto opening = d.feed(R"({"cmd":"new","mode":"pass","players":4,"seed":8,"names":["Ann","Bo","Cy","Di"]})");
  std::vector<std::string> openingNames;
  for (const auto& line : opening) {
    const json j = parsed(line);
    // Hand-over lines have no "name", so they are listed as "passTo" to show their place in the
    // order.
    openingNames.push_back(j.contains("passTo") ? "passTo" : j["name"].get<std::string>());
  }
  EXPECT_EQ(openingNames, (std::vector<std::string>{cmd::PLAYERS_INFO, "passTo", cmd::START, "passTo",
                                                    cmd::CURRENT_PLAYER_TURN}));
  // Lines carry the virtual time at which they were sent.
  EXPECT_TRUE(d.feed(R"({"cmd":"advance","ms":2500})").empty());
  SeededRandom r(8);
  int holder = lastHandOver(d.out);
  // 200 is only a cap that stops a game which never ends. The check after it requires the game to
  // be over.
  playThroughLines(d, r, 200, holder);
  ASSERT_TRUE(d.driver.game()->gameOver());

  // Every line is JSON; every turn is announced right after the hand-over to
  // its player; the game ends with game_over and nothing after its last
  // commands.
  std::vector<std::string> names;
  int lastPassTo = 0;
  for (std::size_t i = 0; i < d.out.size(); ++i) {
    const json j = parsed(d.out[i]);
    ASSERT_TRUE(j.is_object());
    // The opening was written at time 0. The single advance wrote nothing itself, so each line
    // from index opening.size() on carries 2500.
    EXPECT_EQ(j["t"], i < opening.size() ? 0 : 2500);
    if (j.contains("passTo")) {
      lastPassTo = j["passTo"].get<int>();
      names.push_back("passTo");
      continue;
    }
    const std::string name = j["name"].get<std::string>();
    if (name == cmd::CURRENT_PLAYER_TURN) {
      // names cannot be empty here, since the opening starts with the players' info.
      EXPECT_EQ(names.back(), "passTo");
      EXPECT_EQ(j["data"][fld::CURRENT_PLAYER_ID], lastPassTo);
    }
    EXPECT_NE(name, cmd::PLACE_UPDATE);
    names.push_back(name);
  }
  // Guards the step of five back from the end.
  ASSERT_GE(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()),
            (std::vector<std::string>{cmd::PLACE_TILE_RESPONSE, cmd::GAME_OVER, cmd::PLAY_SCORE_ANIMATIONS,
                                      cmd::UPDATE_MEEPLES, cmd::UPDATE_SCORES}));
  // One name was added per output line, so positions match: of the last five lines the response is
  // at size - 5 and game_over at size - 4.
  const json outcomes = json::parse(d.out[d.out.size() - 4])["data"][fld::OUTCOMES_LIST];
  std::set<std::string> seatNames;
  // A set, because the order of the outcomes is not what is checked.
  for (const auto& o : outcomes) seatNames.insert(o[fld::PLAYER_USERNAME].get<std::string>());
  EXPECT_EQ(seatNames, (std::set<std::string>{"Ann", "Bo", "Cy", "Di"}));

  // A request after the end is refused and the game stays over.
  const auto late = d.feed(sendLine(holder, cmd::PLACE_TILE_REQUEST, json{{fld::X_POS, 0}, {fld::Y_POS, 1},
                                                                          {fld::ROTATION, 0}, {fld::REGION_ON_TILE, -1},
                                                                          {fld::QUADRANT_ON_TILE, -1}}));
  ASSERT_EQ(late.size(), 1u);
  // The fields are well formed, unlike in the cases answered with 41. Code 40 comes from the game
  // being over.
  EXPECT_EQ(parsed(late[0])["data"][fld::ERROR_CODE], 40);
}

TEST(HeadlessDriver, SaveAndRestoreRoundTrip) {
  Lines a;
  a.feed(NEW_PASS_GAME);
  SeededRandom r(4);
  int holder = lastHandOver(a.out);
  // After 18 moves the save holds a game in progress, and holder names the player who is to move
  // next.
  playThroughLines(a, r, 18, holder);
  const auto saveLines = a.feed(R"({"cmd":"save"})");
  ASSERT_EQ(saveLines.size(), 1u);
  const json saveLine = parsed(saveLines[0]);
  const std::string text = saveLine["save"].get<std::string>();
  json record = json::parse(text);

  // Into a driver that runs another game, which the restored one replaces;
  // the record may come as an object or as its text.
  for (const json& given : {record, json(text)}) {
    Lines b;
    b.feed(R"({"cmd":"new","mode":"pass","players":2,"seed":99})");
    // A seed unlike the first game's, so the comparison of saves below also shows that the
    // restored state comes from the record and not from the seed.
    const auto resumed = b.feed(json{{"cmd", "restore"}, {"save", given}, {"seed", 3}}.dump());
    std::vector<std::string> names;
    for (const auto& line : resumed) {
      const json j = parsed(line);
      names.push_back(j.contains("passTo") ? "passTo" : j["name"].get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{cmd::PLAYERS_INFO, "passTo", cmd::START, cmd::RESTORE_GAME,
                                               cmd::UPDATE_SCORES, cmd::UPDATE_MEEPLES, "passTo",
                                               cmd::CURRENT_PLAYER_TURN}));
    // The last hand-over goes to the player who was to move when the game was saved.
    EXPECT_EQ(lastHandOver(resumed), holder);
    // The supplies as saved, not a new game's.
    json meeples = json::array();
    for (const auto& p : record[fld::PLAYERS]) {
      meeples.push_back(json{{fld::PLAYER_ID, p[fld::ID]},
                             {fld::NUM_FARMERS, p[fld::CUSTOM_DATA][fld::NUM_FARMERS]},
                             {fld::NUM_TRACTORS, p[fld::CUSTOM_DATA][fld::NUM_TRACTORS]}});
    }
    EXPECT_EQ(parsed(resumed[5])["data"], (json{{fld::MEEPLES, meeples}, {fld::TIMEOUT, 0}}));

    const auto again = b.feed(R"({"cmd":"save"})");
    ASSERT_EQ(again.size(), 1u);
    json expected = record;
    // The one difference allowed: a resumed game saves this list empty. Everything else must equal
    // the first record.
    expected[fld::RANDOM_PLAYERS_ORDER] = json::array();
    EXPECT_EQ(json::parse(parsed(again[0])["save"].get<std::string>()), expected);

    // And play goes on from there.
    int next = lastHandOver(resumed);
    SeededRandom moves(6);
    playThroughLines(b, moves, 3, next);
  }
}

// Each game saves the robot levels it was started with, whatever games the
// driver ran before it.
TEST(HeadlessDriver, AGameSavesItsOwnRobotLevels) {
  Lines d;
  // Three players but two levels, as the person's seat has none.
  d.feed(R"({"cmd":"new","mode":"solo","players":3,"levels":["hard","easy"],"seed":1})");
  const auto solo = d.feed(R"({"cmd":"save"})");
  ASSERT_EQ(solo.size(), 1u);
  EXPECT_EQ(json::parse(parsed(solo[0])["save"].get<std::string>())[fld::ROBOT_LEVELS], json({"hard", "easy"}));

  d.feed(R"({"cmd":"new","mode":"pass","players":2,"seed":2})");
  const auto pass = d.feed(R"({"cmd":"save"})");
  ASSERT_EQ(pass.size(), 1u);
  // The solo game's levels must not linger in the driver once a pass game has replaced it.
  EXPECT_EQ(json::parse(parsed(pass[0])["save"].get<std::string>())[fld::ROBOT_LEVELS], json::array());
}

}  // namespace
}  // namespace tessaland
