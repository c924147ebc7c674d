// Records from outside (saved games, socket messages) are read strictly: what
// the game could not have written is refused with a RecordError, whatever its
// shape, and nothing else escapes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/model/serialization/MeepleRaw.h"
#include "core/model/serialization/RecordError.h"
#include "core/model/serialization/TileServerSerialize.h"
#include "core/model/serialization/Vector2Cmd.h"

namespace tessaland {
namespace {

using nlohmann::json;

// Stands on side 2 and on no quadrant. -1 marks the unused one of the two, and exactly one of them
// must be in use.
const json VALID_MEEPLE = json::parse(R"({
  "playerID": 9, "quadrantOnTile": -1, "regionOnTile": 2,
  "tileIndexes": {"x": 1, "y": 0, "featureData": [], "quadData": []}, "picID": 4})");

// Returns a new record on each call, so cases cannot affect each other. The meeple's cell and pic
// agree with the tile's, but reading does not demand it: changing /pic or /indexes/x alone is
// accepted below.
json validTile() {
  json t = json::parse(R"({"pic": 4, "id": 12, "rotation": 1, "indexes": {"x": 1, "y": 0}})");
  t["meeple"] = VALID_MEEPLE;
  return t;
}

// How a case changes a valid record: set the value at a path, or drop the key.
struct Change {
  // A JSON pointer such as "/meeple/picID". The value is ignored when remove is set.
  std::string path;
  json value;
  bool remove = false;
};

// Takes the record by value, so the caller's copy, VALID_MEEPLE included, stays as it was.
json applied(json base, const Change& c) {
  const json::json_pointer ptr(c.path);
  // For "/meeple/picID" the parent is "/meeple" and the key "picID". at() throws if the parent is
  // missing, so a wrong parent path does not pass unnoticed.
  if (c.remove) {
    base.at(ptr.parent_pointer()).erase(ptr.back());
  } else {
    // Creates the key if it is missing, which is how cases such as "/extra" and "/indexes/z" are
    // added.
    base[ptr] = c.value;
  }
  return base;
}

// Values no integer field may take.
std::vector<json> notAnInt() {
  // Covers wrong types, fractions and whole numbers out of range; 2147483648.0 is just one above
  // the int maximum. NaN and infinity cannot come from JSON text and are built directly; dump()
  // prints them as null, so they look like the null case in a failure message.
  return {json("1"),  json(1.5),   json(nullptr), json::array(), json::object(), json(true),
          json(1e300), json(-1e300), json(std::int64_t{1} << 40), json(-(std::int64_t{1} << 40)),
          json(std::numeric_limits<std::uint64_t>::max()), json(std::nan("")),
          json(std::numeric_limits<double>::infinity()), json(2147483648.0)};
}

std::vector<json> notAnObject() {
  return {json(nullptr), json(5), json("record"), json::array(), json::array({1, 2}), json(true)};
}

// Passes only if reading throws a RecordError. Success or another standard exception is recorded
// as a failure of that case, and the loop that called it goes on.
template <class T>
void expectRefused(const json& j, const std::string& what) {
  try {
    (void)j.get<T>();
    ADD_FAILURE() << what << " was accepted: " << j.dump();
  } catch (const RecordError&) {
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << " threw something other than a RecordError: " << e.what();
  }
}

// Turns a standard exception into a failure that shows the record, so one refused case does not
// stop the ones after it.
template <class T>
void expectAccepted(const json& j, const std::string& what) {
  try {
    (void)j.get<T>();
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << " was refused: " << e.what() << " in " << j.dump();
  }
}

TEST(RecordInputTest, TileRecordRefusals) {
  // Each entry breaks one rule of an otherwise valid tile. pic runs from 1 to 35 and rotation from
  // 0 to 3, so the values tested are those just outside.
  std::vector<Change> cases = {
      {"/pic", 0},          {"/pic", 36},           {"/pic", -1},
      {"/rotation", -1},    {"/rotation", 4},       {"/meeple/regionOnTile", 5},
      {"/meeple/quadrantOnTile", 4},                {"/meeple/regionOnTile", -2},
      {"/meeple/quadrantOnTile", 0},  // now on a side and a quadrant
      {"/meeple/regionOnTile", -1},   // now on neither
      {"/meeple/picID", 0},  {"/meeple/picID", 36},
      {"/meeple", json::array()},     {"/meeple", 3},   {"/meeple", "none"},
      {"/meeple/tileIndexes", nullptr}, {"/meeple/tileIndexes", json::array({1, 0})},
      {"/meeple/tileIndexes/featureData", "x"}, {"/meeple/tileIndexes/quadData", json::object()},
      {"/indexes", nullptr},  {"/indexes", json::array({0, 0})}, {"/indexes", "0,0"},
  };
  // Keys a tile cannot do without. "/meeple" and "/meeple/tileIndexes/featureData" are not listed
  // because both may be missing, as the acceptance test shows.
  for (const char* path : {"/pic", "/id", "/rotation", "/indexes", "/meeple/playerID",
                           "/meeple/quadrantOnTile", "/meeple/regionOnTile", "/meeple/tileIndexes",
                           "/meeple/picID", "/indexes/x", "/indexes/y", "/meeple/tileIndexes/x",
                           "/meeple/tileIndexes/y"}) {
    // The null only fills the value's place; the last member asks for removal.
    cases.push_back({path, nullptr, true});
  }
  for (const char* path : {"/pic", "/id", "/rotation", "/indexes/x", "/indexes/y",
                           "/meeple/playerID", "/meeple/quadrantOnTile", "/meeple/regionOnTile",
                           "/meeple/picID", "/meeple/tileIndexes/x", "/meeple/tileIndexes/y"}) {
    // 11 paths with 14 values each add 154 cases.
    for (const json& v : notAnInt()) cases.push_back({path, v});
  }

  for (const Change& c : cases) {
    const std::string what = c.path + (c.remove ? " removed" : " = " + c.value.dump());
    // Starts from a fresh tile each time, so a refusal can only come from this one change.
    expectRefused<TileServerSerialize>(applied(validTile(), c), what);
  }
  for (const json& j : notAnObject()) expectRefused<TileServerSerialize>(j, "tile " + j.dump());
}

TEST(RecordInputTest, MeepleAndCellRefusals) {
  for (const json& j : notAnObject()) {
    expectRefused<MeepleRaw>(j, "meeple " + j.dump());
    expectRefused<Vector2Cmd>(j, "cell " + j.dump());
  }
  for (const char* key : {"/x", "/y"}) {
    for (const json& v : notAnInt()) {
      // The key doubles as a JSON pointer, hence its leading slash.
      expectRefused<Vector2Cmd>(applied(json{{"x", 0}, {"y", 0}}, {key, v}),
                                std::string("cell ") + key + " = " + v.dump());
    }
    expectRefused<Vector2Cmd>(applied(json{{"x", 0}, {"y", 0}}, {key, nullptr, true}),
                              std::string("cell without ") + key);
  }
  // Quadrant 1 is a valid number by itself; it is refused because the meeple already stands on
  // side 2.
  for (const Change& c : std::vector<Change>{{"/regionOnTile", 5},
                                             {"/quadrantOnTile", 4},
                                             {"/quadrantOnTile", 1},
                                             {"/picID", 99},
                                             {"/tileIndexes", 0},
                                             {"/playerID", nullptr, true}}) {
    expectRefused<MeepleRaw>(applied(VALID_MEEPLE, c), "meeple " + c.path);
  }
}

TEST(RecordInputTest, AcceptsWhatTheGameWritesAndIgnoresExtraKeys) {
  expectAccepted<TileServerSerialize>(validTile(), "valid tile");
  // Mostly values at the edge of what is allowed, next to the refusals above: pic 35, rotation 3,
  // region 4 and the greatest int as id. A picID of -1 is accepted although 0 is not, and a null
  // meeple is treated like a missing one.
  std::vector<Change> fine = {
      {"/extra", "ignored"},
      {"/meeple/extra", json::array({1})},
      {"/indexes/z", 3},
      {"/meeple", nullptr},
      {"/meeple", nullptr, true},
      {"/meeple/tileIndexes/featureData", nullptr, true},
      {"/meeple/picID", -1},  // a raw meeple taken off its tile
      {"/pic", 35},
      {"/rotation", 3},
      {"/rotation", 2.0},  // a whole number written as a float
      {"/indexes/x", -999},
      {"/id", std::numeric_limits<int>::max()},
      {"/meeple/regionOnTile", 4},
  };
  for (const Change& c : fine) {
    const std::string what = c.path + (c.remove ? " removed" : " = " + c.value.dump());
    expectAccepted<TileServerSerialize>(applied(validTile(), c), what);
  }

  // Reads the values back as well, since an extra key must not disturb the fields around it.
  const auto t = applied(validTile(), {"/extra", 1}).get<TileServerSerialize>();
  EXPECT_EQ(t.pic, 4);
  EXPECT_EQ(t.id, 12);
  EXPECT_EQ(t.rotation, 1);
  EXPECT_EQ(t.indexes, (Vector2Cmd{1, 0}));
  ASSERT_TRUE(t.meeple.has_value());
  EXPECT_EQ(t.meeple->regionOnTile, 2);
  EXPECT_EQ(t.meeple->tileIndexes.x, 1);

  EXPECT_FALSE(applied(validTile(), {"/meeple", nullptr, true}).get<TileServerSerialize>().meeple);

  // Moving from a side to a quadrant takes both changes. Either one alone leaves the meeple on two
  // places or on none, and both of those are refused above.
  const auto tractor = applied(applied(VALID_MEEPLE, {"/regionOnTile", -1}), {"/quadrantOnTile", 0})
                           .get<MeepleRaw>();
  EXPECT_EQ(tractor.quadrantOnTile, 0);
  EXPECT_EQ(tractor.regionOnTile, -1);
}

}  // namespace
}  // namespace tessaland
