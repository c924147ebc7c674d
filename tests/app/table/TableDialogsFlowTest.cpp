// The table's dialogs as the player opens them during a real game.

#include <gtest/gtest.h>

#include "app/net/HttpClient.h"
#include "app/shell/Config.h"
#include "app/shell/MusicChannel.h"
#include "app/shell/SoundUtils.h"
#include "app/table/AvatarsContainer.h"
#include "app/table/BagTileItemRenderer.h"
#include "app/table/BagTiles.h"
#include "app/table/BugPanel.h"
#include "app/table/GameOverPanel.h"
#include "app/table/SettingsPanel.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"
#include "tests/app/net/NetTestSupport.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

// Fixture for whole games: a test opens a real table with open(), touches it through the rig, and
// reads the outcome from the panels, the stored data or the recorded audio calls.
class TableDialogsFlowTest : public TableTest {
 protected:
  // Walks the audio log from the newest call back and takes the first one that carries a music
  // volume, skipping effects. With no such call it gives -1, so music turned down to 0 is not
  // mistaken for music that never started.
  double lastMusicVolume() {
    for (auto it = rig().audio->calls.rbegin(); it != rig().audio->calls.rend(); ++it) {
      if (it->what == "volume" || it->what == "music") return it->volume;
    }
    return -1;
  }
};

TEST_F(TableDialogsFlowTest, TheBagAfterTheFirstTurnHoldsEightyTiles) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  rig().tap(*t.bagButton);
  ASSERT_TRUE(t.bagTiles->shown());
  EXPECT_FALSE(t.avatarsContainer->visible);
  int now = 0;
  // The cells' counts and the number on the bag button are two separate displays of the same
  // stock, so both have to come to 80.
  for (std::size_t i = 0; i < t.bagTiles->numCells(); ++i) now += t.bagTiles->cellAt(i).now();
  EXPECT_EQ(now, 80);
  EXPECT_EQ(t.bagButton->label(), "80");
  // The back key closes it and brings the panels back.
  rig().back();
  rig().settle();
  EXPECT_FALSE(t.bagTiles->shown());
  EXPECT_TRUE(t.avatarsContainer->visible);
}

TEST_F(TableDialogsFlowTest, TheMusicToggleSwitchesTheTableMusicBetweenItsVolumeAndSilence) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  EXPECT_DOUBLE_EQ(lastMusicVolume(), SoundUtils::MUSIC_BG_VOLUME);
  // Read after the table has opened, so anything the opening itself wrote belongs to the baseline.
  const nlohmann::json storedBefore = storeOnDisk(dir.path);
  rig().tap(*t.settingsButton);
  ASSERT_TRUE(t.settingsPanel->shown());
  rig().tap(t.settingsPanel->musicToggle());
  EXPECT_DOUBLE_EQ(lastMusicVolume(), 0);
  rig().tap(t.settingsPanel->musicToggle());
  EXPECT_DOUBLE_EQ(lastMusicVolume(), 0.3);
  rig().tap(t.settingsPanel->effectsToggle());
  EXPECT_TRUE(SoundUtils::instance().effectsMuted);
  rig().tap(*t.settingsPanel->closeButton());
  EXPECT_FALSE(t.settingsPanel->shown());
  // Lasts for the run only.
  EXPECT_EQ(storeOnDisk(dir.path), storedBefore);
  // The SoundUtils instance is shared by the whole process, so a mute left on would silence
  // effects in later tests.
  SoundUtils::instance().effectsMuted = false;
}

TEST_F(TableDialogsFlowTest, TheBackKeyClosesTheBugFormBeforeItAsksToLeave) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  rig().tap(*t.bugButton);
  ASSERT_TRUE(t.bugPanel->shown());
  // One press may do one thing only: the first closes the form and raises no question, the second
  // asks about leaving.
  rig().back();
  rig().settle();
  EXPECT_FALSE(t.bugPanel->shown());
  EXPECT_FALSE(Game::yesNoAlert()->showing());
  rig().back();
  rig().settle();
  EXPECT_TRUE(Game::yesNoAlert()->showing());
  rig().tap(Game::yesNoAlert()->noButton());
  rig().settle();
  // Answering no has to leave the table as the current view.
  EXPECT_NE(rig().viewAs<GameTableView>(), nullptr);
}

TEST_F(TableDialogsFlowTest, AThreePlayerGameEndsWithThreeRankingLinesInFallingSizes) {
  GameTableView& t = open(soloParams(3, {"easy", "easy"}));
  while (!t.state().gameOver) {
    // The game can also end on another player's turn, so the wait stops at either event, and the
    // state is read again before a move is played.
    ASSERT_TRUE(until([&] { return t.state().gameOver || myTurnReady(); }, 60000));
    if (!t.state().gameOver) playFirstMarkerNoPiece();
    // A fatal assertion inside a helper only returns from that helper. Without this check the loop
    // would carry on with a broken game.
    ASSERT_FALSE(HasFailure());
  }
  ASSERT_NE(t.gameOverPanel, nullptr);
  const auto& lines = t.gameOverPanel->lines();
  ASSERT_EQ(lines.size(), 3u);
  const double sizes[] = {62, 54, 46};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(lines[i]->style().size, sizes[i]);
    std::string rank(1, '#');
    rank += std::to_string(i + 1);
    rank += " - ";
    // rfind with position 0 can match only at the start, so this is a prefix test, "#1 - " for the
    // first line. Names and scores are left open.
    EXPECT_EQ(lines[i]->text().rfind(rank, 0), 0u) << lines[i]->text();
  }
  // The dialog fades in over the table.
  EXPECT_LT(t.gameOverPanel->alpha, 1);
  rig().advance(1100);
  EXPECT_DOUBLE_EQ(t.gameOverPanel->alpha, 1);
  // Who wins is not fixed here, so either end sound will do.
  bool endSound = false;
  for (const auto& call : rig().audio->calls) {
    endSound = endSound || call.name == SoundUtils::WINNER || call.name == SoundUtils::LOSER;
  }
  EXPECT_TRUE(endSound);
}

TEST_F(TableDialogsFlowTest, TheBugFormSendsItsTextWithAScreenshotToTheWebService) {
  TestHttpServer server;
  Config config;
  config.webServiceUrl = server.url();
  // The server's address has to be in place before the client and the table are created.
  Config::install(config);
  GameTableView& t = open(soloParams(2, {"easy"}));
  HttpClient web(rig().app());
  rig().app().provide(&web);
  rig().tap(*t.bugButton);
  rig().app().injectText("The tile would not turn");
  rig().tap(t.bugPanel->sendButton());
  EXPECT_FALSE(t.bugPanel->shown());
  const bool arrived = pollUntil([&] { rig().advance(20); }, [&] { return !server.requests().empty(); });
  // The app holds a plain pointer to the local client, so it is withdrawn before the assertion
  // below can end the test and destroy the client.
  rig().app().provide<HttpClient>(nullptr);
  ASSERT_TRUE(arrived);
  const RecordedRequest request = server.requests().front();
  EXPECT_EQ(request.path, "/Help/gameerr");
  const auto fields = formMap(request.body);
  EXPECT_EQ(fields.at("subject"), "The tile would not turn");
  EXPECT_EQ(fields.at("msg").rfind("[TESSALAND BUG]", 0), 0u);
  EXPECT_FALSE(fields.at("image").empty());
  // Nobody logged in: no name goes with it.
  EXPECT_EQ(fields.count("username"), 0u);
}

}  // namespace
}  // namespace tessaland::test
