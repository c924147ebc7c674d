/*
 * Checks the numbering of a tile's five regions and four quadrants, which tile arrays use as
 * indexes. Names and numbers must convert both ways, with an empty name or -1 for unknown input,
 * and adjacency and opposites must fit the same numbering. The expected values are written out
 * here as tables, so a reordered constant fails instead of shifting both sides of a comparison.
 */
#include "core/model/Region.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tessaland {
namespace {

TEST(RegionTest, NamesRoundTripAndOutOfRangeIsEmpty) {
  const std::array<std::string, 5> regions = {"LEFT", "TOP", "RIGHT", "BOTTOM", "CENTER"};
  for (int r : Region::values) {
    EXPECT_EQ(Region::name(r), regions[static_cast<std::size_t>(r)]);
    EXPECT_EQ(Region::fromName(Region::name(r)), r);
  }
  const std::array<std::string, 4> quadrants = {"TOP_LEFT", "TOP_RIGHT", "BOTTOM_RIGHT",
                                                "BOTTOM_LEFT"};
  for (int q : Quadrant::values) {
    EXPECT_EQ(Quadrant::name(q), quadrants[static_cast<std::size_t>(q)]);
    EXPECT_EQ(Quadrant::fromName(Quadrant::name(q)), q);
  }
  for (int bad : {-1, 5, 99, -999}) EXPECT_EQ(Region::name(bad), "") << bad;
  for (int bad : {-1, 4, 5, -999}) EXPECT_EQ(Quadrant::name(bad), "") << bad;
  // Lookup is case-sensitive, and the two name sets are separate: CENTER is a region but no
  // quadrant.
  EXPECT_EQ(Region::fromName("left"), -1);
  EXPECT_EQ(Quadrant::fromName("CENTER"), -1);
}

TEST(RegionTest, SideTouchesQuadrant) {
  // Rows: LEFT, TOP, RIGHT, BOTTOM, CENTER; columns: quadrants 0..3.
  constexpr std::array<std::array<bool, 4>, 5> touches = {{
      {true, false, false, true},
      {true, true, false, false},
      {false, true, true, false},
      {false, false, true, true},
      {false, false, false, false},
  }};
  for (int r : Region::values) {
    for (int q : Quadrant::values) {
      const bool want = touches[static_cast<std::size_t>(r)][static_cast<std::size_t>(q)];
      EXPECT_EQ(Region::isAdjacentTo(r, q), want) << r << "/" << q;
      EXPECT_EQ(Quadrant::isAdjacentTo(q, r), want) << q << "/" << r;
    }
  }
  for (int r : {-1, 5}) {
    for (int q : {-1, 0, 3, 4}) EXPECT_FALSE(Region::isAdjacentTo(r, q)) << r << "/" << q;
  }
  // LEFT touches quadrants 0 and 3, so index arithmetic that wrapped -1 to 3 or 4 to 0 would
  // answer true here.
  for (int r : Region::sidevalues) {
    EXPECT_FALSE(Region::isAdjacentTo(r, -1));
    EXPECT_FALSE(Region::isAdjacentTo(r, 4));
  }
}

TEST(RegionTest, OppositeSides) {
  EXPECT_EQ(Region::opposite(Region::LEFT), Region::RIGHT);
  EXPECT_EQ(Region::opposite(Region::RIGHT), Region::LEFT);
  EXPECT_EQ(Region::opposite(Region::TOP), Region::BOTTOM);
  EXPECT_EQ(Region::opposite(Region::BOTTOM), Region::TOP);
  EXPECT_EQ(Region::opposite(Region::CENTER), Region::CENTER);
}

}  // namespace
}  // namespace tessaland
