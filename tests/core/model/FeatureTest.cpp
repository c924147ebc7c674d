/*
 * Checks the feature codes: their text form, which codes join each other, and the values attached
 * to them. Joining is tested from three sides, by named pairs, by a family number worked out here
 * and by the lists from bindingsOf. The first two go through Region::featuresBind and the third
 * through featuresBindCodes, so both entry points are covered.
 */
#include "core/model/Feature.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <tuple>

#include "tests/core/model/ModelPrinters.h"
#include "core/model/Region.h"

namespace tessaland {
namespace {

// Written out by hand, and the loops below see only what is listed: a new code must be added here
// or it goes untested. Eight codes give 64 ordered pairs.
constexpr std::array<Feature, 8> ALL_CODES = {Feature::N,  Feature::R,  Feature::RE, Feature::F,
                                              Feature::FC, Feature::FM, Feature::C,  Feature::C2};

TEST(FeatureTest, CodeTextsRoundTrip) {
  for (Feature f : ALL_CODES) EXPECT_EQ(featureFromText(featureCodeText(f)), f);
  // The text must match exactly: lower case, doubled letters and a leading space are refused.
  // Callers that read padded text have to trim it first.
  for (const char* text : {"", "r", "X", "RR", "C3", " R"}) {
    EXPECT_EQ(featureFromText(text), std::nullopt) << "'" << text << "'";
  }
}

TEST(FeatureTest, FeaturesBindNamedCases) {
  const std::array<std::tuple<Feature, Feature, bool>, 9> cases = {{
      {Feature::N, Feature::N, true},
      {Feature::N, Feature::R, false},
      {Feature::R, Feature::N, false},
      {Feature::R, Feature::RE, true},
      {Feature::FC, Feature::FM, true},
      {Feature::C, Feature::F, false},
      {Feature::C, Feature::C2, true},
      {Feature::F, Feature::R, false},
      {Feature::C2, Feature::N, false},
  }};
  for (const auto& [a, b, binds] : cases) {
    EXPECT_EQ(Region::featuresBind(a, b), binds)
        << featureCodeText(a) << "/" << featureCodeText(b);
  }
}

// Joining is exactly "same family": roads, fields, cloister and windmill, and
// plain farmland on its own.
TEST(FeatureTest, FeaturesBindIsSameFamily) {
  // There is no default case, so a compiler with switch warnings on can point out a code that has
  // no family yet.
  auto family = [](Feature f) {
    switch (f) {
      case Feature::R:
      case Feature::RE: return 1;
      case Feature::F:
      case Feature::FC:
      case Feature::FM: return 2;
      case Feature::C:
      case Feature::C2: return 3;
      case Feature::N: return 0;
    }
    return -1;
  };
  for (Feature a : ALL_CODES) {
    for (Feature b : ALL_CODES) {
      EXPECT_EQ(Region::featuresBind(a, b), family(a) == family(b))
          << featureCodeText(a) << "/" << featureCodeText(b);
    }
  }
}

// The join test is a family shortcut; it must agree with the BINDINGS lists
// read literally: both "N", or each code listed in the other's bindings.
TEST(FeatureTest, FeaturesBindAgreesWithBindingLists) {
  // Looks in one direction only, for b in the list of a.
  auto lists = [](Feature a, Feature b) {
    for (Feature f : bindingsOf(a)) {
      if (f == b) return true;
    }
    return false;
  };
  for (Feature a : ALL_CODES) {
    for (Feature b : ALL_CODES) {
      const bool na = a == Feature::N;
      const bool nb = b == Feature::N;
      // N is settled before any list is read: two N join, and N with another code does not. Other
      // pairs need both directions, so R and RE join only if each is in the other's list.
      const bool literal = (na && nb) ? true : (na != nb) ? false : lists(a, b) && lists(b, a);
      EXPECT_EQ(featuresBindCodes(a, b), literal) << featureCodeText(a) << "/" << featureCodeText(b);
    }
  }
}

TEST(FeatureTest, ValuesAndMultipliers) {
  struct Row {
    Feature code;
    int pointValue;
    int farmPointValue;
    bool actsAsWall;
    bool endsTraversal;
    int multiplier;
  };
  // N is missing here because it has no info record; it is checked after the loop. The multiplier
  // is 2 for the three field codes and 1 for roads and centres.
  const std::array<Row, 7> rows = {{
      {Feature::R, 2, 0, false, false, 1},
      {Feature::RE, 2, 0, false, true, 1},
      {Feature::F, 2, 5, true, false, 2},
      {Feature::FC, 2, 5, true, true, 2},
      {Feature::FM, 4, 5, true, false, 2},
      {Feature::C, 2, 0, false, false, 1},
      {Feature::C2, 4, 0, false, false, 1},
  }};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(featureCodeText(r.code)));
    const auto info = tileFeatureInfo(r.code);
    // Fatal, since reading through an empty optional below would be undefined behaviour.
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->id, r.code);
    EXPECT_EQ(info->pointValue, r.pointValue);
    EXPECT_EQ(info->farmPointValue, r.farmPointValue);
    EXPECT_EQ(info->actsAsWall, r.actsAsWall);
    EXPECT_EQ(info->endsTraversal, r.endsTraversal);
    EXPECT_EQ(Region::completionMultiplierForFeature(r.code), r.multiplier);
  }
  EXPECT_EQ(tileFeatureInfo(Feature::N), std::nullopt);
  // Unlike tileFeatureInfo, the multiplier has an answer for N: 0, which cancels whatever it
  // multiplies.
  EXPECT_EQ(Region::completionMultiplierForFeature(Feature::N), 0);
}

}  // namespace
}  // namespace tessaland
