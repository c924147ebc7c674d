// The global model: one instance, the client version and the date order.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/shell/ModelLocator.h"

namespace tessaland {
namespace {

// The instance is process-wide, so the resets at both ends keep out a model left by an earlier
// test and keep this one from reaching the next.
TEST(ModelLocatorTest, RefusesASecondInstanceWithItsMessage) {
  ModelLocator::resetInstanceForTests();
  ModelLocator& first = ModelLocator::getInstance();
  EXPECT_EQ(&first, &ModelLocator::getInstance());
  try {
    // A throw skips FAIL and lands in the handler; a constructor that returned would end the test
    // here as failed.
    ModelLocator second;
    FAIL() << "a second instance was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "You Can Only Have One ModelLocator");
  }
  // The refused one did not take the place of the first.
  EXPECT_EQ(&first, &ModelLocator::getInstance());
  ModelLocator::resetInstanceForTests();
}

TEST(ModelLocatorTest, StartsWithTheDocumentedDefaults) {
  ModelLocator::resetInstanceForTests();
  const ModelLocator& m = ModelLocator::getInstance();
  EXPECT_EQ(m.connection, nullptr);
  EXPECT_EQ(m.connectionState, "none");
  EXPECT_EQ(m.roomID, 0);
  EXPECT_FALSE(m.clientDropped);
  EXPECT_TRUE(m.currentViewClassName.empty());
  EXPECT_EQ(m.numCoins, 0);
  EXPECT_EQ(m.adController, nullptr);
  EXPECT_TRUE(m.selfPlayerInfo.is_object());
  EXPECT_TRUE(m.selfPlayerInfo.empty());
  EXPECT_EQ(m.player, PlayerVO{});
  EXPECT_FALSE(m.seatedOut);
  ModelLocator::resetInstanceForTests();
}

TEST(ModelLocatorTest, SeatOutMarksTheModel) {
  ModelLocator::resetInstanceForTests();
  // Written through one getInstance call and read through another, so the flag must live in the
  // shared model.
  ModelLocator::getInstance().seatOut();
  EXPECT_TRUE(ModelLocator::getInstance().seatedOut);
  ModelLocator::resetInstanceForTests();
}

// The result is a string of the remaining characters, so the zero in "10.0.12" survives as
// "10012". Leading, doubled and trailing dots vanish alike: "..1." gives "1".
TEST(ModelLocatorTest, ClientVersionDropsEveryDot) {
  EXPECT_EQ(ModelLocator::clientVersionOf("2.4.1"), "241");
  EXPECT_EQ(ModelLocator::clientVersionOf("10.0.12"), "10012");
  EXPECT_EQ(ModelLocator::clientVersionOf("7"), "7");
  EXPECT_EQ(ModelLocator::clientVersionOf("..1."), "1");
  EXPECT_EQ(ModelLocator::clientVersionOf(""), "");
}

// The full order is valid dates ascending, then invalid ones, then missing ones. NaN needs a rule
// of its own: it compares false with every number, so plain less and greater tests would call it
// equal to any date.
TEST(ModelLocatorTest, DateCompareSortsMissingAndInvalidDatesLast) {
  using D = ModelLocator::Date;
  const D none = std::nullopt;
  const D invalid = std::numeric_limits<double>::quiet_NaN();
  const D early = 1000.0;
  const D late = 2000.0;
  struct Case {
    D a, b;
    int expected;
  };
  // Each unequal pair stands in both orders, so a comparison that is not antisymmetric fails.
  const Case cases[] = {
      {none, none, 0},        {none, early, 1},      {early, none, -1},   {early, late, -1},
      {late, early, 1},       {early, early, 0},     {invalid, invalid, 0}, {invalid, early, 1},
      {early, invalid, -1},   {none, invalid, 1},    {invalid, none, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModelLocator::dateCompare(c.a, c.b), c.expected)
        << (c.a ? std::to_string(*c.a) : "none") << " vs " << (c.b ? std::to_string(*c.b) : "none");
  }
}

}  // namespace
}  // namespace tessaland
