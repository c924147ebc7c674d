// The rules screen: the content of the current language, dragged up and
// down within its bounds, and the way back.

#include <gtest/gtest.h>

#include "ScreensTestSupport.h"
#include "rules/RulesContentArt.h"
#include "screens/RulesClass.h"
#include "screens/RulesView.h"
#include "widgets/Label.h"

namespace tessaland {
namespace {

using test::ScreensRig;
using test::ScreensTest;

// Supplies options that open the rules screen first, so a test starts there without walking
// through other screens.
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
    // Every language gets a new folder and a reset run state, so nothing left by the one before
    // can decide what is shown.
    test::ScratchDir fresh;
    test::resetRunState();
    // The view is made while the rig starts up, so the language has to be chosen before that.
    Texts::inst().chooseLanguage(c.lang);
    ScreensRig rig(fresh.path, rulesFirst());
    RulesView& view = *rig.viewAs<RulesView>();
    EXPECT_EQ(view.content().name, c.content);
    EXPECT_EQ(view.art().title().text(), c.title);
    EXPECT_EQ(view.content().parent(), &view.art().scrollcontainer());
    // The content must also be found among what is visible, not merely be held by the view.
    EXPECT_NE(rig.visible(c.content), nullptr);
  }
}

TEST_F(RulesViewTest, ACodeWithoutRulesShowsTheEnglishOnes) {
  // Written straight to the field, with no call to chooseLanguage.
  Texts::inst().lang = "XX";
  ScreensRig rig(dir.path, rulesFirst());
  EXPECT_EQ(rig.viewAs<RulesView>()->content().name, "rules_content_EN");
}

TEST_F(RulesViewTest, TheContentIsDrawnOnceAsPicturesOfItsWholeHeight) {
  ScreensRig rig(dir.path, rulesFirst());
  const Node& content = rig.viewAs<RulesView>()->content();
  ASSERT_GT(content.numChildren(), 1u);
  double bottom = 0;
  for (const auto& strip : content.children()) {
    EXPECT_EQ(strip->typeName(), "Image");
    // Taken in the content's own coordinates, so the largest bottom edge is the height that the
    // strips cover together.
    bottom = std::max(bottom, strip->bounds(&content).bottom());
  }
  // A freshly built content gives the height to compare with; the strips may differ from it by up
  // to 1.
  const double live = rules::RulesContentArt::heightOf(*rules::RulesContentArt::build(rig.app().textures(), "EN"));
  EXPECT_NEAR(bottom, live, 1);
}

TEST_F(RulesViewTest, DraggingMovesTheContentVerticallyWithinItsBounds) {
  ScreensRig rig(dir.path, rulesFirst());
  RulesView& view = *rig.viewAs<RulesView>();
  const Node& content = view.content();
  EXPECT_DOUBLE_EQ(view.contentY(), 0);
  const double height = rules::RulesContentArt::heightOf(content);
  // The two stage heights cancel out, so the lowest position is minus the content's height: a
  // content 1500 high may go up to -1500.
  EXPECT_NEAR(view.lowestContentY(), Game::STAGE_HEIGHT - height - Game::STAGE_HEIGHT, 1);

  // The finger goes 260 to the right and 300 up, but only the upward part may move the content.
  rig.drag({640, 600}, {900, 300});
  EXPECT_DOUBLE_EQ(view.contentY(), -300);
  EXPECT_DOUBLE_EQ(content.x, 0);
  // Down past the top stops at 0.
  rig.drag({640, 200}, {640, 700});
  EXPECT_DOUBLE_EQ(view.contentY(), 0);
  // Far up stops at the lowest position, even where the content has left the view.
  for (int i = 0; i < 20; ++i) rig.drag({640, 700}, {640, 170});
  // Twenty drags of 530 ask for 10600 in all, and the position stops at the limit instead of
  // adding them up.
  EXPECT_DOUBLE_EQ(view.contentY(), view.lowestContentY());
  // A release ends the drag: later moves of no touch change nothing.
  rig.app().injectTouch(TouchPhase::Moved, 0, {640, 400});
  EXPECT_DOUBLE_EQ(view.contentY(), view.lowestContentY());
}

TEST_F(RulesViewTest, BackAndTheBackKeyReturnToTheIntro) {
  ScreensRig rig(dir.path, rulesFirst());
  rig.back();
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
  // The first way back has left the rules screen, so it is opened again before the button is
  // tried.
  rig.game().setView(viewClass<RulesView>());
  ASSERT_TRUE(rig.tap("back_btn"));
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
}

}  // namespace
}  // namespace tessaland
