/*
 * Checks the player records PlrData and PlayerVO: their defaults, the trip to JSON text and back,
 * the exact key names, clone, and what is refused on reading. The two sample builders set each
 * field that appears as a key, so a field lost on the way shows up as a difference when
 * throughText returns the object.
 */
#include <gtest/gtest.h>

#include "tests/core/model/RecordTestSupport.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/model/MarkerPoint.h"
#include "core/model/PlayerVO.h"
#include "core/model/PlrData.h"
#include "core/model/serialization/RecordError.h"

namespace tessaland {
namespace {

using nlohmann::json;


// The constructor takes score, colour, farmers and tractors in that order. robotLevel is given
// text here although its default is the number 0; the field accepts both forms.
PlrData robotData() {
  PlrData p(37, "green", 2, 1);
  p.farmersUsed = 2;
  p.robotLevel = "hard";
  p.timedOut = true;
  return p;
}

PlayerVO samplePlayer() {
  PlayerVO p;
  p.playerID = 4411;
  // The last letter is outside ASCII, so the round trip also covers UTF-8 text.
  p.username = "Mila \u0411";
  p.avatar = "https://example.invalid/a.png";
  p.rank = 3;
  p.gender = "f";
  p.vip = true;
  p.externalID = "ext-1";
  p.language = "bg";
  p.color = "purple";
  p.score = 55;
  p.numFarmers = 1;
  p.numTractors = 2;
  p.isOnline = true;
  p.lanPoints = 12;
  p.clientType = "desktop";
  p.informationCollected = true;
  p.hasTurn = true;
  return p;
}

TEST(PlayerRecordsTest, Defaults) {
  const PlrData d;
  EXPECT_EQ(d.score, 0);
  EXPECT_EQ(d.color, "");
  // The untouched level is the number 0, which does not count as easy; the text "easy" does.
  EXPECT_EQ(d.robotLevel, 0);
  EXPECT_FALSE(d.isEasy());
  const PlayerVO p;
  EXPECT_EQ(p.color, "blue");
  EXPECT_EQ(p.playerID, 0);
  EXPECT_FALSE(p.hasTurn);
}

TEST(PlayerRecordsTest, RoundTrips) {
  PlrData numericLevel(5, "red", 4, 3);
  for (const PlrData& p : {PlrData{}, robotData(), numericLevel}) EXPECT_EQ(throughText(p), p);
  for (const PlayerVO& p : {PlayerVO{}, samplePlayer()}) EXPECT_EQ(throughText(p), p);

  using Keys = std::set<std::string>;
  // The round trip alone would miss a key renamed in both writer and reader. Comparing the full
  // key set catches that, as well as added or dropped keys.
  EXPECT_EQ(keysOf(json(PlrData{})), (Keys{"score", "color", "numFarmers", "numTractors",
                                           "farmersUsed", "robotLevel", "timedOut"}));
  EXPECT_EQ(keysOf(json(PlayerVO{})),
            (Keys{"playerID", "username", "avatar", "rank", "gender", "vip", "externalID",
                  "language", "color", "score", "numFarmers", "numTractors", "isOnline",
                  "lanPoints", "clientType", "informationCollected", "hasTurn"}));
}

TEST(PlayerRecordsTest, CloneLeavesTheLevelBehind) {
  const PlrData p = robotData();
  // The source has the level "hard" and the clone falls back to 0, so a clone of a robot's data is
  // not equal to its source.
  const PlrData c = p.clone();
  EXPECT_EQ(c.score, 37);
  EXPECT_EQ(c.color, "green");
  EXPECT_EQ(c.numFarmers, 2);
  EXPECT_EQ(c.numTractors, 1);
  EXPECT_EQ(c.farmersUsed, 2);
  EXPECT_TRUE(c.timedOut);
  EXPECT_EQ(c.robotLevel, 0);

  PlrData easy;
  easy.robotLevel = "easy";
  EXPECT_TRUE(easy.isEasy());

  const MarkerPoint m{3, -2, 1};
  EXPECT_EQ(m.clonePoint(), m);
}

TEST(PlayerRecordsTest, PartialRecordsKeepDefaultsAndWrongTypesAreRefused) {
  // A missing key leaves the default in place, and an unknown key is ignored.
  const auto p = json::parse(R"({"score": 9, "extra": [1]})").get<PlrData>();
  EXPECT_EQ(p.score, 9);
  EXPECT_EQ(p.numFarmers, 0);
  // A null level is read as 0, while a null username is refused below.
  EXPECT_EQ(json::parse(R"({"robotLevel": null})").get<PlrData>().robotLevel, 0);
  const auto v = json::parse(R"({"username": "ana"})").get<PlayerVO>();
  EXPECT_EQ(v.username, "ana");
  EXPECT_EQ(v.color, "blue");

  // No conversions are made: 1 is not a boolean and "9" is not a number. 1e300 is a number but
  // does not fit an int, and a record must be an object.
  for (const char* text : {R"({"score": "9"})", R"({"color": 3})", R"({"timedOut": 1})",
                           R"({"robotLevel": [1]})", R"({"numFarmers": 1e300})", R"([])", "5"}) {
    EXPECT_THROW(json::parse(text).get<PlrData>(), RecordError) << text;
  }
  // The rank here is 2 to the power 40, well above the int maximum of 2147483647.
  for (const char* text : {R"({"playerID": "7"})", R"({"vip": "yes"})", R"({"username": null})",
                           R"({"rank": 1099511627776})", "null", R"("player")"}) {
    EXPECT_THROW(json::parse(text).get<PlayerVO>(), RecordError) << text;
  }
}

}  // namespace
}  // namespace tessaland
