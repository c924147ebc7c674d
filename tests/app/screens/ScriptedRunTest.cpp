// The app driven headless by scripts, as a player would play it: the first
// start, the solo set-up from scratch and after a stored START, RESUME
// without a saved game, and the pass-to-player set-up. Each run is a fresh
// process; runs of one test share a data folder, like two starts of the app.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/screens/ScriptedRun.h"

namespace tessaland {
namespace {

using nlohmann::json;
using test::AppRun;
using test::findNode;
using test::readFile;
using test::runScript;
using test::ScratchDir;

// Plays whole sessions of the app through runScript, which starts the program on a list of JSON
// steps and waits for it to exit. Steps in the script dump the scene or the store into the run's
// output folder, and the checks read those files back afterwards through AppRun::file. The small
// helpers search a dump by node name: shows wants a node that is visible along with its ancestors,
// while textOf also reads hidden ones. The exit status is asserted before any dump is opened,
// since a failed run may not have written them.
bool shows(const json& dump, const std::string& name) { return findNode(dump, name) != nullptr; }

// Hidden nodes count too, so a button's text can be checked before the button shows. A missing
// node or one without text gives an empty string, which fails a comparison with real text.
std::string textOf(const json& dump, const std::string& name) {
  const json* n = findNode(dump, name, false);
  return n ? n->value("text", "") : "";
}

// Whatever was stored under a key, or null.
json stored(const json& store, const std::string& key) { return store.contains(key) ? store[key] : json(); }

// The intro's two button sets, one for choosing the language and one for the main menu; the dumps
// are checked for one set shown and the other hidden.
const char* const LANGUAGES[] = {"english_btn", "german_btn", "french_btn", "bulgarian_btn"};
const char* const MAIN[] = {"online_btn", "solo_btn", "pass_btn", "how_to_play", "back_btn"};

// Up to the intro's main set on a first start, in English, the rules declined.
const std::vector<std::string> FIRST_START_IN_ENGLISH = {
    R"({"until":"english_btn","max":3000})",
    R"({"tapNode":"english_btn"})",
    R"({"until":"no_btn","max":1000})",
    R"({"tapNode":"no_btn"})",
};

// Takes the first list by value, so the shared start-up steps stay unchanged when a test adds its
// own.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ScriptedRunTest, FirstStartOffersTheLanguagesThenTheRules) {
  ScratchDir dir;
  // The waits bracket the app's own delays. The splash lasts 500 ms and the languages follow 700
  // ms later, at 1200: the dump at 1150 is just before, the one at 1250 just after. Likewise the
  // rules offer comes 800 ms after the choice, between the dumps at 750 and 850.
  const AppRun r = runScript(dir, "first", dir.path / "data",
                          {R"({"wait":1150})", R"({"dump":"early.json"})", R"({"wait":100})",
                           R"({"dump":"languages.json"})", R"({"shot":"languages.png"})", R"({"tapNode":"german_btn"})",
                           R"({"dump":"german.json"})", R"({"wait":750})", R"({"dump":"before_offer.json"})",
                           R"({"wait":100})", R"({"dump":"offer.json"})", R"({"shot":"offer.png"})",
                           R"({"store":"store.json"})"});
  // On failure the message carries what the app wrote to its error output, and the signal if one
  // ended it.
  ASSERT_EQ(r.status, 0) << r.errors;

  const json early = r.file("early.json");
  // The intro is already open here, so the missing language buttons are due to its own delay and
  // not to the splash.
  EXPECT_TRUE(shows(early, "IntroClass"));
  for (const char* n : LANGUAGES) EXPECT_FALSE(shows(early, n)) << n;

  const json languages = r.file("languages.json");
  for (const char* n : LANGUAGES) EXPECT_TRUE(shows(languages, n)) << n;
  for (const char* n : MAIN) EXPECT_FALSE(shows(languages, n)) << n;
  EXPECT_FALSE(shows(languages, "close_btn"));
  // The main buttons are still hidden in this dump; the text is found because textOf looks at
  // hidden nodes as well.
  EXPECT_EQ(textOf(languages, "solo_btn"), "PLAY SOLO");
  EXPECT_EQ(textOf(languages, "german_btn"), "GERMAN");

  const json german = r.file("german.json");
  for (const char* n : MAIN) EXPECT_TRUE(shows(german, n)) << n;
  EXPECT_EQ(textOf(german, "solo_btn"), "SOLO SPIELEN");
  EXPECT_FALSE(shows(r.file("before_offer.json"), "YesNoAlert"));

  const json offer = r.file("offer.json");
  ASSERT_TRUE(shows(offer, "YesNoAlert"));
  EXPECT_TRUE(shows(offer, Game::MODAL_COVER_NAME));
  // The reference points into offer, so that dump has to stay in a named variable while alert is
  // used. The assertion above makes sure the node was found.
  const json& alert = *findNode(offer, "YesNoAlert");
  EXPECT_EQ(textOf(alert, "title"), "REGELN");
  // Searched inside the alert, so a node of the same name elsewhere in the scene cannot answer for
  // it.
  EXPECT_EQ(textOf(alert, "yes_btn"), "Ja");

  const json store = r.file("store.json");
  EXPECT_EQ(stored(store, "selectedLang"), "DE");
  EXPECT_EQ(stored(store, "rulesAsked"), true);
}

TEST(ScriptedRunTest, SoloSetUpFromScratchAndAfterAStoredStart) {
  ScratchDir dir;
  const auto data = dir.path / "data";
  // The script takes red out and dumps the scene, then adds green and puts red back. In the blue
  // name field End moves the cursor behind "Player" before " Anna" is typed, which gives "Player
  // Anna".
  const AppRun first = runScript(
      dir, "first", data,
      FIRST_START_IN_ENGLISH + std::vector<std::string>{
                                   R"({"tapNode":"solo_btn"})",
                                   R"({"dump":"scratch.json"})",
                                   R"({"shot":"solo.png"})",
                                   R"({"tapNode":"red_select"})",
                                   R"({"dump":"red_off.json"})",
                                   R"({"tapNode":"green_select"})",
                                   R"({"tapNode":"red_select"})",
                                   R"({"tapNode":"blue_txt"})",
                                   R"({"key":"End"})",
                                   R"({"text":" Anna"})",
                                   R"({"tapNode":"start_btn"})",
                                   R"({"dump":"started.json"})",
                                   R"({"shot":"started.png"})",
                                   R"({"store":"store.json"})",
                               });
  ASSERT_EQ(first.status, 0) << first.errors;

  const json scratch = first.file("scratch.json");
  EXPECT_EQ(textOf(scratch, "title"), "PLAY SOLO");
  EXPECT_EQ(textOf(scratch, "blue_txt"), "Player");
  EXPECT_EQ(textOf(scratch, "red_txt"), "Robot 1");
  // In these lookups the fallback is the opposite of what is expected, or at least different from
  // it, so a node that lacks the property fails the check instead of passing it.
  EXPECT_EQ(findNode(scratch, "blue_select")->value("checked", false), true);
  EXPECT_EQ(findNode(scratch, "red_select")->value("checked", false), true);
  EXPECT_EQ(findNode(scratch, "green_select")->value("checked", true), false);
  EXPECT_EQ(findNode(scratch, "red_robots")->value("robotLevel", ""), "medium");
  EXPECT_EQ(findNode(scratch, "start_btn")->value("alpha", 0.0), 1.0);
  // No saved game: RESUME is dimmed.
  EXPECT_EQ(findNode(scratch, "restore_btn")->value("alpha", 1.0), 0.4);

  const json redOff = first.file("red_off.json");
  // With red taken out START is dimmed to 0.5, where it stood at 1.0 before.
  EXPECT_EQ(findNode(redOff, "start_btn")->value("alpha", 1.0), 0.5);

  const json started = first.file("started.json");
  // START opened the game table.
  EXPECT_TRUE(shows(started, "mapContainer"));
  // An alert here would mean that START was answered with a message.
  EXPECT_FALSE(shows(started, "Alert"));
  const json store = first.file("store.json");
  EXPECT_EQ(stored(store, "blue_player_name"), "Player Anna");
  EXPECT_EQ(stored(store, "green_robot_selected"), "checked");
  EXPECT_EQ(stored(store, "red_robot_selected"), "checked");
  // Purple and yellow were never tapped, yet the store holds values for them too, not just for the
  // seats that were changed.
  EXPECT_EQ(stored(store, "purple_robot_selected"), "unchecked");
  EXPECT_EQ(stored(store, "yellow_robot_lvl_setting"), "medium");

  // The next start goes straight to the main set and remembers the seats.
  const AppRun second = runScript(dir, "second", data,
                               {R"({"until":"solo_btn","max":2000})", R"({"tapNode":"solo_btn"})",
                                R"({"dump":"again.json"})", R"({"tapNode":"restore_btn"})",
                                R"({"dump":"resume.json"})"});
  // This run had the same data folder but none of the first-start steps. It got to solo_btn
  // without choosing a language or answering the rules offer, because both were stored by the
  // first run.
  ASSERT_EQ(second.status, 0) << second.errors;
  const json again = second.file("again.json");
  EXPECT_EQ(textOf(again, "blue_txt"), "Player Anna");
  EXPECT_EQ(findNode(again, "green_select")->value("checked", false), true);
  EXPECT_EQ(findNode(again, "red_select")->value("checked", false), true);
  // Purple stayed out in the first run, so the remembered seats include the empty ones.
  EXPECT_EQ(findNode(again, "purple_select")->value("checked", true), false);
  EXPECT_EQ(findNode(again, "green_avatar")->value("alpha", 0.0), 1.0);
  // The game the first run started was saved from its first turn, though
  // that run never left the table: RESUME brings it back.
  EXPECT_EQ(findNode(again, "restore_btn")->value("alpha", 0.0), 1.0);
  const json resume = second.file("resume.json");
  // The table with no alert means that the saved game was really loaded.
  EXPECT_TRUE(shows(resume, "mapContainer"));
  EXPECT_FALSE(shows(resume, "Alert"));
}

TEST(ScriptedRunTest, PassToPlayerSetUpHidesLevelsAndStoresNothing) {
  ScratchDir dir;
  // before.json is taken after the language and the rules have been dealt with, so whatever
  // differs in after.json comes from the pass-to-player screen or the table.
  const AppRun r = runScript(
      dir, "pass", dir.path / "data",
      FIRST_START_IN_ENGLISH + std::vector<std::string>{
                                   R"({"store":"before.json"})",
                                   R"({"tapNode":"pass_btn"})",
                                   R"({"dump":"pass.json"})",
                                   R"({"shot":"pass.png"})",
                                   R"({"tapNode":"yellow_select"})",
                                   R"({"tapNode":"start_btn"})",
                                   R"({"dump":"started.json"})",
                                   R"({"store":"after.json"})",
                               });
  ASSERT_EQ(r.status, 0) << r.errors;
  const json pass = r.file("pass.json");
  EXPECT_EQ(textOf(pass, "title"), "PASS TO PLAYER");
  // The names run from Player 1 for blue to Player 5 for yellow, so i + 1 is the number expected.
  // Blue is left out of the check for robot levels.
  for (int i = 0; i < 5; ++i) {
    const char* colours[] = {"blue", "red", "green", "purple", "yellow"};
    EXPECT_EQ(textOf(pass, std::string(colours[i]) + "_txt"), "Player " + std::to_string(i + 1));
    if (i > 0) {
      EXPECT_FALSE(shows(pass, std::string(colours[i]) + "_robots"));
    }
  }
  // A fresh data folder holds no saved pass-to-player game, so RESUME is dimmed.
  EXPECT_EQ(findNode(pass, "restore_btn")->value("alpha", 1.0), 0.4);
  EXPECT_TRUE(shows(r.file("started.json"), "mapContainer"));
  // The set-up stored nothing; the table saved the game it started.
  json after = r.file("after.json");
  // A missing key falls back to an empty string and fails here, so the saved game must be present
  // and hold something.
  EXPECT_FALSE(after.value("gameSave_pass", "").empty());
  // The saved game is the one difference allowed. Without it the two stores must match as a whole,
  // so any other key that was added, changed or removed fails the comparison.
  after.erase("gameSave_pass");
  EXPECT_EQ(after, r.file("before.json"));
}

}  // namespace
}  // namespace tessaland
