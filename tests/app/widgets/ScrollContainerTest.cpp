/*
 * Drags, taps and turns the wheel over ScrollContainer, and checks how far it scrolls and which
 * buttons inside it get pressed. ListRig builds a list of ten button rows and records the index of
 * each row pressed, so one drag shows both whether the list moved and whether a row took the
 * touch. Most expectations follow from one sum: screen position less the container's position,
 * plus the scroll, gives the place in the content.
 */
#include "app/widgets/ScrollContainer.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"
#include "app/display/Rect.h"
#include "app/widgets/Button.h"

namespace tessaland {
namespace {

using test::Fonts;
using test::StageRig;

struct ListRig : StageRig {
  ListRig() {
    list = std::make_shared<ScrollContainer>(200, 300, "rules_list");
    list->setPosition(100, 100);
    stage.screenHolder().addChild(list);
    // Ten rows of 100 make a content of 1000, so the viewport of 300 can scroll by 700 at most.
    for (int i = 0; i < 10; ++i) {
      auto row = std::make_shared<Button>(std::make_shared<Rect>(200, 100, Color{}), nullptr, nullptr,
                                          "row" + std::to_string(i));
      row->setPosition(0, i * 100);
      row->onPress = [this, i] { pressed.push_back(i); };
      list->content().addChild(row);
    }
  }
  // Moves in ten equal steps, so the container sees a run of small moves as from a finger. The
  // last step lands exactly on the end point before the release.
  void drag(PointF from, PointF to) {
    input.touchBegan(0, from);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
      input.touchMoved(0, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    input.touchEnded(0, to);
  }
  Fonts fonts;
  std::shared_ptr<ScrollContainer> list;
  std::vector<int> pressed;
};

TEST(ScrollContainerTest, DraggingScrollsWithinTheContent) {
  struct Case {
    const char* what;
    double startScroll;
    double dy;
    double scroll;
  };
  // The scroll runs against the finger: from 300, a drag down by 100 gives 200. From 100, a drag
  // down by 400 would give -300 and stops at 0; from 600, a drag up by 500 would give 1100 and
  // stops at 700.
  const Case cases[] = {
      {"up by 150", 0, -150, 150},
      {"back down", 300, 100, 200},
      {"past the top", 100, 400, 0},
      {"past the end", 600, -500, 700},  // 10 rows of 100 in a viewport of 300
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListRig rig;
    rig.list->setScroll(c.startScroll);
    rig.drag({150, 250}, {150, 250 + c.dy});
    EXPECT_DOUBLE_EQ(rig.list->scroll(), c.scroll);
    EXPECT_TRUE(rig.pressed.empty()) << "a drag never presses the row under the finger";
  }
}

// A sideways strip whose buttons keep the touches that begin on them: cards of
// 100 with a gap of 50 between them, so a finger can take the strip by a gap.
TEST(ScrollContainerTest, ASidewaysStripScrollsAcrossAndLeavesItsButtonsTheirTouches) {
  struct Case {
    const char* what;
    PointF from;
    PointF to;
    double scroll;
    std::vector<int> pressed;
  };
  // x = 220 is 120 into the strip, in the gap between card 0 (0 to 100) and card 1 (150 to 250).
  // The last case goes from 50 to 20 inside card 0, so the touch ends where it began and presses
  // it.
  const Case cases[] = {
      {"by a gap, leftwards", {220, 150}, {100, 150}, 120, {}},
      {"down, not along the axis", {220, 120}, {220, 300}, 0, {}},
      {"begun on a card", {150, 150}, {120, 150}, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListRig rig;
    auto strip = std::make_shared<ScrollContainer>(300, 100, "strip", ScrollAxis::Horizontal);
    // With this set, a touch that begins on a card stays with the card even when it moves along
    // the axis.
    strip->buttonsKeepTouch = true;
    strip->setPosition(100, 100);
    rig.stage.screenHolder().addChild(strip);
    std::vector<int> pressed;
    for (int i = 0; i < 6; ++i) {
      auto card = std::make_shared<Button>(std::make_shared<Rect>(100, 100, Color{}), nullptr, nullptr,
                                           "card" + std::to_string(i));
      card->setPosition(i * 150, 0);
      card->onPress = [&pressed, i] { pressed.push_back(i); };
      strip->content().addChild(card);
    }
    // Fills the gaps behind the cards. The last card starts at 750 and is 100 wide, hence 850;
    // index 0 puts the backing beneath them all.
    auto backing = std::make_shared<Rect>(850, 100, Color{});
    strip->content().addChildAt(backing, 0);
    // The rig's list lies at the same position as the strip, so it is hidden to keep it out of the
    // drag.
    rig.list->visible = false;
    rig.drag(c.from, c.to);
    EXPECT_DOUBLE_EQ(strip->scroll(), c.scroll);
    EXPECT_EQ(strip->content().y, 0);
    EXPECT_EQ(pressed, c.pressed);
  }
}

TEST(ScrollContainerTest, TapsStillReachTheRows) {
  ListRig rig;
  rig.list->setScroll(250);
  // 350 inside the content: row 3.
  rig.input.touchBegan(0, {150, 200});
  rig.input.touchMoved(0, {152, 203});  // within the threshold
  rig.input.touchEnded(0, {152, 203});
  EXPECT_EQ(rig.pressed, (std::vector<int>{3}));
}

TEST(ScrollContainerTest, HidesAndShieldsWhatLiesOutsideTheViewport) {
  ListRig rig;
  // Row 5 lies below the viewport.
  EXPECT_EQ(rig.stage.hitTest({150, 650}), nullptr);
  // The bounds are those of the viewport, not of the 1000 high content.
  EXPECT_DOUBLE_EQ(rig.list->screenBounds().height, 300);
  rig.list->setScroll(400);
  // y = 150 is 50 below the list's top, and a scroll of 400 makes that 450, inside row 4. The hit
  // node is the picture, so the button is two parents up.
  EXPECT_EQ(rig.stage.hitTest({150, 150})->parent()->parent()->name, "row4");
}

TEST(ScrollContainerTest, TheWheelScrollsOnlyWhenThereIsSomewhereToGo) {
  ListRig rig;
  rig.list->wheelStep = 50;
  // A negative turn scrolls down: 2 notches of 50 give 100.
  rig.input.wheel({150, 150}, -2);
  EXPECT_DOUBLE_EQ(rig.list->scroll(), 100);
  // A positive turn goes back up, and at a scroll of 100 there is room for it.
  WheelEvent e{{150, 150}, 1, nullptr};
  EXPECT_TRUE(rig.list->handleWheel(e));

  ScrollContainer shortList(200, 300);
  shortList.content().addChild(std::make_shared<Rect>(200, 100));
  // The content is 200 shorter than the view, yet the limit is 0 and not negative.
  EXPECT_DOUBLE_EQ(shortList.maxScroll(), 0);
  EXPECT_FALSE(shortList.handleWheel(e)) << "the board's zoom gets the wheel instead";
}

TEST(ScrollContainerTest, ContentShorterThanTheViewStaysPut) {
  ListRig rig;
  // Three rows of 100 fill the viewport of 300 exactly.
  while (rig.list->content().numChildren() > 3) rig.list->content().removeChildAt(3);
  // With content and viewport both 300 the limit is 0, so neither direction may move anything.
  for (const double dy : {-250.0, 250.0}) {
    rig.drag({150, 250}, {150, 250 + dy});
    EXPECT_DOUBLE_EQ(rig.list->scroll(), 0);
  }
  rig.input.wheel({150, 150}, -2);
  EXPECT_DOUBLE_EQ(rig.list->scroll(), 0);
  EXPECT_DOUBLE_EQ(rig.list->content().y, 0);
}

}  // namespace
}  // namespace tessaland
