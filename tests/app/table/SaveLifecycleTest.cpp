// When a local game's save is written and cleared: after every finished
// turn, when the window closes or the app goes to the background, never for
// a finished game; START asking before it replaces a save; and a save that
// cannot be continued being set aside.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/screens/SoloClass.h"
#include "app/widgets/TextInput.h"
#include "core/session/GameState.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

constexpr const char* SOLO_KEY = "gameSave_solo";
constexpr const char* PASS_KEY = "gameSave_pass";

class SaveLifecycleTest : public TableTest {
 protected:
  // What a player finds on the device after a kill: the store as it is on disk.
  std::string savedOnDisk(const std::string& key) {
    const nlohmann::json disk = storeOnDisk(dir.path);
    return disk.value(key, std::string());
  }
  // An event as SDL hands it to the loop (the window's close box, the system).
  void pushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    rig().settle();
  }
  // The shell on the set-up screen with those values in the store.
  void openSetUp(nlohmann::json store, bool passToPlayer = false) {
    RigOptions o;
    o.firstView = viewClass<SoloView>();
    o.store = std::move(store);
    rig_.reset();
    rig_ = std::make_unique<ScreensRig>(dir.path, o);
    if (passToPlayer) showSetUp(true);
  }
  void showSetUp(bool passToPlayer) {
    nlohmann::json params = nullptr;
    if (passToPlayer) params = {{ScreenParams::IS_PASS_TO_PLAYER, true}};
    rig().game().setView(viewClass<SoloView>(), params);
  }
  SoloView& setUp() {
    auto* v = rig().viewAs<SoloView>();
    if (!v) throw std::runtime_error("the set-up screen is not shown");
    return *v;
  }
};

// The parts of two saves that make the game: who plays, the board, the bag
// and the tile in hand.
void expectSameGame(const std::string& a, const std::string& b) {
  const auto x = nlohmann::json::parse(a);
  const auto y = nlohmann::json::parse(b);
  for (const char* field : {"players", "tilesBoard", "tilesBag", "currentTile", "currentPlayerID", "places"}) {
    EXPECT_EQ(x.at(field), y.at(field)) << field;
  }
}

struct ExitCase {
  const char* what;
  Uint32 event;
  bool passToPlayer;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class SaveOnExitTest : public SaveLifecycleTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SaveOnExitTest, AnUnfinishedGameIsSavedAndResumesToTheSameBoard) {
  const ExitCase& c = GetParam();
  const std::string key = c.passToPlayer ? PASS_KEY : SOLO_KEY;
  nlohmann::json params = c.passToPlayer ? passParams(2) : soloParams(2, {"easy"});
  params["names"] = {"Anna", "Bo"};
  open(params);
  for (int turn = 0; turn < 2; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    playFirstMarkerNoPiece();
  }
  ASSERT_TRUE(untilMyTurn());
  const std::string before = server().save();
  // Take away what the turns wrote, so that only the exit can bring it back.
  rig().store().remove(key);
  ASSERT_TRUE(rig().store().flush());
  ASSERT_TRUE(savedOnDisk(key).empty());

  pushEvent(c.event);
  const std::string saved = savedOnDisk(key);
  ASSERT_FALSE(saved.empty()) << c.what;
  EXPECT_TRUE(saved == before) << "the same record as leaving through the door writes";
  const auto record = nlohmann::json::parse(saved);
  std::vector<std::string> names;
  for (const auto& p : record.at("players")) names.push_back(p.at("nickname"));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Anna");
  if (c.passToPlayer) {
    EXPECT_EQ(names[1], "Bo");
  }

  nlohmann::json resume = {{ScreenParams::RESTORE_GAME, saved}};
  resume[c.passToPlayer ? ScreenParams::IS_PASS_TO_PLAYER : ScreenParams::IS_SINGLE_PLAYER] = true;
  GameTableView& resumed = open(resume);
  EXPECT_FALSE(Game::alert()->showing());
  expectSameGame(resumed.localServer()->save(), before);
}

INSTANTIATE_TEST_SUITE_P(Exits, SaveOnExitTest,
                         ::testing::Values(ExitCase{"window closed", SDL_QUIT, false},
                                           ExitCase{"window closed, pass-to-player", SDL_QUIT, true},
                                           ExitCase{"system ends the app", SDL_APP_TERMINATING, false},
                                           ExitCase{"to the background", SDL_APP_WILLENTERBACKGROUND, false},
                                           ExitCase{"to the background, pass-to-player",
                                                    SDL_APP_WILLENTERBACKGROUND, true}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(SaveLifecycleTest, EveryFinishedTurnIsOnDiskAtOnce) {
  open(soloParams(3, {"easy", "easy"}));
  EXPECT_TRUE(savedOnDisk(SOLO_KEY) == server().save()) << "the game is saved from its first turn";
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    // The robots' turns are on disk ...
    EXPECT_TRUE(savedOnDisk(SOLO_KEY) == server().save()) << turn;
    // ... and a turn in progress changes nothing until it is sent.
    tapFirstMarker();
    pressOk();
    EXPECT_TRUE(savedOnDisk(SOLO_KEY) == server().save()) << turn;
    pressOk();
    // The own turn, as soon as the server took it.
    const auto board = nlohmann::json::parse(savedOnDisk(SOLO_KEY)).at("tilesBoard");
    EXPECT_EQ(board.size(), server().tilesBoard.size()) << turn;
    EXPECT_TRUE(savedOnDisk(SOLO_KEY) == server().save()) << turn;
  }
}

TEST_F(SaveLifecycleTest, PassToPlayerTurnsAreSavedWithTheNextHolder) {
  nlohmann::json params = passParams(3);
  params["names"] = {"Anna", "Bo", "Cleo"};
  open(params);
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    const auto saved = nlohmann::json::parse(savedOnDisk(PASS_KEY));
    EXPECT_EQ(saved.at("selfID"), table().state().currentPlayerID) << turn;
    EXPECT_EQ(saved.at("tilesBoard").size(), static_cast<std::size_t>(turn + 1));
    playFirstMarkerNoPiece();
  }
}

TEST_F(SaveLifecycleTest, AGameThatEndsClearsItsSave) {
  open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  // The same game with its bag used up: the tile in hand is the last.
  GameState last = *server().saveState();
  last.tilesBag.clear();
  const std::string text = nlohmann::json(last).dump();
  rig().store().setString(SOLO_KEY, text);
  ASSERT_TRUE(rig().store().flush());

  GameTableView& t = open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, text}});
  ASSERT_TRUE(untilMyTurn());
  playFirstMarkerNoPiece();
  ASSERT_TRUE(until([&] { return t.state().gameOver; }, 10000));
  EXPECT_TRUE(savedOnDisk(SOLO_KEY).empty());
  // Nor does closing the window bring the finished game back.
  pushEvent(SDL_QUIT);
  EXPECT_TRUE(savedOnDisk(SOLO_KEY).empty());
  showSetUp(false);
  EXPECT_DOUBLE_EQ(setUp().art().restore_btn().alpha, SoloView::RESUME_DIMMED_ALPHA);
}

TEST_F(SaveLifecycleTest, StartAsksBeforeItReplacesTheSave) {
  const std::string old = "{\"an\":\"older game\"}";
  openSetUp({{SOLO_KEY, old}});
  rig().tap(setUp().art().start_btn());
  rig().settle();
  ASSERT_TRUE(Game::yesNoAlert()->showing());
  EXPECT_EQ(Game::yesNoAlert()->text().text(), "Start a new game? The saved game will be lost.");
  rig().tap(Game::yesNoAlert()->noButton());
  rig().settle();
  ASSERT_NE(rig().viewAs<SoloView>(), nullptr) << "No stays on the set-up screen";
  EXPECT_EQ(savedOnDisk(SOLO_KEY), old);

  rig().tap(setUp().art().start_btn());
  rig().settle();
  ASSERT_TRUE(Game::yesNoAlert()->showing());
  rig().tap(Game::yesNoAlert()->yesButton());
  rig().settle();
  ASSERT_NE(rig().viewAs<GameTableView>(), nullptr);
  EXPECT_TRUE(savedOnDisk(SOLO_KEY) == server().save());
}

TEST_F(SaveLifecycleTest, ClosingTheSetUpScreenKeepsTheNamesTyped) {
  openSetUp({});
  rig().tap(*setUp().art().seat("blue").nameField);
  rig().app().injectText("ne");
  pushEvent(SDL_QUIT);
  const nlohmann::json disk = storeOnDisk(dir.path);
  EXPECT_EQ(disk.value("blue_player_name", ""), "Playerne");
  EXPECT_EQ(disk.value("red_robot_selected", ""), "checked");
  EXPECT_EQ(disk.value("red_robot_lvl_setting", ""), "medium");
}

TEST_F(SaveLifecycleTest, PassToPlayerSetUpStoresNoNamesOnClosing) {
  openSetUp({}, true);
  rig().tap(*setUp().art().seat("blue").nameField);
  rig().app().injectText("ne");
  pushEvent(SDL_QUIT);
  EXPECT_FALSE(storeOnDisk(dir.path).contains("blue_player_name"));
}

struct RefusedCase {
  const char* what;
  std::string saved;
  bool passToPlayer;
  const char* language;
  const char* title;
  const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class SaveRefusalTest : public SaveLifecycleTest {
 protected:
  // RESUME of that save, from the set-up screen.
  void expectRefusedOnResume(const RefusedCase& c) {
    const std::string key = c.passToPlayer ? PASS_KEY : SOLO_KEY;
    // A save set aside before stays as it was.
    const auto first = dir.path / (key + ".broken-1");
    std::ofstream(first) << "an earlier one";
    openSetUp({{key, c.saved}}, c.passToPlayer);
    Texts::inst().chooseLanguage(c.language);
    UtilsAPI::clearTraces();
    showSetUp(c.passToPlayer);
    EXPECT_DOUBLE_EQ(setUp().art().restore_btn().alpha, 1);

    rig().tap(setUp().art().restore_btn());
    rig().settle();
    rig().settle();
    ASSERT_TRUE(Game::alert()->showing());
    EXPECT_EQ(Game::alert()->title().text(), c.title);
    EXPECT_EQ(Game::alert()->text().text(), c.message);
    EXPECT_NE(UtilsAPI::traces().find("cannot resume the saved game: "), std::string::npos);
    // Back where RESUME was pressed, now dimmed: the save is out of the store.
    ASSERT_NE(rig().viewAs<SoloView>(), nullptr);
    EXPECT_EQ(setUp().passToPlayer(), c.passToPlayer);
    EXPECT_DOUBLE_EQ(setUp().art().restore_btn().alpha, SoloView::RESUME_DIMMED_ALPHA);
    EXPECT_FALSE(storeOnDisk(dir.path).contains(key));
    EXPECT_EQ(readFile(first), "an earlier one");
    EXPECT_EQ(readFile(dir.path / (key + ".broken-2")), c.saved);

    rig().tap(Game::alert()->okButton());
    rig().tap(setUp().art().restore_btn());
    rig().settle();
    EXPECT_NE(rig().viewAs<SoloView>(), nullptr);
    EXPECT_FALSE(Game::alert()->showing());
  }
};

class RefusedSaveTest : public SaveRefusalTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaveTest, IsToldBrieflyAndSetAside) { expectRefusedOnResume(GetParam()); }

TEST_F(SaveRefusalTest, AGameWhoseTurnBelongsToNoSeatIsRefusedToo) {
  open(soloParams(2, {"easy"}));
  GameState state = *server().saveState();
  state.currentPlayerID = 42;
  expectRefusedOnResume({"turn of no seat", nlohmann::json(state).dump(), false, "EN", "Error",
                         "This saved game cannot be continued"});
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RefusedSaveTest,
    ::testing::Values(
        RefusedCase{"not JSON", "{\"players\": 3", false, "EN", "Error", "This saved game cannot be continued"},
        RefusedCase{"no saved game", "{\"players\":[]}", false, "EN", "Error", "This saved game cannot be continued"},
        RefusedCase{"pass-to-player", "{\"players\":[]}", true, "EN", "Error", "This saved game cannot be continued"},
        RefusedCase{"in German", "[1,2]", false, "DE", "Fehler",
                    "Dieses gespeicherte Spiel kann nicht fortgesetzt werden"}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace tessaland::test
