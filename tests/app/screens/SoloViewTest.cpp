// The set-up screen: seats, names and levels from scratch and from the
// store, the seat order, START and RESUME in both modes.

#include <gtest/gtest.h>

#include "app/screens/RobotLevelControl.h"
#include "app/screens/SoloClass.h"
#include "app/shell/Alerts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland {
namespace {

using test::FakeTableView;
using test::ScreensRig;
using test::ScreensTest;

// Drives SoloView through a ScreensRig and checks it at three points: the widgets on the screen,
// the arguments FakeTableView records in `opened`, and the store file on disk. A test that needs
// START or RESUME to reach a table calls withTable() before tapping; the one on the missing table
// leaves it out on purpose. The store, the registered screens and `opened` outlive a single rig,
// so tests with several visits call resetRunState() between rigs and then register the table
// again. Pass-to-player mode is entered by opening the view a second time with `isPassToPlayer`,
// because soloFirst() starts in solo mode.
class SoloViewTest : public ScreensTest {
 protected:
  // Seeds the rig's store with the given keys. With the default empty object, a store file already
  // in the folder stays in force, which the second visit in
  // AStoredStartComesBackOnTheNextVisitInBothModes relies on.
  static ScreensRig::Options soloFirst(nlohmann::json store = nlohmann::json::object()) {
    ScreensRig::Options o;
    o.firstView = viewClass<SoloView>();
    o.store = std::move(store);
    return o;
  }
  // Makes FakeTableView the screen opened as the table, so a start is recorded instead of played.
  // Without it START ends in an alert.
  static void withTable() { test::registerScreen(ScreenRegistry::TABLE, viewClass<FakeTableView>()); }
  // Valid only while SoloView is the current view: viewAs gives null for any other, and the result
  // is dereferenced unchecked. Fetch it again after setView rather than keeping the old reference.
  static SoloView& solo(ScreensRig& rig) { return *rig.viewAs<SoloView>(); }
  static const SoloClass::Seat& seat(ScreensRig& rig, const std::string& colour) {
    return solo(rig).art().seat(colour);
  }
  // Toggles the seat, so a second call on the same colour takes it out again; blue alone stays
  // ticked.
  static void tick(ScreensRig& rig, const std::string& colour) { rig.tap(*seat(rig, colour).select); }
};

TEST_F(SoloViewTest, FromScratchBlueAndRedAreTaken) {
  ScreensRig rig(dir.path, soloFirst());
  SoloView& view = solo(rig);
  EXPECT_FALSE(view.passToPlayer());
  EXPECT_EQ(view.art().title().text(), "PLAY SOLO");
  EXPECT_EQ(view.art().start_btn().label(), "START");
  EXPECT_EQ(view.art().restore_btn().label(), "RESUME");
  EXPECT_EQ(view.participantsColors, (std::vector<std::string>{"blue", "red"}));

  // Both arrays run parallel to SoloClass::COLOURS: index 0 is blue, the person, and index 1 is
  // red, the one robot ticked at first. A seat not yet taken has its picture at 0.4, whereas one
  // that was unticked or stored as unchecked shows 0.5.
  const char* names[] = {"Player", "Robot 1", "Robot 2", "Robot 3", "Robot 4"};
  const double pictures[] = {1, 1, 0.4, 0.4, 0.4};
  for (std::size_t i = 0; i < SoloClass::COLOURS.size(); ++i) {
    const SoloClass::Seat& s = seat(rig, SoloClass::COLOURS[i]);
    SCOPED_TRACE(s.colour);
    EXPECT_EQ(s.nameField->text(), names[i]);
    // Only the person's own name can be edited.
    EXPECT_EQ(s.nameField->editable, i == 0);
    EXPECT_DOUBLE_EQ(s.avatar->alpha, pictures[i]);
    EXPECT_EQ(s.select->checked(), i < 2);
    // The level checks below are for robots only; blue is the person and has no level.
    if (i == 0) continue;
    EXPECT_TRUE(s.robots->visible);
    EXPECT_EQ(s.robots->robotLevel, "medium");
    EXPECT_EQ(s.robots->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(s.robots->alpha, i == 1 ? 1 : 0.5);
    EXPECT_EQ(s.robots->easy_txt().text(), "EASY");
    EXPECT_EQ(s.robots->medium_txt().text(), "MEDIUM");
    EXPECT_EQ(s.robots->hard_txt().text(), "HARD");
  }
  EXPECT_TRUE(view.art().start_btn().enabled());
  EXPECT_DOUBLE_EQ(view.art().start_btn().alpha, 1);
}

// A game needs at least two seats. Blue cannot be given up, so unticking red leaves one seat and
// START goes dead until another is taken.
TEST_F(SoloViewTest, UntickingRedDisablesStartAndBlueCannotBeUnticked) {
  withTable();
  ScreensRig rig(dir.path, soloFirst());
  tick(rig, "blue");
  EXPECT_TRUE(seat(rig, "blue").select->checked());
  tick(rig, "red");
  EXPECT_FALSE(seat(rig, "red").select->checked());
  EXPECT_DOUBLE_EQ(seat(rig, "red").avatar->alpha, 0.5);
  EXPECT_DOUBLE_EQ(seat(rig, "red").robots->alpha, 0.5);
  Button& start = solo(rig).art().start_btn();
  EXPECT_FALSE(start.enabled());
  EXPECT_DOUBLE_EQ(start.alpha, 0.5);
  // Dimming alone would not prove the button is idle, so it is tapped as well: no table may open
  // and the set-up must stay.
  rig.tap(start);
  EXPECT_TRUE(FakeTableView::opened.empty());
  EXPECT_NE(rig.viewAs<SoloView>(), nullptr);
}

TEST_F(SoloViewTest, SeatsPlayInTheOrderTheyWereTaken) {
  withTable();
  ScreensRig rig(dir.path, soloFirst());
  // Traced from blue, red: unticking red leaves blue; green makes blue, green; red then joins
  // behind green, and purple comes last. A seat taken again loses its old place.
  tick(rig, "red");
  tick(rig, "green");
  tick(rig, "red");
  tick(rig, "purple");
  EXPECT_EQ(solo(rig).participantsColors, (std::vector<std::string>{"blue", "green", "red", "purple"}));
  rig.tap(seat(rig, "green").robots->easy_btn());
  EXPECT_EQ(seat(rig, "green").robots->robotLevel, "easy");
  EXPECT_EQ(seat(rig, "green").robots->currentFrameLabel(), "easy");
  // The person renames themselves.
  rig.tap(*seat(rig, "blue").nameField);
  // Typed text goes after what the field already holds, so "Player" becomes "PlayerAnna".
  rig.app().injectText("Anna");

  rig.tap(solo(rig).art().start_btn());
  ASSERT_EQ(FakeTableView::opened.size(), 1u);
  // Names and colours have one entry per seat, levels one per robot: four players give three
  // levels. All follow the order of taking, so "easy" comes first because green sits ahead of red.
  const nlohmann::json expected = {
      {"levels", {"easy", "medium", "medium"}},
      {"names", {"PlayerAnna", "Robot 2", "Robot 1", "Robot 3"}},
      {"gameType", "standard"},
      {"numPlayers", 4},
      {"playerColors", {"blue", "green", "red", "purple"}},
      {"isSinglePlayer", true},
  };
  EXPECT_EQ(FakeTableView::opened[0], expected);
  EXPECT_EQ(ModelLocator::getInstance().currentViewClassName, "FakeTableView");
}

TEST_F(SoloViewTest, SoloStartRemembersEverySeatOnDisk) {
  withTable();
  ScreensRig rig(dir.path, soloFirst());
  tick(rig, "yellow");
  rig.tap(seat(rig, "yellow").robots->easy_btn());
  rig.tap(solo(rig).art().start_btn());
  const nlohmann::json disk = test::storeOnDisk(dir.path);
  // Seats left unticked are stored too, with name and level, so a later visit can show them as
  // they were.
  const nlohmann::json expected = {
      {"blue_player_name", "Player"},     {"blue_robot_selected", "checked"},
      {"red_player_name", "Robot 1"},     {"red_robot_selected", "checked"},     {"red_robot_lvl_setting", "medium"},
      {"green_player_name", "Robot 2"},   {"green_robot_selected", "unchecked"}, {"green_robot_lvl_setting", "medium"},
      {"purple_player_name", "Robot 3"},  {"purple_robot_selected", "unchecked"},
      {"purple_robot_lvl_setting", "medium"},
      {"yellow_player_name", "Robot 4"},  {"yellow_robot_selected", "checked"},  {"yellow_robot_lvl_setting", "easy"},
  };
  // Only the listed keys are compared, as the store may hold others. A missing key reads as null
  // and fails under its own name.
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(disk.value(key, nlohmann::json()), value) << key;
  EXPECT_FALSE(disk.contains("blue_robot_lvl_setting"));
}

// HARD is offered like the other levels: chosen, started, stored and shown
// again on the next visit.
TEST_F(SoloViewTest, HardIsChosenStartedAndRemembered) {
  // The inner block ends the first rig before the run state is reset, so the second visit can know
  // the level only from the store.
  withTable();
  {
    ScreensRig rig(dir.path, soloFirst());
    RobotLevelControl& red = *seat(rig, "red").robots;
    rig.tap(red.hard_btn());
    EXPECT_EQ(red.robotLevel, "hard");
    EXPECT_EQ(red.currentFrameLabel(), "hard");
    // Going to easy and back shows that a choice replaces the one before it, in both directions.
    rig.tap(red.easy_btn());
    EXPECT_EQ(red.robotLevel, "easy");
    rig.tap(red.hard_btn());
    rig.tap(solo(rig).art().start_btn());
    ASSERT_EQ(FakeTableView::opened.size(), 1u);
    EXPECT_EQ(FakeTableView::opened[0]["levels"], nlohmann::json({"hard"}));
    EXPECT_EQ(test::storeOnDisk(dir.path).value("red_robot_lvl_setting", ""), "hard");
  }
  test::resetRunState();
  withTable();
  ScreensRig rig(dir.path, soloFirst(test::storeOnDisk(dir.path)));
  EXPECT_EQ(seat(rig, "red").robots->robotLevel, "hard");
  EXPECT_EQ(seat(rig, "red").robots->currentFrameLabel(), "hard");
}

TEST_F(SoloViewTest, AStoredStartComesBackOnTheNextVisitInBothModes) {
  // Red and purple are unchecked, so three seats are taken; their names and levels must still come
  // back.
  const nlohmann::json stored = {
      {"blue_player_name", "Anna"},       {"blue_robot_selected", "checked"},
      {"red_player_name", "Rusty"},       {"red_robot_selected", "unchecked"},   {"red_robot_lvl_setting", "easy"},
      {"green_player_name", "Greta"},     {"green_robot_selected", "checked"},   {"green_robot_lvl_setting", "easy"},
      {"purple_player_name", "Robot 3"},  {"purple_robot_selected", "unchecked"},
      {"purple_robot_lvl_setting", "medium"},
      {"yellow_player_name", "Yuri"},     {"yellow_robot_selected", "checked"},  {"yellow_robot_lvl_setting", "medium"},
  };
  {
    ScreensRig rig(dir.path, soloFirst(stored));
    SoloView& view = solo(rig);
    // Ticks are stored per colour without an order, and the seats return in the order of
    // SoloClass::COLOURS.
    EXPECT_EQ(view.participantsColors, (std::vector<std::string>{"blue", "green", "yellow"}));
    EXPECT_EQ(seat(rig, "blue").nameField->text(), "Anna");
    EXPECT_EQ(seat(rig, "green").nameField->text(), "Greta");
    EXPECT_FALSE(seat(rig, "red").select->checked());
    EXPECT_TRUE(seat(rig, "yellow").select->checked());
    EXPECT_EQ(seat(rig, "red").robots->robotLevel, "easy");
    EXPECT_EQ(seat(rig, "green").robots->currentFrameLabel(), "easy");
    EXPECT_DOUBLE_EQ(seat(rig, "green").avatar->alpha, 1);
    EXPECT_DOUBLE_EQ(seat(rig, "red").avatar->alpha, 0.5);
  }
  test::resetRunState();
  withTable();
  // No store is passed here: the names expected below come from the file the first rig left in the
  // same folder.
  ScreensRig rig(dir.path, soloFirst());
  rig.game().setView(viewClass<SoloView>(), {{"isPassToPlayer", true}});
  EXPECT_EQ(seat(rig, "blue").nameField->text(), "Anna");
  EXPECT_EQ(seat(rig, "red").nameField->text(), "Rusty");
  EXPECT_EQ(seat(rig, "purple").nameField->text(), "Robot 3");
  // A pass-to-player START stores nothing.
  rig.tap(*seat(rig, "blue").nameField);
  rig.app().injectText("na");
  rig.tap(solo(rig).art().start_btn());
  ASSERT_EQ(FakeTableView::opened.size(), 1u);
  EXPECT_EQ(FakeTableView::opened[0].value("isPassToPlayer", false), true);
  EXPECT_FALSE(FakeTableView::opened[0].contains("isSinglePlayer"));
  // Red and purple are unticked and drop out. "Anna" with "na" typed behind it gives "Annana".
  EXPECT_EQ(FakeTableView::opened[0].at("names"), nlohmann::json({"Annana", "Greta", "Yuri"}));
  // The typed name must not reach the disk, so the file still equals the seed with "Anna".
  EXPECT_EQ(test::storeOnDisk(dir.path), stored);
}

TEST_F(SoloViewTest, PassToPlayerHidesTheLevelsAndNamesThePlayers) {
  ScreensRig rig(dir.path, soloFirst());
  rig.game().setView(viewClass<SoloView>(), {{"isPassToPlayer", true}});
  SoloView& view = solo(rig);
  EXPECT_TRUE(view.passToPlayer());
  EXPECT_EQ(view.art().title().text(), "PASS TO PLAYER");
  for (std::size_t i = 0; i < SoloClass::COLOURS.size(); ++i) {
    const SoloClass::Seat& s = seat(rig, SoloClass::COLOURS[i]);
    EXPECT_EQ(s.nameField->text(), "Player " + std::to_string(i + 1));
    EXPECT_TRUE(s.nameField->editable);
    // The seat of the person has no level control, so the pointer can be null and is tested before
    // use.
    if (s.robots) {
      EXPECT_FALSE(s.robots->visible);
    }
  }
  EXPECT_EQ(rig.visible("easy_btn"), nullptr);
}

TEST_F(SoloViewTest, ResumeIsDimmedAndIdleWithoutASavedGame) {
  withTable();
  // Only the pass-to-player key holds a game, and the view is in solo mode: a save of the other
  // mode must not wake RESUME.
  ScreensRig rig(dir.path, soloFirst({{"gameSave_pass", "{\"saved\":1}"}, {"gameSave_solo", ""}}));
  Button& resume = solo(rig).art().restore_btn();
  EXPECT_DOUBLE_EQ(resume.alpha, 0.4);
  rig.tap(resume);
  EXPECT_TRUE(FakeTableView::opened.empty());
  EXPECT_NE(rig.viewAs<SoloView>(), nullptr);
}

TEST_F(SoloViewTest, ResumeOpensTheSavedGameOfItsMode) {
  withTable();
  ScreensRig rig(dir.path, soloFirst({{"gameSave_pass", "{\"saved\":\"pass\"}"}}));
  rig.game().setView(viewClass<SoloView>(), {{"isPassToPlayer", true}});
  Button& resume = solo(rig).art().restore_btn();
  EXPECT_DOUBLE_EQ(resume.alpha, 1);
  rig.tap(resume);
  ASSERT_EQ(FakeTableView::opened.size(), 1u);
  // The saved text is handed on unchanged with the mode flag and nothing else; names, colours and
  // levels are not sent along.
  EXPECT_EQ(FakeTableView::opened[0],
            (nlohmann::json{{"restoreGame", "{\"saved\":\"pass\"}"}, {"isPassToPlayer", true}}));
}

TEST_F(SoloViewTest, StartAsksOnlyWhenItsModeHasASave) {
  struct Case {
    const char* what;
    bool passToPlayer;
    nlohmann::json store;
    bool asks;
  };
  const Case cases[] = {
      {"solo save", false, {{"gameSave_solo", "{\"saved\":1}"}}, true},
      {"emptied solo save", false, {{"gameSave_solo", ""}}, false},
      {"only a pass-to-player save", false, {{"gameSave_pass", "{\"saved\":1}"}}, false},
      {"pass-to-player save", true, {{"gameSave_pass", "{\"saved\":1}"}}, true},
      {"only a solo save", true, {{"gameSave_solo", "{\"saved\":1}"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a clean run state and its own folder, so a save or an opened table of one
    // case cannot count in the next. The folder is declared before the rig and therefore outlives
    // it.
    test::resetRunState();
    withTable();
    test::ScratchDir folder;
    ScreensRig rig(folder.path, soloFirst(c.store));
    if (c.passToPlayer) rig.game().setView(viewClass<SoloView>(), {{"isPassToPlayer", true}});
    rig.tap(solo(rig).art().start_btn());
    EXPECT_EQ(Game::yesNoAlert()->showing(), c.asks);
    // While the question is open no table may have been opened; without a question START goes
    // straight through.
    EXPECT_EQ(FakeTableView::opened.size(), c.asks ? 0u : 1u);
    if (!c.asks) continue;
    EXPECT_EQ(Game::yesNoAlert()->title().text(), "Warning");
    // Nothing of START happens before the answer.
    EXPECT_FALSE(test::storeOnDisk(folder.path).contains("red_robot_selected"));
    rig.tap(Game::yesNoAlert()->yesButton());
    rig.settle();
    ASSERT_EQ(FakeTableView::opened.size(), 1u);
    EXPECT_EQ(FakeTableView::opened[0].value(c.passToPlayer ? "isPassToPlayer" : "isSinglePlayer", false), true);
    // No seat was touched, so the default two, blue and red, are playing.
    EXPECT_EQ(FakeTableView::opened[0].at("names").size(), 2u);
  }
}

// START stores the seats and disables itself before the table is looked for, so both effects
// remain although the set-up stays on screen.
TEST_F(SoloViewTest, WithoutATableStartDoesItsPartAndSaysTheTableIsMissing) {
  ScreensRig rig(dir.path, soloFirst());
  Button& start = solo(rig).art().start_btn();
  rig.tap(start);
  EXPECT_EQ(test::storeOnDisk(dir.path).value("red_robot_selected", ""), "checked");
  EXPECT_FALSE(start.enabled());
  ASSERT_NE(rig.visible("Alert"), nullptr);
  EXPECT_EQ(Game::alert()->text().text(), "The game table is not in this build yet.");
  EXPECT_NE(rig.viewAs<SoloView>(), nullptr);
}

TEST_F(SoloViewTest, BackAndTheBackKeyReturnToTheIntro) {
  ScreensRig rig(dir.path, soloFirst());
  rig.back();
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
  // The first half has already left for the intro, so the set-up is opened again to try the button
  // on the screen.
  rig.game().setView(viewClass<SoloView>());
  ASSERT_TRUE(rig.tap("back_btn"));
  EXPECT_NE(rig.viewAs<IntroView>(), nullptr);
}

TEST_F(SoloViewTest, TextsFollowTheLanguage) {
  ScreensRig rig(dir.path, soloFirst());
  Texts::inst().chooseLanguage("FR");
  // The rig built its first view before the language was chosen; opening the view again makes it
  // fetch its texts in French.
  rig.game().setView(viewClass<SoloView>());
  EXPECT_EQ(solo(rig).art().title().text(), "JOUER EN SOLO");
  EXPECT_EQ(solo(rig).art().start_btn().label(), "COMMENCER");
  // "RESUME" has no entry in any table.
  EXPECT_EQ(solo(rig).art().restore_btn().label(), "RESUME");
  EXPECT_EQ(seat(rig, "blue").nameField->text(), "Joueur");
  EXPECT_EQ(seat(rig, "red").nameField->text(), "Robot 1");
  EXPECT_EQ(seat(rig, "red").robots->easy_txt().text(), "FACILE");
}

}  // namespace
}  // namespace tessaland
