// The root view: switching screens (at once, and deferred from inside a
// handler), the art's stretch to the stage, the back key, and the three
// alerts over their modal cover.

#include <gtest/gtest.h>

#include <cmath>

#include "app/display/Rect.h"
#include "app/display/Stage.h"
#include "app/shell/Alerts.h"
#include "app/widgets/Button.h"
#include "app/widgets/TextInput.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland {
namespace {

using test::ScreensRig;
using test::ScreensTest;

// What happened to the probe screens, in order.
std::vector<std::string>& journal() {
  // One list for the whole process, so it outlives any screen that writes to it; GameTest::SetUp
  // empties it before each test.
  static std::vector<std::string> events;
  return events;
}

// A screen with art of one button that can move on to another screen.
class ProbeView : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::test::ProbeView";
  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override {
    BaseView::onAddedToStage();
    // The data handed to the screen goes into the entry, so a switch without data reads "added
    // null".
    journal().push_back("added " + data.dump());
    auto art = std::make_shared<Container>("probeArt");
    auto rect = std::make_shared<Rect>(Game::STAGE_WIDTH, Game::STAGE_HEIGHT, Color{10, 60, 10, 255}, "ground");
    art->addChild(rect);
    auto button = std::make_shared<Button>(std::make_shared<Rect>(200, 100, Color{200, 200, 0, 255}), nullptr,
                                           nullptr, "go_btn");
    button->setPosition(540, 350);
    button->onPress = [this] {
      // The switch is only requested here. Replacing the screen at once would destroy the object
      // that owns this running lambda.
      changeView<OtherView>({{"from", "button"}});
      // Still the screen shown, and still alive, while its handler runs.
      journal().push_back(Game::instance->currentView.get() == this ? "still current" : "replaced early");
    };
    art->addChild(button);
    addAssetView(art);
  }
  void onRemovedFromStage() override {
    BaseView::onRemovedFromStage();
    journal().push_back("removed probe");
  }
  void onBack() override { journal().push_back("back on probe"); }

  // Only declared here and defined below. The handler above can still name it, because member
  // function bodies are compiled as if the class were already complete.
  class OtherView;
};

class ProbeView::OtherView final : public BaseView {
 public:
  // The part after the last "::" is the name the tests expect from typeName() and
  // currentViewClassName, here "OtherView".
  static constexpr const char* QUALIFIED_NAME = "tessaland::test::ProbeView::OtherView";
  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override {
    BaseView::onAddedToStage();
    journal().push_back("added other " + data.dump());
    // Due well within the 300 that the timer test advances, so it fires there unless the screen
    // has been replaced first.
    setTimeout(100, [] { journal().push_back("other's timer"); });
  }
  void onBack() override { journal().push_back("back on other"); }
};

class GameTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    journal().clear();
  }
  // The default size equals the size the art is drawn for, so tests that don't ask for another one
  // run at a scale of 1.
  ScreensRig::Options probeFirst(int w = 1280, int h = 800) {
    ScreensRig::Options o;
    o.width = w;
    o.height = h;
    o.firstView = viewClass<ProbeView>();
    return o;
  }
};

// A name without any scope is its own short name.
TEST_F(GameTest, ShortClassNameIsThePartAfterTheLastScope) {
  EXPECT_EQ(ViewClass::shortNameOf("tessaland::test::ProbeView::OtherView"), "OtherView");
  EXPECT_EQ(ViewClass::shortNameOf("IntroView"), "IntroView");
  EXPECT_EQ(viewClass<SoloView>().shortName(), "SoloView");
}

TEST_F(GameTest, SetViewReplacesTheScreenAndItsArt) {
  ScreensRig rig(dir.path, probeFirst());
  ASSERT_EQ(journal(), std::vector<std::string>{"added null"});
  Game& game = rig.game();
  ASSERT_EQ(game.numChildren(), 1u);
  EXPECT_EQ(&game.childAt(0), rig.view());
  EXPECT_NE(rig.app().screenHolder().findByName("probeArt"), nullptr);

  game.setView(viewClass<ProbeView::OtherView>(), {{"n", 2}});
  // Nothing is advanced or settled between setView and this check, so the switch is complete when
  // setView returns. The old screen is removed before the new one is added.
  EXPECT_EQ(journal(), (std::vector<std::string>{"added null", "removed probe", "added other {\"n\":2}"}));
  EXPECT_EQ(rig.app().screenHolder().findByName("probeArt"), nullptr);
  ASSERT_EQ(game.numChildren(), 1u);
  EXPECT_EQ(rig.view()->typeName(), "OtherView");
  // setView alone does not name the screen; changeView does.
  EXPECT_TRUE(ModelLocator::getInstance().currentViewClassName.empty());
}

TEST_F(GameTest, ChangeViewFromAHandlerTakesEffectWhenTheHandlerHasReturned) {
  ScreensRig rig(dir.path, probeFirst());
  ASSERT_TRUE(rig.tap("go_btn"));
  // "still current" comes before "removed probe": the handler ran to its end on the old screen,
  // and the switch followed before tap returned.
  EXPECT_EQ(journal(), (std::vector<std::string>{"added null", "still current", "removed probe",
                                                 "added other {\"from\":\"button\"}"}));
  EXPECT_EQ(ModelLocator::getInstance().currentViewClassName, "OtherView");
  EXPECT_EQ(rig.view()->typeName(), "OtherView");
}

TEST_F(GameTest, BackKeyReachesOnlyTheScreenShown) {
  ScreensRig rig(dir.path, probeFirst());
  rig.back();
  rig.game().setView(viewClass<ProbeView::OtherView>());
  rig.back();
  // Each press adds one entry, from the screen shown at that moment; the removed probe hears
  // nothing of the second press.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"added null", "back on probe", "removed probe", "added other null",
                                      "back on other"}));
}

TEST_F(GameTest, ScreenTimersEndWithTheScreen) {
  ScreensRig rig(dir.path, probeFirst());
  rig.game().setView(viewClass<ProbeView::OtherView>());
  rig.game().setView(viewClass<ProbeView>());
  rig.advance(300);
  // The other screen was replaced before its timer was due, so advancing past that time must not
  // run it.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "other's timer"), 0);

  rig.game().setView(viewClass<ProbeView::OtherView>());
  rig.advance(300);
  // The same timer does fire when its screen stays, which proves that the zero above came from the
  // removal.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "other's timer"), 1);
}

TEST_F(GameTest, ArtIsStretchedToTheLatestLandscapeStage) {
  struct Case {
    int w, h;
    double sx, sy;
  };
  // Each axis is scaled on its own, so proportions may change: 1920/1280 is 1.5 while 1080/800 is
  // 1.35, and 800/1280 is 0.625 while 480/800 is 0.6.
  for (const Case c : {Case{1280, 800, 1, 1}, Case{1920, 1080, 1.5, 1.35}, Case{800, 480, 0.625, 0.6}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // A fresh folder for every size keeps anything stored by one rig out of the next.
    test::ScratchDir fresh;
    ScreensRig rig(fresh.path, probeFirst(c.w, c.h));
    EXPECT_EQ(Game::LATEST_STAGE_WIDTH, c.w);
    EXPECT_EQ(Game::LATEST_STAGE_HEIGHT, c.h);
    const Node& art = *rig.view()->assetView;
    EXPECT_DOUBLE_EQ(art.scaleX, c.sx);
    EXPECT_DOUBLE_EQ(art.scaleY, c.sy);
    // The art's far corner is the stage's.
    const RectF ground = rig.app().screenHolder().findByName("ground")->screenBounds();
    EXPECT_NEAR(ground.right(), c.w, 1e-6);
    EXPECT_NEAR(ground.bottom(), c.h, 1e-6);
  }
}

TEST_F(GameTest, PortraitSizesLeaveTheLatestLandscapeSize) {
  // These sizes are static and may hold what an earlier rig noted, so they are cleared first and
  // again at the end.
  Game::LATEST_STAGE_WIDTH = 0;
  Game::LATEST_STAGE_HEIGHT = 0;
  Game::noteStageSize(600, 900);
  EXPECT_EQ(Game::LATEST_STAGE_WIDTH, 0);
  EXPECT_EQ(Game::LATEST_STAGE_HEIGHT, 0);
  Game::noteStageSize(1024, 768);
  Game::noteStageSize(768, 1024);
  // A square stage does not count as landscape either; only a width greater than the height is
  // stored, so 1024 by 768 survives both later calls.
  Game::noteStageSize(700, 700);
  EXPECT_EQ(Game::LATEST_STAGE_WIDTH, 1024);
  EXPECT_EQ(Game::LATEST_STAGE_HEIGHT, 768);
  Game::LATEST_STAGE_WIDTH = 0;
  Game::LATEST_STAGE_HEIGHT = 0;
}

TEST_F(GameTest, TheAlertsAreMadeOnTheFirstSwitchHiddenAboveEverything) {
  ScreensRig rig(dir.path, probeFirst(1600, 900));
  Container& popups = rig.app().popupHolder();
  ASSERT_EQ(popups.numChildren(), 4u);
  // The cover is the lowest child, so the three alerts lie above it and stay usable while it
  // blocks the screen below.
  EXPECT_EQ(popups.childAt(0).name, Game::MODAL_COVER_NAME);
  EXPECT_EQ(popups.childAt(1).name, "Alert");
  EXPECT_EQ(popups.childAt(2).name, "Prompt");
  EXPECT_EQ(popups.childAt(3).name, "YesNoAlert");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(popups.childAt(i).visible) << popups.childAt(i).name;

  const Rect& cover = *Game::modalCover();
  EXPECT_DOUBLE_EQ(cover.width, 1600);
  EXPECT_DOUBLE_EQ(cover.height, 900);
  EXPECT_DOUBLE_EQ(cover.alpha, 0.5);
  // The three alerts have different types, so each is cast to the shared base to fit in one list.
  for (const AlertBox* box : {static_cast<const AlertBox*>(Game::alert()), static_cast<const AlertBox*>(Game::prompt()),
                              static_cast<const AlertBox*>(Game::yesNoAlert())}) {
    // The boxes stretch like the art, per axis: 1600/1280 is 1.25 and 900/800 is 1.125.
    EXPECT_DOUBLE_EQ(box->scaleX, 1600.0 / 1280);
    EXPECT_DOUBLE_EQ(box->scaleY, 900.0 / 800);
  }
  // A switch later makes no second set.
  rig.game().setView(viewClass<ProbeView::OtherView>());
  EXPECT_EQ(popups.numChildren(), 4u);

  Game::showAlert("Title", "Text");
  // Measured on the screen after scaling, so a box centred before its stretch would miss the
  // middle of the 1600 by 900 stage, which is 800, 450.
  const RectF b = Game::alert()->screenBounds();
  EXPECT_NEAR(b.centre().x, 800, 1);
  EXPECT_NEAR(b.centre().y, 450, 1);
}

TEST_F(GameTest, OkAlertShowsItsTextsAndItsButtonHidesItWithTheCover) {
  ScreensRig rig(dir.path, probeFirst());
  Texts::inst().chooseLanguage("DE");
  Game::showAlert("Fehler", "Etwas ging schief");
  Alert& alert = *Game::alert();
  EXPECT_TRUE(alert.showing());
  EXPECT_TRUE(Game::modalCover()->visible);
  EXPECT_EQ(alert.title().text(), "Fehler");
  EXPECT_EQ(alert.text().text(), "Etwas ging schief");
  // "OK" has no entry in any table.
  EXPECT_EQ(alert.okButton().label(), "OK");

  // The cover takes touches meant for the screen below.
  rig.tapAt({640, 780});
  EXPECT_TRUE(alert.showing());
  ASSERT_TRUE(rig.tap("ok_btn"));
  EXPECT_FALSE(alert.showing());
  EXPECT_FALSE(Game::modalCover()->visible);
  EXPECT_EQ(rig.view()->typeName(), "ProbeView");
}

TEST_F(GameTest, YesNoAnswersOnceAndHidesEvenWhenTheAnswerChangesTheScreen) {
  ScreensRig rig(dir.path, probeFirst());
  std::vector<bool> answers;
  Game::showYesNoAlert("Q", "Sure?", [&](bool yes) {
    answers.push_back(yes);
    // Asks for a new screen from inside the answer, while the alert is still handling the tap.
    // Hiding the box and its cover must not depend on the old screen staying.
    rig.view()->changeView<ProbeView::OtherView>();
  });
  ASSERT_TRUE(rig.tap("yes_btn"));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(Game::yesNoAlert()->showing());
  EXPECT_FALSE(Game::modalCover()->visible);
  EXPECT_EQ(rig.view()->typeName(), "OtherView");

  Game::showYesNoAlert("Q", "Sure?", [&](bool yes) { answers.push_back(yes); });
  ASSERT_TRUE(rig.tap("no_btn"));
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  // The box is hidden after its answer, so its button can no longer be tapped and a question
  // cannot be answered twice.
  EXPECT_FALSE(rig.tap("no_btn"));
}

TEST_F(GameTest, YesNoLabelsFollowTheLanguageAtEveryShow) {
  ScreensRig rig(dir.path, probeFirst());
  // A null callback is accepted for a question whose answer nobody needs.
  Game::showYesNoAlert("Q", "?", nullptr);
  EXPECT_EQ(Game::yesNoAlert()->yesButton().label(), "Yes");
  EXPECT_EQ(Game::yesNoAlert()->noButton().label(), "No");
  Texts::inst().chooseLanguage("BG");
  // Shown again without closing it first, so the labels must be looked up at each show and not
  // just when the box is made or becomes visible.
  Game::showYesNoAlert("Q", "?", nullptr);
  EXPECT_EQ(Game::yesNoAlert()->yesButton().label(), "Да");
  EXPECT_EQ(Game::yesNoAlert()->noButton().label(), "Не");
}

TEST_F(GameTest, ShowingAVisibleAlertReplacesItsTextsAndCallback) {
  ScreensRig rig(dir.path, probeFirst());
  std::vector<std::string> calls;
  Game::showYesNoAlert("First", "1", [&](bool) { calls.push_back("first"); });
  Game::showYesNoAlert("Second", "2", [&](bool) { calls.push_back("second"); });
  EXPECT_EQ(Game::yesNoAlert()->title().text(), "Second");
  ASSERT_TRUE(rig.tap("yes_btn"));
  // Only the latest callback is kept. The first question is dropped without an answer, so its
  // caller is never told.
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(GameTest, AnAnswerThatRaisesAnotherAlertKeepsTheCover) {
  ScreensRig rig(dir.path, probeFirst());
  // The callback raises the second alert while the first is closing. The cover must not be hidden
  // after the callback has run, or the new alert would stand without it.
  Game::showYesNoAlert("Q", "?", [](bool) { Game::showAlert("Then", "this"); });
  ASSERT_TRUE(rig.tap("yes_btn"));
  EXPECT_FALSE(Game::yesNoAlert()->showing());
  EXPECT_TRUE(Game::alert()->showing());
  EXPECT_TRUE(Game::modalCover()->visible);
}

TEST_F(GameTest, PromptHandsOverWhatWasTypedAndKeepsItForTheNextUse) {
  ScreensRig rig(dir.path, probeFirst());
  std::vector<std::string> typed;
  Game::showPrompt("Name", "Pick one", [&](const std::string& t) { typed.push_back(t); });
  EXPECT_EQ(Game::prompt()->okButton().label(), "OK");
  // No field is tapped first, so the prompt has to take the typing focus as soon as it is shown.
  rig.app().injectText("Anna");
  ASSERT_TRUE(rig.tap("ok_btn"));
  EXPECT_EQ(typed, std::vector<std::string>{"Anna"});
  EXPECT_FALSE(Game::prompt()->showing());
  EXPECT_FALSE(Game::modalCover()->visible);

  Game::showPrompt("Name", "Again", [&](const std::string& t) { typed.push_back(t); });
  EXPECT_EQ(Game::prompt()->input().text(), "Anna");
  // The text kept from last time is added to, not replaced: "Anna" followed by "belle" gives
  // "Annabelle".
  rig.app().injectText("belle");
  // Return does the same as the OK button and hands over the text.
  rig.app().injectKey(SDLK_RETURN);
  EXPECT_EQ(typed, (std::vector<std::string>{"Anna", "Annabelle"}));
}

TEST_F(GameTest, TheAlertsAnswerEnterAndEscapeBeforeTheMenuScreenBehind) {
  for (const ViewClass& screen : {viewClass<IntroView>(), viewClass<SoloView>()}) {
    SCOPED_TRACE(screen.shortName());
    test::ScratchDir fresh;
    ScreensRig::Options o;
    o.firstView = screen;
    ScreensRig rig(fresh.path, o);
    const auto key = [&](SDL_Keycode k) {
      rig.app().injectKey(k);
      // Lets any pending screen switch finish, so a key that leaked through to the screen behind
      // would show up in the check of its name.
      rig.settle();
    };
    std::vector<bool> answers;
    const auto ask = [&] { Game::showYesNoAlert("Q", "Sure?", [&](bool yes) { answers.push_back(yes); }); };
    ask();
    key(SDLK_ESCAPE);
    ask();
    key(SDLK_RETURN);
    // Escape answers no and Return answers yes, in the order the keys were pressed.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Game::yesNoAlert()->showing());
    // The plain alert has a single outcome, so either key closes it and takes the cover away.
    for (const SDL_Keycode k : {SDLK_RETURN, SDLK_ESCAPE}) {
      Game::showAlert("Title", "Text");
      key(k);
      EXPECT_FALSE(Game::alert()->showing());
      EXPECT_FALSE(Game::modalCover()->visible);
    }
    // Both screens are menus with a use for these keys of their own, so an unchanged name shows
    // that the alert consumed every press.
    EXPECT_EQ(rig.view()->typeName(), screen.shortName());
  }
  // With no alert up, the back key is the screen's again.
  test::ScratchDir fresh;
  ScreensRig::Options o;
  o.firstView = viewClass<SoloView>();
  ScreensRig rig(fresh.path, o);
  // The counterpart to the loop: the same key now leaves the solo screen for the intro, so the
  // alerts held it back only while they were up.
  rig.back();
  rig.settle();
  EXPECT_EQ(rig.view()->typeName(), "IntroView");
}

}  // namespace
}  // namespace tessaland
