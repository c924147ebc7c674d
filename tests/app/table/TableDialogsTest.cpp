// The table's dialogs on a headless app with the shell running: the
// remaining tiles, the settings, the final ranking and the bug report form,
// each touched as the player touches them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Image.h"
#include "app/shell/BaseView.h"
#include "app/shell/MusicChannel.h"
#include "app/shell/SoundUtils.h"
#include "app/table/BagTileItemRenderer.h"
#include "app/table/BagTiles.h"
#include "app/table/BugPanel.h"
#include "app/table/GameOverPanel.h"
#include "app/table/SettingsPanel.h"
#include "app/table/TableDialogFrame.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "app/widgets/ScrollContainer.h"
#include "app/widgets/TextInput.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland::test {
namespace {

using testing::FakeAudioBackend;

class TableDialogsTest : public ScreensTest {
 protected:
  // Null until open() runs. References to placed dialogs must not be used once this rig is gone.
  std::unique_ptr<ScreensRig> rig;

  void open(int width = 1280, int height = 800) {
    RigOptions options;
    options.width = width;
    options.height = height;
    options.firstView = viewClass<FakeTableView>();
    rig = std::make_unique<ScreensRig>(dir.path, options);
    rig->settle();
  }
  App& app() { return rig->app(); }

  // In front of the screen, as the table puts its dialogs.
  template <class T>
  T& place(std::shared_ptr<T> dialog) {
    // Fitted to the screen first, then handed to the layer, which shares ownership; the caller
    // works with the reference that addChild returns.
    dialog->fitTo(app().width(), app().height());
    return app().gpuLayer().addChild(std::move(dialog));
  }

  // Reading goes through take(), which empties the log, so music and volume calls recorded up to
  // here are dropped along with the effects handed back.
  std::vector<FakeAudioBackend::Call> effects() {
    std::vector<FakeAudioBackend::Call> out;
    for (const auto& c : rig->audio->take()) {
      if (c.what == "effect") out.push_back(c);
    }
    return out;
  }
};

// ----- the common frame

TEST_F(TableDialogsTest, TableDialogFrameCoversTheScreenAndTakesEveryTouch) {
  open(1024, 768);
  auto& frame = place(std::make_shared<TableDialogFrame>(app(), "frame"));
  const RectF b = frame.screenBounds();
  EXPECT_NEAR(b.x, 0, 0.01);
  EXPECT_NEAR(b.y, 0, 0.01);
  EXPECT_NEAR(b.width, 1024, 0.01);
  EXPECT_NEAR(b.height, 768, 0.01);
  // Whatever lies behind it gets no touch.
  const auto hit = app().stage().hitTest({20, 700});
  // The point lies near the left edge and low on the 768 high screen, far from the middle, so the
  // hit shows that the frame takes touches out to its margins.
  ASSERT_TRUE(hit);
  EXPECT_TRUE(frame.contains(*hit));
}

// ----- remaining tiles

TEST_F(TableDialogsTest, BagTilesMakesOneCellPerPictureInColumnsOfFive) {
  open();
  auto& bag = place(std::make_shared<BagTiles>(app(), [] {}));
  // Keys as the server writes them: a map ordered as text.
  bag.setData(nlohmann::json::parse(R"({
    "12": {"now": 1, "total": 4}, "3": {"now": 2, "total": 3}, "1": {"now": 0, "total": 1},
    "7": {"now": 3, "total": 3}, "2": {"now": 5, "total": 8}, "5": {"now": 0, "total": 2}})"));

  struct Expected {
    int pic;
    std::string count;
    bool covered;
    int column;
    int row;
  };
  // The order is by number, although the text keys would put 12 before 2. Cells fill a column
  // downwards before starting the next: index 4 is column 0, row 4, and index 5 (picture 12) opens
  // column 1 at row 0. A picture with none left stays in the grid, covered.
  const std::vector<Expected> expected{
      {1, "0", true, 0, 0}, {2, "5", false, 0, 1}, {3, "2", false, 0, 2},
      {5, "0", true, 0, 3}, {7, "3", false, 0, 4}, {12, "1", false, 1, 0},
  };
  ASSERT_EQ(bag.numCells(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& cell = bag.cellAt(i);
    const auto& e = expected[i];
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_EQ(cell.pic(), e.pic);
    EXPECT_EQ(cell.countText(), e.count);
    EXPECT_EQ(cell.covered(), e.covered);
    // Columns stand edge to edge, while rows are ROW_GAP apart. The fifth row therefore starts at
    // four times HEIGHT plus ROW_GAP.
    EXPECT_NEAR(cell.x, e.column * BagTileItemRenderer::WIDTH, 1e-9);
    EXPECT_NEAR(cell.y, e.row * (BagTileItemRenderer::HEIGHT + BagTiles::ROW_GAP), 1e-9);
    // The cast gives null both when the child is missing and when it is not an Image, so the one
    // assertion covers both.
    const auto* art = dynamic_cast<const Image*>(cell.childByName("tile" + std::to_string(e.pic)));
    ASSERT_TRUE(art);
    EXPECT_DOUBLE_EQ(art->width, BagTileItemRenderer::TILE_SIZE);
    EXPECT_EQ(cell.childByName("cover") != nullptr, e.covered);
  }
}

TEST_F(TableDialogsTest, BagTilesSecondReplyReplacesAndMalformedOnesChangeNothing) {
  open();
  auto& bag = place(std::make_shared<BagTiles>(app(), [] {}));
  bag.setData({{"4", {{"now", 2}, {"total", 3}}}, {"9", {{"now", 1}, {"total", 1}}}});
  bag.setData({{"9", {{"now", 0}, {"total", 1}}}});
  ASSERT_EQ(bag.numCells(), 1u);
  // The grid's own children are counted too, since old cells could be gone from the list and still
  // be on display.
  EXPECT_EQ(bag.grid().content().numChildren(), 1u);
  EXPECT_EQ(bag.cellAt(0).pic(), 9);
  EXPECT_TRUE(bag.cellAt(0).covered());

  // Not a map: the last reply stays.
  bag.setData(nlohmann::json::array({1, 2}));
  bag.setData("bag");
  ASSERT_EQ(bag.numCells(), 1u);
  // Entries of the wrong shape are left out, the rest shown.
  bag.setData(nlohmann::json::parse(R"({"x": {"now": 1}, "0": {"now": 1}, "6a": {"now": 1},
                                        "8": 3, "6": {"now": "two"}, "10": {"now": 4}})"));
  // Only "6" and "10" survive. "x" and "6a" are not whole numbers, "0" names no picture and the
  // value of "8" is not an object. A count that is not a number keeps its cell and reads as 0, and
  // a missing total does no harm.
  ASSERT_EQ(bag.numCells(), 2u);
  EXPECT_EQ(bag.cellAt(0).pic(), 6);
  EXPECT_EQ(bag.cellAt(0).countText(), "0");
  EXPECT_EQ(bag.cellAt(1).pic(), 10);
}

TEST_F(TableDialogsTest, BagTilesCloseButtonCallsBackWhenReleasedOnIt) {
  open();
  int closes = 0;
  auto& bag = place(std::make_shared<BagTiles>(app(), [&] { ++closes; }));
  bag.show();
  Button& close = *bag.closeButton();
  const PointF on = close.screenBounds().centre();
  // A touch that slides off before it ends does not close.
  app().injectTouch(TouchPhase::Began, 0, on);
  app().injectTouch(TouchPhase::Moved, 0, {on.x - 300, on.y + 300});
  app().injectTouch(TouchPhase::Ended, 0, {on.x - 300, on.y + 300});
  EXPECT_EQ(closes, 0);
  // Pressed and released on the button, the touch counts once; the slide before it must have left
  // no half-finished press behind.
  rig->tap(close);
  EXPECT_EQ(closes, 1);
}

// The close button is flattened on the first show of a dialog on a screen
// narrower than 1.4 : 1, and only then.
TEST_F(TableDialogsTest, TableDialogCloseButtonOnNarrowScreens) {
  struct Case {
    int width;
    int height;
    double heightOverWidth;
  };
  // 1280 by 800 is 1.6 and stays as it is. 1024 by 768 is about 1.33, so the vertical scale
  // becomes 0.75 of the horizontal one. 1400 by 1000 is exactly 1.4, the limit itself, and is not
  // flattened.
  for (const Case c : {Case{1280, 800, 1.0}, Case{1024, 768, 768.0 / 1024}, Case{1400, 1000, 1.0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    open(c.width, c.height);
    auto& bag = place(std::make_shared<BagTiles>(app(), [] {}));
    auto& settings = place(std::make_shared<SettingsPanel>(app(), [] {}));
    for (TableDialogFrame* d : {static_cast<TableDialogFrame*>(&bag), static_cast<TableDialogFrame*>(&settings)}) {
      Button& close = *d->closeButton();
      const double before = close.scaleY;
      d->show();
      EXPECT_NEAR(close.scaleY, close.scaleX * c.heightOverWidth, 1e-9);
      // Showing the dialog again must not apply the factor twice; on the 1024 by 768 screen that
      // would give 0.5625 instead of 0.75.
      d->hide();
      d->show();
      EXPECT_NEAR(close.scaleY, close.scaleX * c.heightOverWidth, 1e-9);
      if (c.heightOverWidth == 1.0) {
        // Compared exactly, because on a wide screen the scale must not be touched at all.
        EXPECT_EQ(close.scaleY, before);
      }
    }
    // open() builds the new rig before its assignment would destroy the old one. Dropping the old
    // rig here keeps two apps from existing at once, and the shared run state is reset between
    // them.
    rig.reset();
    resetRunState();
  }
}

// ----- settings

TEST_F(TableDialogsTest, SettingsMusicToggleSilencesAndRestoresTheTableMusic) {
  open();
  auto& settings = place(std::make_shared<SettingsPanel>(app(), [] {}));
  settings.show();
  BaseView::playBGMusic(SoundUtils::MUSIC_BG, true, SoundUtils::MUSIC_BG_VOLUME);
  // Throws away the call that started the music, so the lists compared below hold only what the
  // toggle causes.
  rig->audio->take();
  // Both the store in memory and the one on disk are kept for comparison, since the setting must
  // reach neither.
  const std::string storeBefore = app().storeJson();
  const nlohmann::json diskBefore = storeOnDisk(dir.path);

  ASSERT_TRUE(settings.musicToggle().checked());
  ASSERT_TRUE(rig->tap(SettingsPanel::MUSIC_TOGGLE));
  EXPECT_FALSE(settings.musicToggle().checked());
  // Comparing the whole list shows that the toggle only sets the volume to 0; the music is neither
  // stopped nor started again.
  EXPECT_EQ(rig->audio->take(), (std::vector<FakeAudioBackend::Call>{{"volume", "", 0, 0}}));
  // Back from the background, the music stays off.
  MusicChannel::appDeactivated();
  MusicChannel::appActivated();
  const auto calls = rig->audio->take();
  ASSERT_FALSE(calls.empty());
  // Coming back may make several audio calls. What counts is that the last one leaves the volume
  // at 0.
  EXPECT_EQ(calls.back(), (FakeAudioBackend::Call{"volume", "", 0, 0}));

  ASSERT_TRUE(rig->tap(SettingsPanel::MUSIC_TOGGLE));
  EXPECT_TRUE(settings.musicToggle().checked());
  EXPECT_EQ(rig->audio->take(), (std::vector<FakeAudioBackend::Call>{{"volume", "", 0.3, 0}}));
  EXPECT_DOUBLE_EQ(BaseView::musicChannelVolume, 0.3);

  // Lets some time pass in the app, so that a save made a little later would show up in the
  // comparison.
  rig->advance(100);
  EXPECT_EQ(app().storeJson(), storeBefore);
  EXPECT_EQ(storeOnDisk(dir.path), diskBefore);
}

TEST_F(TableDialogsTest, SettingsEffectsToggleMutesAndUnmutesEffects) {
  open();
  auto& settings = place(std::make_shared<SettingsPanel>(app(), [] {}));
  settings.show();
  const std::string storeBefore = app().storeJson();
  SoundUtils& sounds = SoundUtils::instance();

  ASSERT_TRUE(rig->tap(SettingsPanel::EFFECTS_TOGGLE));
  EXPECT_FALSE(settings.effectsToggle().checked());
  EXPECT_TRUE(sounds.effectsMuted);
  // Clears whatever the tap itself played, so that only the effect requested next can appear.
  rig->audio->take();
  // While muted, playEffect reports false and nothing reaches the audio backend.
  EXPECT_FALSE(sounds.playEffect(SoundUtils::SCORE_SMALL));
  EXPECT_TRUE(effects().empty());

  ASSERT_TRUE(rig->tap(SettingsPanel::EFFECTS_TOGGLE));
  // The second tap also leaves the shared flag cleared for the tests that follow.
  EXPECT_FALSE(sounds.effectsMuted);
  EXPECT_TRUE(sounds.playEffect(SoundUtils::SCORE_SMALL));
  EXPECT_EQ(effects().size(), 1u);
  EXPECT_EQ(app().storeJson(), storeBefore);
}

// ----- game over

TEST_F(TableDialogsTest, GameOverShowsOneLinePerPlayerSmallerByPlace) {
  open();
  // Robot 1 and Anna are level on 57. The panel keeps the order it is given and numbers them 1 and
  // 2, with no shared rank and no preference for the local player, 9.
  const auto outcomes = nlohmann::json::parse(R"([
    {"playerID": -1, "playerUsername": "Robot 1", "score": 57},
    {"playerID": 9, "playerUsername": "Anna", "score": 57},
    {"playerID": -2, "playerUsername": "Robot 2", "score": 12}])");
  auto& panel = place(std::make_shared<GameOverPanel>(app(), outcomes, 9, [] {}));

  const std::vector<std::pair<std::string, double>> expected{
      {"#1 - Robot 1 (57)", 62}, {"#2 - Anna (57)", 54}, {"#3 - Robot 2 (12)", 46}};
  ASSERT_EQ(panel.lines().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Label& line = *panel.lines()[i];
    EXPECT_EQ(line.name, GameOverPanel::LINE_NAME);
    EXPECT_EQ(line.text(), expected[i].first);
    EXPECT_EQ(line.style().size, expected[i].second);
    if (i > 0) {
      EXPECT_GT(line.y, panel.lines()[i - 1]->y);
    }
  }
  // The separator lies under the winner's line only.
  ASSERT_TRUE(panel.separator());
  // The winner's line ends at its y plus its height, measured in its own coordinates. The
  // separator has to fit between there and the top of the second line.
  EXPECT_GE(panel.separator()->y, panel.lines()[0]->y + panel.lines()[0]->bounds(panel.lines()[0].get()).height);
  EXPECT_LE(panel.separator()->y + panel.separator()->height, panel.lines()[1]->y);

  // The scene dump carries the lines' texts.
  const std::string dump = app().dumpScene().dump();
  for (const auto& [text, size] : expected) EXPECT_NE(dump.find(text), std::string::npos) << text;

  // A smaller paper, centred.
  EXPECT_DOUBLE_EQ(panel.paper().width, TableDialogFrame::WIDTH * 0.8);
  EXPECT_DOUBLE_EQ(panel.paper().height, TableDialogFrame::HEIGHT * 0.9);
  // Equal margins on both sides: a paper 0.8 of the width leaves 0.1 on the left and 0.1 on the
  // right.
  EXPECT_DOUBLE_EQ(panel.paper().x * 2 + panel.paper().width, TableDialogFrame::WIDTH);
}

TEST_F(TableDialogsTest, GameOverEndSoundIsWinnerOnlyForTheLocalPlayerFirst) {
  open();
  // The scores are equal on purpose, so that place alone decides: player 10 has as many points as
  // player 9 and still hears the losing sound. Player 11 is not in the list and counts as a loser
  // too.
  const auto outcomes = nlohmann::json::parse(R"([
    {"playerID": 9, "playerUsername": "Anna", "score": 40},
    {"playerID": 10, "playerUsername": "Bob", "score": 40}])");
  struct Case {
    int local;
    const char* sound;
  };
  for (const Case c : {Case{9, SoundUtils::WINNER}, Case{10, SoundUtils::LOSER}, Case{11, SoundUtils::LOSER}}) {
    SCOPED_TRACE(c.local);
    GameOverPanel panel(app(), outcomes, c.local, [] {});
    // Anything played while the panel was built is dropped, so the one effect expected below comes
    // from playEndSound().
    rig->audio->take();
    panel.playEndSound();
    EXPECT_EQ(effects(), (std::vector<FakeAudioBackend::Call>{{"effect", c.sound, 1, 0}}));
  }
  // An empty ranking is allowed: it has no lines, no separator and no winner.
  GameOverPanel empty(app(), nlohmann::json::array(), 9, [] {});
  EXPECT_TRUE(empty.lines().empty());
  EXPECT_FALSE(empty.separator());
  EXPECT_FALSE(empty.localPlayerWon());
}

TEST_F(TableDialogsTest, GameOverExitButtonHidesThePanelAndLeaves) {
  open();
  int exits = 0;
  auto& panel = place(std::make_shared<GameOverPanel>(
      app(), nlohmann::json::parse(R"([{"playerID": 9, "playerUsername": "Anna", "score": 3}])"), 9,
      [&] { ++exits; }));
  Button& exit = panel.exitButton();
  // The button is 128 wide in the dialog's own units, and the screen width over the frame's WIDTH
  // turns that into screen units.
  EXPECT_NEAR(exit.screenBounds().width, 128 * 1280 / TableDialogFrame::WIDTH, 0.01);
  ASSERT_TRUE(rig->tap(GameOverPanel::EXIT_BUTTON));
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(panel.shown());
}

// ----- bug report

class BugPanelTest : public TableDialogsTest {
 protected:
  // Filled by the panel's send callback, in order; together with the close counter it shows what
  // the form asked its owner to do.
  std::vector<std::string> sent;
  int closes = 0;
  // Not owned: the screen holder keeps the panel alive, so this pointer is good only as long as
  // the rig is.
  BugPanel* panel = nullptr;

  // Adds the form to the screen holder instead of using place(). The callbacks capture the fixture
  // and only record, so closing is counted here but not carried out.
  void openPanel() {
    open();
    auto p = std::make_shared<BugPanel>(
        app(), [this] { ++closes; }, [this](const std::string& text) { sent.push_back(text); });
    panel = &app().screenHolder().addChild(p);
    panel->show();
  }
};

TEST_F(BugPanelTest, SendDropsOnlyTheEmptyTextAndCutsLongOnes) {
  openPanel();
  // One character but two bytes in UTF-8, so 201 of them make 402 bytes. A limit counted in bytes
  // would cut after 100 characters.
  const std::string e = "\u00e9";
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string typed;
    std::vector<std::string> sent;
  };
  // The limit is 200 characters: 200 go out unchanged, while 201 become the first 200 plus two
  // dots, 202 in all. Blanks count as text and are not trimmed.
  const std::vector<Case> cases{
      {"", {}},
      {"   ", {"   "}},
      {repeat("a", 200), {repeat("a", 200)}},
      {repeat("a", 201), {repeat("a", 200) + ".."}},
      // Characters, not bytes.
      {repeat(e, 201), {repeat(e, 200) + ".."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.size());
    // The panel is shared by all the cases, so the records are cleared and the form is shown again
    // each time.
    sent.clear();
    closes = 0;
    panel->show();
    panel->textArea().setText(c.typed);
    ASSERT_TRUE(rig->tap(BugPanel::SEND_BUTTON));
    EXPECT_EQ(sent, c.sent);
    // Sent closes as the close button does; the empty text leaves the form open.
    EXPECT_EQ(closes, c.sent.empty() ? 0 : 1);
    // The cut applies to the text sent, not to the area, which keeps everything that was typed.
    EXPECT_EQ(panel->textArea().text(), c.typed);
  }
}

TEST_F(BugPanelTest, TypedTextGoesToTheAreaAndCloseSendsNothing) {
  openPanel();
  // Shown, the area takes the keyboard at once.
  app().injectText("tiles vanish");
  EXPECT_EQ(panel->textArea().text(), "tiles vanish");
  ASSERT_TRUE(rig->tap(BugPanel::CLOSE_BUTTON));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(sent.empty());
  // The close button only called back, so the test hides the panel itself, as its owner would.
  // Hiding gives up the keyboard but keeps the text.
  panel->hide();
  EXPECT_FALSE(panel->shown());
  EXPECT_FALSE(panel->textArea().focused());
  EXPECT_EQ(panel->textArea().text(), "tiles vanish");
}

TEST_F(BugPanelTest, LaidOutAtDesignSizeAndStretchedToTheScreen) {
  // The design size is 1280 by 800, so this screen gives 1.5 across and 1.35 down. Each axis is
  // stretched on its own, without keeping the proportions.
  open(1920, 1080);
  BugPanel panel(app(), [] {}, [](const std::string&) {});
  EXPECT_DOUBLE_EQ(panel.scaleX, 1920.0 / 1280);
  EXPECT_DOUBLE_EQ(panel.scaleY, 1080.0 / 800);
}

}  // namespace
}  // namespace tessaland::test
