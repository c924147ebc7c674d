/*
 * Checks where Label puts its text in a fixed box, and how shrinking or wrapping deals with a text
 * too long for it. The tests create the fonts first, build a label from a style and a box, and
 * then measure the text node inside it.
 */
#include "app/widgets/Label.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

namespace tessaland {
namespace {

using test::Fonts;

TEST(LabelTest, PlacesTheTextInItsBox) {
  Fonts fonts;
  struct Case {
    HAlign h;
    VAlign v;
    double x;  // as shares of the free room
    double y;
  };
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0, 0},        {HAlign::Center, VAlign::Middle, 0.5, 0.5},
      {HAlign::Right, VAlign::Bottom, 1, 1},    {HAlign::Center, VAlign::Top, 0.5, 0},
  };
  for (const auto& c : cases) {
    TextStyle style;
    style.align = c.h;
    Label label("OK", style, 300, 100);
    label.setVAlign(c.v);
    const Text& t = label.textNode();
    // The free room is the box less the text: a text 60 wide leaves 240 of the 300, so centring
    // starts it at 120.
    EXPECT_NEAR(t.x, (300 - t.width()) * c.x, 1e-9);
    EXPECT_NEAR(t.y, (100 - t.height()) * c.y, 1e-9);
  }
}

TEST(LabelTest, ShrinksToFitAndWrapsWhenAsked) {
  Fonts fonts;
  TextStyle style;
  style.size = 40;
  style.align = HAlign::Center;
  Label label("A RATHER LONG BUTTON TEXT", style, 200, 60);
  EXPECT_GT(label.textNode().width(), 200);
  EXPECT_DOUBLE_EQ(label.textNode().scaleX, 1);
  label.setShrinkToFit(true);
  // Measured in the label's coordinates, so that the scale of the text node counts.
  const RectF b = label.textNode().bounds(&label);
  EXPECT_LE(b.width, 200 + 1e-9);
  EXPECT_GE(b.x, -1e-9);
  EXPECT_LE(b.height, 60 + 1e-9);

  label.setShrinkToFit(false);
  label.setBox(200, 400);
  label.setWrap(true);
  EXPECT_GT(label.textNode().lines().size(), 1u);
  EXPECT_DOUBLE_EQ(label.textNode().width(), 200);
  EXPECT_EQ(label.dumpText(), "A RATHER LONG BUTTON TEXT");
}

}  // namespace
}  // namespace tessaland
