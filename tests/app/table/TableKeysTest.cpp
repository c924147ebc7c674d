// The keyboard at the table: Enter presses OK and Escape is the back key, but
// only while nothing modal is in front of the board. An alert or a table
// dialog takes the keys first.

#include <gtest/gtest.h>

#include "app/table/BagTiles.h"
#include "app/table/BugPanel.h"
#include "app/table/GameOverPanel.h"
#include "app/table/SettingsPanel.h"
#include "app/widgets/TextInput.h"
#include "core/protocol/CommandNames.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

class TableKeysTest : public TableTest {
 protected:
  void key(SDL_Keycode k) {
    rig().app().injectKey(k);
    rig().settle();
  }
  // The own tile on its first marker, OK shown.
  GameTableView& tileOnAPlace() {
    GameTableView& t = open(soloParams(2, {"easy"}));
    EXPECT_TRUE(untilMyTurn());
    tapFirstMarker();
    EXPECT_TRUE(t.okBtn->visible);
    return t;
  }
};

TEST_F(TableKeysTest, TheLeaveQuestionTakesEnterAndEscapeAndTheTileStaysLoose) {
  GameTableView& t = tileOnAPlace();
  rig().tap(*t.exitButton);
  ASSERT_TRUE(Game::yesNoAlert()->showing());

  // Escape is No: the question goes, the table stays, the tile is not fixed.
  key(SDLK_ESCAPE);
  EXPECT_FALSE(Game::yesNoAlert()->showing());
  ASSERT_NE(rig().viewAs<GameTableView>(), nullptr);
  EXPECT_FALSE(t.selectingMeeple());

  // Enter is Yes: the table is left, and the board behind never saw the key.
  // The key alone, without the deferred work that then destroys the table,
  // so that what the board did with it can still be read.
  rig().tap(*t.exitButton);
  ASSERT_TRUE(Game::yesNoAlert()->showing());
  rig().app().keyDown(SDLK_RETURN, 0);
  EXPECT_FALSE(t.selectingMeeple());
  EXPECT_NE(t.tilesBoard.back(), t.currentTile());
  rig().settle();
  EXPECT_NE(rig().viewAs<IntroView>(), nullptr);
}

TEST_F(TableKeysTest, AnOkAlertTakesEnterBeforeTheBoard) {
  GameTableView& t = tileOnAPlace();
  Game::showAlert("Error", "Place failed errcode:41");
  key(SDLK_RETURN);
  EXPECT_FALSE(Game::alert()->showing());
  EXPECT_FALSE(t.selectingMeeple());
  // With the alert gone Enter reaches OK again.
  key(SDLK_RETURN);
  EXPECT_TRUE(t.selectingMeeple());
}

TEST_F(TableKeysTest, ATableDialogSwallowsEnterAndEscapeClosesIt) {
  GameTableView& t = tileOnAPlace();
  key(SDLK_RETURN);  // fixes the tile: choosing a piece
  ASSERT_TRUE(t.selectingMeeple());
  const std::size_t laid = server().tilesBoard.size();

  struct Case {
    const char* name;
    Button* opener;
    std::function<bool()> shown;
  };
  const Case cases[] = {
      {"bag", t.bagButton.get(), [&] { return t.bagTiles->shown(); }},
      {"settings", t.settingsButton.get(), [&] { return t.settingsPanel->shown(); }},
      {"bug form", t.bugButton.get(), [&] { return t.bugPanel->shown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig().tap(*c.opener);
    ASSERT_TRUE(c.shown());
    // Neither Enter nor the turn key gets behind the dialog: no second OK.
    key(SDLK_RETURN);
    key(SDLK_r);
    EXPECT_TRUE(c.shown());
    EXPECT_TRUE(t.selectingMeeple());
    EXPECT_EQ(server().tilesBoard.size(), laid);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(c.shown());
    EXPECT_FALSE(Game::yesNoAlert()->showing());
  }
  // Every dialog closed: Enter is the second OK again.
  key(SDLK_RETURN);
  EXPECT_FALSE(t.selectingMeeple());
  EXPECT_EQ(server().tilesBoard.size(), laid + 1);
}

TEST_F(TableKeysTest, TheBugFormKeepsItsTypingAndEnterStaysInTheText) {
  GameTableView& t = tileOnAPlace();
  rig().tap(*t.bugButton);
  ASSERT_TRUE(t.bugPanel->shown());
  rig().app().injectText("tile");
  key(SDLK_RETURN);
  rig().app().injectText("r");
  key(SDLK_r);
  EXPECT_EQ(t.bugPanel->textArea().text(), "tile\nr");
  EXPECT_FALSE(t.selectingMeeple());
  // Escape closes the form even while its text has the keyboard.
  key(SDLK_ESCAPE);
  EXPECT_FALSE(t.bugPanel->shown());
  EXPECT_FALSE(Game::yesNoAlert()->showing());
}

TEST_F(TableKeysTest, EscapeOnTheRankingLeavesTheTable) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  CommandHandler::getInstance().handleCommand(
      cmd::GAME_OVER, {{"outcomesList", {{{"playerID", 9}, {"playerUsername", "Anna"}, {"score", 12}},
                                         {{"playerID", -1}, {"playerUsername", "Robot"}, {"score", 3}}}}});
  ASSERT_NE(t.gameOverPanel, nullptr);
  ASSERT_TRUE(t.gameOverPanel->visible);
  key(SDLK_RETURN);
  EXPECT_NE(rig().viewAs<GameTableView>(), nullptr);
  EXPECT_FALSE(Game::yesNoAlert()->showing());
  key(SDLK_ESCAPE);
  EXPECT_NE(rig().viewAs<IntroView>(), nullptr);
}

}  // namespace
}  // namespace tessaland::test
