// Every text the app shows in a language comes from that language's table.
// The app is played through in-process, headless, as a player would: the
// language choice, the rules offer and the rules, the online placeholder, both
// set-ups, a whole solo game with the table's dialogs and the ranking, leaving
// and resuming a saved game, and a pass-to-player game. On every frame the
// whole scene is walked and every text that shows is kept, so a screen, dialog
// or alert reached on the way is checked without being named here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/display/Stage.h"
#include "app/screens/IntroView.h"
#include "app/screens/rules/RulesContentArt.h"
#include "app/shell/Alerts.h"
#include "app/shell/Config.h"
#include "app/table/BagTiles.h"
#include "app/table/BugPanel.h"
#include "app/table/GameOverPanel.h"
#include "app/table/SettingsPanel.h"
#include "app/widgets/Button.h"
#include "core/text/TextUtils.h"
#include "core/text/Texts.h"
#include "tests/app/table/TableRig.h"
#include "tests/core/text/ScreenKeys.h"

namespace tessaland::test {
namespace {

// Labels that read the same in every language by design: the names of the
// languages on their buttons, the marks of the links, the game's own name.
const std::set<std::string> FIXED_LABELS{"ENGLISH", "GERMAN", "FRENCH", "BULGARIAN", "www", "f", "t", "Tessaland"};

struct Language {
  const char* code;
  const char* button;
};

void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }

// Every non-empty text that shows (its node and all above it visible and not
// fully transparent), with where it was first seen. The rules are content of
// the build, not looked-up texts.
void collectShown(const Node& node, const std::string& path, std::map<std::string, std::string>& shown) {
  if (!node.visible || node.alpha <= 0) return;
  if (node.name.rfind(rules::RulesContentArt::NAME_PREFIX, 0) == 0) return;
  const std::string here = path + "/" + (node.name.empty() ? node.typeName() : node.name);
  if (const auto text = node.dumpText(); text && !text->empty()) shown.emplace(*text, here);
  for (const auto& child : node.children()) collectShown(*child, here, shown);
}

bool hasLetters(const std::string& text) {
  // Bytes above 127 belong to letters of other scripts (Cyrillic, accents).
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 127 || std::isalpha(static_cast<unsigned char>(c)); });
}

class ShownTextsTest : public TableTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    const auto table = Texts::tableFor(GetParam().code);
    ASSERT_TRUE(table.has_value());
    std::string flat = *table;
    std::erase_if(flat, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    entries_ = TextUtils::splitEncodedText(flat);
    for (const auto& value : entries_.values()) values_.insert(value);
  }

  // The text of key in the language under test, read from its table.
  std::string translated(const std::string& key) const { return entries_.get(key).value_or(key); }

  // Seat names the app makes up: the texts of "Player" and "Robot", alone or
  // with a seat number.
  std::vector<std::string> seatNames() const {
    std::vector<std::string> names{translated("Player")};
    for (int i = 1; i <= 5; ++i) {
      names.push_back(translated("Player") + " " + std::to_string(i));
      names.push_back(translated("Robot") + " " + std::to_string(i));
    }
    // Longest first, so "Player 1" goes before "Player".
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return names;
  }

  // Whether text may show in this language.
  bool allowed(const std::string& text) const {
    if (values_.count(text) != 0 || keys::UNTRANSLATED_KEYS.count(text) != 0) return true;
    if (FIXED_LABELS.count(text) != 0 || text == "v " + Config::current().versionLabel) return true;
    // A table's text with a seat name in its "[name]" ("Anna ist dran").
    for (const auto& value : values_) {
      const std::size_t mark = value.find("[name]");
      if (mark == std::string::npos) continue;
      for (const auto& name : seatNames()) {
        if (std::string(value).replace(mark, 6, name) == text) return true;
      }
    }
    // Numbers, and lines made of seat names, numbers and marks ("#1 - Robot 1 (34)").
    std::string rest = text;
    for (const auto& name : seatNames()) {
      for (std::size_t at = rest.find(name); at != std::string::npos; at = rest.find(name)) rest.erase(at, name.size());
    }
    return !hasLetters(rest);
  }

  void watch() {
    frames_ = rig().app().onFrame([this](double) {
      if (collecting_) {
        for (const auto& root : rig().app().stage().roots()) collectShown(*root, "", shown_);
      }
      return false;
    });
  }

  AlertBox* showingAlert() {
    for (AlertBox* a : {static_cast<AlertBox*>(Game::alert()), static_cast<AlertBox*>(Game::yesNoAlert()),
                        static_cast<AlertBox*>(Game::prompt())}) {
      if (a && a->showing()) return a;
    }
    return nullptr;
  }

  // Taps the first visible node of that name once it shows. An alert the
  // walk does not expect (one added to a screen since) is read like any
  // other text and answered yes or OK, so the walk goes on.
  bool press(const std::string& name, double maxMs = 10000) {
    for (double waited = 0; waited <= maxMs; waited += 100) {
      AlertBox* blocking = showingAlert();
      const auto node = rig().app().stage().findVisible(name);
      if (node && (!blocking || blocking->contains(*node))) {
        rig().tap(*node);
        rig().advance(100);
        return true;
      }
      if (blocking) answer(*blocking);
      rig().advance(100);
    }
    ADD_FAILURE() << "no " << name << " to press";
    return false;
  }

  void answer(AlertBox& alert) {
    const char* yes = dynamic_cast<YesNoAlert*>(&alert) ? YesNoAlert::YES_BUTTON : Alert::OK_BUTTON;
    if (Node* button = alert.findByName(yes)) rig().tap(*button);
    rig().advance(100);
  }

  // Until the table shows the local player's tile ready to lay, answering
  // any alert on the way.
  bool untilMyTurnAnswering() {
    return until(
        [this] {
          if (AlertBox* a = showingAlert()) answer(*a);
          return rig().viewAs<GameTableView>() && myTurnReady();
        },
        60000);
  }

  void leaveTableWithYes() {
    rig().back();
    rig().settle();
    press(YesNoAlert::YES_BUTTON);
    ASSERT_TRUE(until([this] { return rig().viewAs<IntroView>() != nullptr; }, 3000));
  }

  TextUtils::TextMap entries_;
  std::set<std::string> values_;
  bool collecting_ = false;
  std::map<std::string, std::string> shown_;
  Subscription frames_;
};

TEST_P(ShownTextsTest, EveryShownTextComesFromTheLanguagesTable) {
  rig_ = std::make_unique<ScreensRig>(dir.path);
  watch();

  // A first start: the language, then the rules offered and read.
  ASSERT_TRUE(press(GetParam().button, 3000));
  collecting_ = true;
  ASSERT_TRUE(press(YesNoAlert::YES_BUTTON, 2000));
  rig().drag({640, 650}, {640, 250});
  ASSERT_TRUE(press("back_btn"));

  // Online play is not there yet: its placeholder.
  ASSERT_TRUE(press("online_btn"));
  ASSERT_TRUE(Game::alert()->showing());
  ASSERT_TRUE(press(Alert::OK_BUTTON));

  // The pass-to-player set-up and back; the solo set-up, RESUME without a
  // saved game, START.
  ASSERT_TRUE(press("pass_btn"));
  ASSERT_TRUE(press("back_btn"));
  ASSERT_TRUE(press("solo_btn"));
  ASSERT_TRUE(press("restore_btn"));
  ASSERT_TRUE(press("start_btn"));

  // The table's dialogs, the question on leaving (declined) and a whole game.
  ASSERT_TRUE(untilMyTurnAnswering());
  GameTableView& t = table();
  rig().tap(*t.bagButton);
  rig().advance(300);
  rig().back();
  rig().settle();
  rig().tap(*t.settingsButton);
  rig().advance(300);
  rig().tap(*t.settingsPanel->closeButton());
  rig().tap(*t.bugButton);
  rig().advance(300);
  rig().back();
  rig().settle();
  rig().back();
  rig().settle();
  ASSERT_TRUE(press(YesNoAlert::NO_BUTTON));
  while (!t.state().gameOver) {
    ASSERT_TRUE(until([&] { return t.state().gameOver || myTurnReady(); }, 60000));
    if (!t.state().gameOver) playFirstMarkerNoPiece();
  }
  rig().advance(1500);
  ASSERT_TRUE(press(GameOverPanel::EXIT_BUTTON));
  ASSERT_TRUE(until([this] { return rig().viewAs<IntroView>() != nullptr; }, 3000));

  // A game left after one turn is saved; RESUME brings it back; START over it.
  ASSERT_TRUE(press("solo_btn"));
  ASSERT_TRUE(press("start_btn"));
  ASSERT_TRUE(untilMyTurnAnswering());
  playFirstMarkerNoPiece();
  leaveTableWithYes();
  ASSERT_TRUE(press("solo_btn"));
  ASSERT_TRUE(press("restore_btn"));
  ASSERT_TRUE(untilMyTurnAnswering());
  leaveTableWithYes();
  ASSERT_TRUE(press("solo_btn"));
  ASSERT_TRUE(press("start_btn"));
  ASSERT_TRUE(untilMyTurnAnswering());
  leaveTableWithYes();

  // A pass-to-player game: a turn each.
  ASSERT_TRUE(press("pass_btn"));
  ASSERT_TRUE(press("start_btn"));
  for (int turn = 0; turn < 2; ++turn) {
    ASSERT_TRUE(untilMyTurnAnswering());
    playFirstMarkerNoPiece();
  }
  leaveTableWithYes();
  frames_.cancel();

  // The walk met the texts it is meant to check.
  for (const char* key : {"PLAY SOLO", "RULES", "START", "Yes", "No", "GAME OVER", "Remaining tiles", "Settings",
                          BugPanel::TITLE, IntroView::ONLINE_MISSING_TEXT}) {
    EXPECT_EQ(shown_.count(translated(key)), 1u) << "\"" << translated(key) << "\" never showed";
  }
  std::string wrong;
  for (const auto& [text, where] : shown_) {
    if (!allowed(text)) wrong += "\n  \"" + text + "\" at " + where;
  }
  EXPECT_TRUE(wrong.empty()) << "texts that are not in the " << GetParam().code << " table:" << wrong;
}

INSTANTIATE_TEST_SUITE_P(Languages, ShownTextsTest,
                         ::testing::Values(Language{"DE", "german_btn"}, Language{"FR", "french_btn"},
                                           Language{"BG", "bulgarian_btn"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace tessaland::test
