// Texts of one kind that must shrink to fit their boxes keep one size: the
// level labels of a robot seat and the lines of the table's settings dialog,
// in the languages whose words run longest.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/screens/MenuTexts.h"
#include "app/screens/RobotLevelControl.h"
#include "app/table/SettingsPanel.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "core/text/Texts.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland::test {
namespace {

// Checks that labels joined by Label::shrinkAlike keep one text scale, first on plain labels and
// then where the program uses it. The first test measures what each label needs alone and compares
// the group with that. The other two choose a language, build the widget afresh and measure its
// texts against their boxes and neighbours. The rig is made on top of the base fixture, whose
// scratch directory it needs.
class ShrinkAlikeTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    RigOptions options;
    options.firstView = viewClass<FakeTableView>();
    rig = std::make_unique<ScreensRig>(dir.path, options);
    rig->settle();
  }
  std::unique_ptr<ScreensRig> rig;
};

// Every label has the same 120 by 40 box and font size, so differences in scale come from the text
// alone. A text that fits keeps scale 1.
std::shared_ptr<Label> boxed(const std::string& text) {
  TextStyle style;
  style.size = 30;
  auto l = std::make_shared<Label>(text, style, 120, 40);
  l->setShrinkToFit(true);
  return l;
}

TEST_F(ShrinkAlikeTest, LabelsOfAGroupTakeTheSmallestScaleAnyOfThemNeeds) {
  auto shortOne = boxed("ok");
  auto mid = boxed("somewhat long");
  auto longest = boxed("very much the longest text");
  // Has the same text as mid but never joins the group, so it shows what that text does on its
  // own.
  auto alone = boxed("somewhat long");
  const double midOwn = mid->textScale();
  const double longestOwn = longest->textScale();
  // The group checks mean something only if the three labels need different scales: longest less
  // than mid, and mid less than 1.
  ASSERT_LT(longestOwn, midOwn);
  ASSERT_LT(midOwn, 1);

  Label::shrinkAlike({shortOne.get(), mid.get(), longest.get()});
  for (const Label* l : {shortOne.get(), mid.get(), longest.get()}) EXPECT_DOUBLE_EQ(l->textScale(), longestOwn);
  // The shared scale is no smaller than needed: the label that sets it uses its full width of 120.
  EXPECT_NEAR(longest->textNode().screenBounds().width, 120, 0.01) << "the longest fills its box";
  EXPECT_DOUBLE_EQ(alone->textScale(), midOwn) << "a label outside the group shrinks on its own";

  // A new text in one of them sizes the whole group again.
  longest->setText("short");
  // The group is kept after the call, so one setText is enough to resize all three. With the
  // longest text gone, mid sets the scale; once mid reads "ok" as well, nothing needs shrinking
  // and all return to 1.
  for (const Label* l : {shortOne.get(), mid.get(), longest.get()}) EXPECT_DOUBLE_EQ(l->textScale(), midOwn);
  mid->setText("ok");
  for (const Label* l : {shortOne.get(), mid.get(), longest.get()}) EXPECT_DOUBLE_EQ(l->textScale(), 1);
}

TEST_F(ShrinkAlikeTest, ARobotSeatsThreeLevelsShareOneSizeInEveryLanguage) {
  for (const char* lang : {"EN", "DE", "FR", "BG"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(Texts::inst().chooseLanguage(lang));
    const Texts& texts = Texts::inst();
    // A new control for each language, so no scale is carried over from the words of the one
    // before.
    RobotLevelControl control(rig->app().textures(), "robots");
    control.easy_txt().setText(texts.get(MenuTexts::EASY));
    control.medium_txt().setText(texts.get(MenuTexts::MEDIUM));
    control.hard_txt().setText(texts.get(MenuTexts::HARD));
    const double k = control.easy_txt().textScale();
    EXPECT_DOUBLE_EQ(control.medium_txt().textScale(), k);
    EXPECT_DOUBLE_EQ(control.hard_txt().textScale(), k);
    // The text is measured in its label's own coordinates, where it can be compared with the box
    // width. The 0.01 allows for rounding.
    for (const Label* l : {&control.easy_txt(), &control.medium_txt(), &control.hard_txt()}) {
      EXPECT_LE(l->textNode().bounds(l).width, l->boxWidth() + 0.01) << l->text();
    }
  }
}

TEST_F(ShrinkAlikeTest, TheSettingsLinesShareOneReadableSizeAndStayClearOfTheirToggles) {
  for (const char* lang : {"EN", "DE", "FR", "BG"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(Texts::inst().chooseLanguage(lang));
    // Built after the language is chosen, so that its lines are made with that language's words.
    auto panel = std::make_shared<SettingsPanel>(rig->app(), [] {});
    // The cast to a reference throws if the node found is not a Label, so a changed panel fails
    // here rather than in the measurements.
    auto& music = dynamic_cast<Label&>(*panel->findByName("musicLine"));
    auto& effects = dynamic_cast<Label&>(*panel->findByName("effectsLine"));
    EXPECT_DOUBLE_EQ(music.textScale(), effects.textScale());
    // Long lines wrap before they shrink: no line drops far below its size.
    EXPECT_GE(music.textScale(), 0.75);
    const std::pair<const Label*, const Checkbox*> lines[] = {{&music, &panel->musicToggle()},
                                                             {&effects, &panel->effectsToggle()}};
    for (const auto& [line, toggle] : lines) {
      // Line and toggle are both measured in the panel's coordinates, since their own coordinate
      // systems cannot be compared. The text has to end to the left of the toggle and above its
      // lower edge.
      const RectF text = line->textNode().bounds(panel.get());
      const RectF box = toggle->bounds(panel.get());
      EXPECT_LT(text.right(), box.x) << line->text();
      EXPECT_LT(text.bottom(), box.bottom()) << line->text();
    }
    // The lines do not run into each other.
    EXPECT_LT(music.textNode().bounds(panel.get()).bottom(), effects.textNode().bounds(panel.get()).y);
  }
}

}  // namespace
}  // namespace tessaland::test
