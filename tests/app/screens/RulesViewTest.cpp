// The rules screen: the content of the current language, dragged up and
// down within its bounds, and the way back.

#include <gtest/gtest.h>

#include "app/display/Stage.h"
#include "app/screens/RulesClass.h"
#include "app/screens/RulesView.h"
#include "app/screens/rules/RulesContentArt.h"
#include "app/widgets/Label.h"
#include "app/widgets/ScrollContainer.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland {
namespace {

using test::ScreensRig;
using test::ScreensTest;

// Opens the rules screen as the first view of a ScreensRig and checks which content it loads, how
// that content is built and how far it scrolls. The language has to be chosen before the rig is
// made, since the view picks its content while the rig opens it. Scrolling is measured by the
// content's bounds on the screen after drags or wheel turns, against the top and the foot of the
// view.
class RulesViewTest : public ScreensTest {
 protected:
  static ScreensRig::Options rulesFirst() {
    ScreensRig::Options o;
    o.firstView = viewClass<RulesView>();
    return o;
  }
};

TEST_F(RulesViewTest, ShowsTheRulesOfTheCurrentLanguage) {
  struct Case {
    const char* lang;
    const char* content;
    const char* title;
  };
  for (const Case c : {Case{"EN", "rules_content_EN", "RULES"}, Case{"DE", "rules_content_DE", "REGELN"},
                       Case{"FR", "rules_content_FR", "RÈGLES"}, Case{"BG", "rules_content_BG", "ПРАВИЛА"}}) {
    SCOPED_TRACE(c.lang);
    // A new folder and a reset run state per language keep the previous case from choosing the
    // content.
    test::ScratchDir fresh;
    test::resetRunState();
    Texts::inst().chooseLanguage(c.lang);
    ScreensRig rig(fresh.path, rulesFirst());
    RulesView& view = *rig.viewAs<RulesView>();
    EXPECT_EQ(view.content().name, c.content);
    EXPECT_EQ(view.art().title().text(), c.title);
    // The content must hang inside the scroll container, or dragging would not move it.
    EXPECT_EQ(view.content().parent(), &view.art().scrollcontainer().content());
    EXPECT_NE(rig.visible(c.content), nullptr);
  }
}

TEST_F(RulesViewTest, ACodeWithoutRulesShowsTheEnglishOnes) {
  // Sets the code directly, without loading texts, to reach the fallback to the English content.
  Texts::inst().lang = "XX";
  ScreensRig rig(dir.path, rulesFirst());
  EXPECT_EQ(rig.viewAs<RulesView>()->content().name, "rules_content_EN");
}

TEST_F(RulesViewTest, TheContentIsDrawnOnceAsPicturesOfItsWholeHeight) {
  ScreensRig rig(dir.path, rulesFirst());
  const Node& content = rig.viewAs<RulesView>()->content();
  // More than one strip is required, so the check of the lowest edge below covers content split
  // into several pictures.
  ASSERT_GT(content.numChildren(), 1u);
  double bottom = 0;
  for (const auto& strip : content.children()) {
    EXPECT_EQ(strip->typeName(), "Image");
    // Takes the lowest edge of the strips in the content's own coordinates, which is the full
    // height whatever their order.
    bottom = std::max(bottom, strip->bounds(&content).bottom());
  }
  // Builds the same column live for comparison; a unit of difference is allowed.
  const double live = rules::RulesContentArt::heightOf(*rules::RulesContentArt::build(rig.app().textures(), "EN"));
  EXPECT_NEAR(bottom, live, 1);
}

TEST_F(RulesViewTest, DraggingMovesTheContentVerticallyFromItsTopToItsLastLine) {
  ScreensRig rig(dir.path, rulesFirst());
  RulesView& view = *rig.viewAs<RulesView>();
  const Node& content = view.content();
  const double top = content.screenBounds().y;
  EXPECT_DOUBLE_EQ(top, RulesClass::VIEW_Y);

  // The drag goes 260 to the right and 300 up, but only the 300 may show: y falls by 300 and x
  // stays 0.
  rig.drag({640, 600}, {900, 300});
  EXPECT_DOUBLE_EQ(content.screenBounds().y, top - 300);
  EXPECT_DOUBLE_EQ(content.x, 0);
  // Down past the top stops at the top.
  rig.drag({640, 200}, {640, 700});
  EXPECT_DOUBLE_EQ(content.screenBounds().y, top);
  // A release ends the drag: later moves of no touch change nothing.
  rig.drag({640, 600}, {640, 400});
  // The finger is already up. Had the drag gone on from y 400 to 200, the content would stand at
  // top - 400 instead of top - 200.
  rig.app().injectTouch(TouchPhase::Moved, 0, {640, 200});
  EXPECT_DOUBLE_EQ(content.screenBounds().y, top - 200);
}

TEST_F(RulesViewTest, NeitherDragNorWheelTakesTheLastLineAboveTheViewsFoot) {
  // The stage is 1280 x 800, so design units are stage pixels.
  const double viewBottom = RulesClass::VIEW_Y + RulesClass::VIEW_HEIGHT;
  for (const char* lang : {"EN", "DE", "FR", "BG"}) {
    for (const bool wheel : {false, true}) {
      SCOPED_TRACE(std::string(lang) + (wheel ? " by the wheel" : " by drags"));
      test::ScratchDir fresh;
      test::resetRunState();
      Texts::inst().chooseLanguage(lang);
      ScreensRig rig(fresh.path, rulesFirst());
      const Node& content = rig.viewAs<RulesView>()->content();
      // Content shorter than the view could not scroll, and the checks below would mean nothing.
      ASSERT_GT(content.screenBounds().height, RulesClass::VIEW_HEIGHT);
      // Far more than the whole content.
      for (int i = 0; i < 40; ++i) {
        // Each drag moves 530 up, so 40 of them ask for 21200 units; the wheel asks for the same
        // direction in 40 turns.
        if (wheel) {
          rig.app().input().wheel({640, 450}, -10);
        } else {
          rig.drag({640, 700}, {640, 170});
        }
      }
      EXPECT_NEAR(content.screenBounds().bottom(), viewBottom, 1);
      EXPECT_NE(rig.app().stage().hitTest({640, 700}), nullptr) << "the view still takes a drag back";
      // The content follows the full 200 at once, which shows that the drags or turns beyond the
      // end were not saved up.
      rig.drag({640, 300}, {640, 500});
      EXPECT_NEAR(content.screenBounds().bottom(), viewBottom + 200, 1);
    }
  }
}

TEST_F(RulesViewTest, BackAndTheBackKeyReturnToTheIntro) {
  ScreensRig rig(dir.path, rulesFirst());
  rig.back();
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
  // The back key has closed the first rules view, so the button needs a new one.
  rig.game().setView(viewClass<RulesView>());
  ASSERT_TRUE(rig.tap("back_btn"));
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
}

}  // namespace
}  // namespace tessaland
