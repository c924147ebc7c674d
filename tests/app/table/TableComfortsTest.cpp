// The table's comforts played as a person plays them, against a real local
// game server: fitting the board, the hand-over banner, the move's points,
// the robot's hint, and the game-over dialog's extras.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "app/display/Text.h"
#include "app/table/Background.h"
#include "app/table/FitBoard.h"
#include "app/table/GameOverComforts.h"
#include "app/table/GameOverPanel.h"
#include "app/table/HandoverBanner.h"
#include "app/table/HintButton.h"
#include "app/table/MovePreview.h"
#include "app/table/PlayerColors.h"
#include "app/table/TableComforts.h"
#include "app/widgets/Label.h"
#include "core/robot/ArtificialIntelligenceHard.h"
#include "tests/app/table/TableRig.h"
#include "tests/core/server/ServerHarness.h"

namespace tessaland::test {
namespace {

// Plays local games through taps and keys and compares what the table's extras show with the state
// of the game server behind it. Each test opens a table, waits until the turn is ready, acts, and
// advances the clock so that tweens can run before it looks. Where a long game is not needed, the
// test restores a prepared record: a road about to be closed for the preview, or an empty bag for
// the end of the game. The helpers here play a game out, move the camera away and find free ground
// to tap.
class TableComfortsTest : public TableTest {
 protected:
  TableComforts& comforts() { return *table().comforts(); }

  // Every own turn: the first tappable marker, no piece; until the game ends.
  void playToTheEnd() {
    GameTableView& t = table();
    while (!t.state().gameOver) {
      if (myTurnReady()) {
        playFirstMarkerNoPiece();
      } else {
        // While the robots play or something is still moving, only time helps, so the clock goes
        // on in steps of 100 ms.
        rig().advance(100);
      }
      // Ends the loop if a game gets stuck: 3,600,000 ms is one hour on the app's clock, not an
      // hour of waiting.
      ASSERT_LT(t.app().clock().nowMs(), 3'600'000) << "the game did not end";
    }
  }

  // Whether every board tile lies wholly on the screen.
  ::testing::AssertionResult everyTileOnScreen() {
    GameTableView& t = table();
    for (const auto& tile : t.tilesBoard) {
      const RectF b = tile->image->screenBounds();
      // Half a pixel is allowed on every side, because a board fitted exactly to the screen may
      // round to just beyond the edge.
      if (b.x < -0.5 || b.y < -0.5 || b.right() > t.W + 0.5 || b.bottom() > t.H + 0.5) {
        return ::testing::AssertionFailure() << "tile " << tile->tile->indexes.x << "," << tile->tile->indexes.y
                                             << " at " << b.x << "," << b.y << " " << b.width << "x" << b.height;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Looks far away from the board.
  void lookAway() {
    BoardCamera& camera = *table().camera();
    // Starts from the view the camera is heading for, so a move still under way does not change
    // where it ends.
    CameraView away = camera.target();
    away.x += 3000;
    away.y -= 2000;
    camera.moveTo(away);
    rig().advance(400);
  }

  // A point of the screen where a touch lands on the empty ground.
  std::optional<PointF> emptyGround() {
    GameTableView& t = table();
    // Tries points 25 pixels apart and stays 150 away from the edges of the screen.
    for (double y = 150; y < t.H - 150; y += 25) {
      for (double x = 150; x < t.W - 150; x += 25) {
        const auto hit = rig().app().stage().hitTest({x, y});
        // The topmost node at the point may be a child of the ground, so its parents are followed
        // upwards. A point covered by a tile or a button never reaches the ground and is passed
        // over.
        for (const Node* n = hit.get(); n; n = n->parent()) {
          if (n == t.ground.get()) return PointF{x, y};
        }
      }
    }
    return std::nullopt;
  }
};

TEST_F(TableComfortsTest, FitShowsEveryTileOfAFinishedGameByButtonKeyAndDoubleTap) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  playToTheEnd();
  // Leaves time for the last scores and for the ranking to appear, since its button is tapped
  // next.
  rig().advance(12000);
  // The board has to be large, or the checks that tiles lie off the screen before fitting would
  // prove nothing.
  ASSERT_GT(t.tilesBoard.size(), 60u);

  // The ranking put aside, the whole board in view.
  ASSERT_TRUE(rig().tap(GameOverComforts::BOARD_BUTTON));
  EXPECT_FALSE(t.gameOverPanel->visible);
  EXPECT_FALSE(everyTileOnScreen());
  ASSERT_TRUE(rig().tap(FitBoard::BUTTON));
  rig().advance(400);
  EXPECT_TRUE(everyTileOnScreen());
  // Fitting must not zoom out beyond the camera's own limit, even for a full board.
  EXPECT_GE(t.mapContainer->scaleX, BoardCamera::MIN_SCALE);

  lookAway();
  EXPECT_FALSE(everyTileOnScreen());
  rig().app().injectKey(SDLK_HOME);
  rig().advance(400);
  EXPECT_TRUE(everyTileOnScreen());

  lookAway();
  const auto ground = emptyGround();
  ASSERT_TRUE(ground.has_value());
  rig().tapAt(*ground);
  // After 400 ms the first tap no longer counts towards a double tap. The next two are 100 ms
  // apart and do.
  rig().advance(400);
  EXPECT_FALSE(everyTileOnScreen()) << "one tap is no double tap";
  rig().tapAt(*ground);
  rig().advance(100);
  rig().tapAt(*ground);
  rig().advance(400);
  EXPECT_TRUE(everyTileOnScreen());

  // A window made smaller keeps the button that brings the ranking back on it.
  rig().app().resizeWindow(800, 500);
  rig().advance(100);
  const Button* ranking = t.comforts()->gameOver().rankingButton();
  ASSERT_NE(ranking, nullptr);
  EXPECT_TRUE(ranking->visible);
  const RectF bounds = ranking->screenBounds();
  EXPECT_LE(bounds.right(), 800);
  EXPECT_LE(bounds.bottom(), 500);

  // And the ranking comes back.
  ASSERT_TRUE(rig().tap(GameOverComforts::RANKING_BUTTON));
  EXPECT_TRUE(t.gameOverPanel->visible);
}

TEST_F(TableComfortsTest, TheRankingShowsEachPlayersPointsByKindAddingUpToTheScore) {
  GameTableView& t = open(soloParams(3, {"medium", "easy"}));
  playToTheEnd();
  rig().advance(15000);
  const Node* kinds = t.gameOverPanel->findByName(GameOverComforts::KINDS_NAME);
  ASSERT_NE(kinds, nullptr);
  std::vector<int> cells;
  for (const auto& child : kinds->children()) {
    if (child->name == GameOverComforts::KIND_CELL) cells.push_back(std::stoi(*child->dumpText()));
  }
  // The cells stand in one flat list, four kinds to a player, row after row in the order of
  // gameOverData.
  ASSERT_EQ(cells.size(), 4 * t.state().gameOverData.size());
  for (std::size_t row = 0; row < t.state().gameOverData.size(); ++row) {
    const int score = t.state().gameOverData[row].at("score").get<int>();
    // Row 1, for example, adds up cells 4 to 7 and must give the second player's score.
    EXPECT_EQ(std::accumulate(cells.begin() + 4 * row, cells.begin() + 4 * row + 4, 0), score) << row;
  }
}

// Robot -1's farmer on a road that person 9's farmer shares; the tile in
// hand closes it.
nlohmann::json sharedRoadRecord() {
  using namespace harness;
  GameState s = freshSoloRecord(2, 3);
  // Gathers the tiles of the board and the bag, so that the new position is made from the real set
  // and each id is used once.
  std::vector<std::pair<int, int>> pool;  // picture, id of every tile
  for (const auto& t : s.tilesBoard) pool.emplace_back(t.pic, t.id);
  for (const auto& t : s.tilesBag) pool.emplace_back(t.pic, t.id);
  // Takes the first tile with that picture out of the pool, so it cannot be on the board and in
  // the bag as well. The result of the search is not checked, so the picture must still be in the
  // pool.
  const auto take = [&pool](int pic) {
    const auto it = std::find_if(pool.begin(), pool.end(), [pic](const auto& p) { return p.first == pic; });
    const int id = it->second;
    pool.erase(it);
    return id;
  };
  // A cloister whose road leaves at its bottom, a curve from there to the
  // left, and in hand a tile whose road ends at the curve.
  s.tilesBoard = {tileRecord(10, take(10), Cell{0, 0}, 0, 3, -1, 9), tileRecord(9, take(9), Cell{0, 1}, 1, 1, -1, -1)};
  s.currentTile = tileRecord(3, take(3));
  s.tilesBag.clear();
  // Whatever was not taken goes back into the bag, which keeps the total number of tiles
  // unchanged.
  for (const auto& [pic, id] : pool) s.tilesBag.push_back(tileRecord(pic, id));
  s.currentPlayerID = 9;
  for (auto& p : s.players) p.customData.numFarmers = 3;
  return s;
}

TEST_F(TableComfortsTest, APreviewOfATieShowsBothColoursAndThePointsTheTurnThenGives) {
  GameTableView& t = open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, sharedRoadRecord().dump()}});
  ASSERT_TRUE(untilMyTurn());
  EXPECT_TRUE(comforts().preview().badges().empty());
  // On the place that closes the road: the road's end to the curve.
  t.putTileOnPlace(MarkerPoint{-1, 1, 3}, false);
  rig().advance(50);
  const std::vector<MovePreview::Badge> badges = comforts().preview().badges();
  ASSERT_EQ(badges.size(), 1u);
  // The tie gives one badge with two awards, not one badge for each player.
  ASSERT_EQ(badges[0].awards.size(), 2u);
  std::vector<Color> colours;
  std::vector<std::string> texts;
  const Node& layer = comforts().preview().layer();
  ASSERT_EQ(layer.numChildren(), 1u);
  EXPECT_EQ(layer.childAt(0).name, MovePreview::BADGE);
  for (const auto& child : layer.childAt(0).children()) {
    // The text nodes are read in child order, which is the order of the awards, so texts[i] and
    // colours[i] belong to awards[i].
    if (const auto* text = dynamic_cast<const Text*>(child.get())) {
      colours.push_back(text->style().color);
      texts.push_back(text->text());
    }
  }
  EXPECT_EQ(colours, (std::vector<Color>{PlayerColors::onPaper("blue"), PlayerColors::onPaper("red")}));

  // Still there while the piece is chosen; the turn then gives exactly that.
  pressOk();
  // The first press only settles where the tile lies and moves on to the piece. The second sends
  // the turn, and then the preview goes.
  EXPECT_EQ(comforts().preview().badges().size(), 1u);
  pressOk();
  rig().advance(50);
  EXPECT_TRUE(comforts().preview().badges().empty());
  // What the server really scored for this turn, against which the preview is compared entry by
  // entry.
  const auto& given = server().animationData;
  ASSERT_EQ(given.size(), 2u);
  ASSERT_EQ(texts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(given[i].playerID, badges[0].awards[i].playerID);
    EXPECT_GT(given[i].score, 0);
    EXPECT_EQ(texts[i], "+" + std::to_string(given[i].score));
    // Both players began with no points, so their whole score equals this one award.
    EXPECT_EQ(server().playerById(given[i].playerID)->customData.score, given[i].score);
  }
}

TEST_F(TableComfortsTest, TheSettingTurnsThePreviewOffAndIsKept) {
  GameTableView& t = open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, sharedRoadRecord().dump()}});
  ASSERT_TRUE(untilMyTurn());
  t.putTileOnPlace(MarkerPoint{-1, 1, 3}, false);
  rig().advance(50);
  ASSERT_EQ(comforts().preview().badges().size(), 1u);
  // The setting is changed while a badge is showing, which has to vanish at once and not only with
  // the next move.
  rig().tap(*t.settingsButton);
  ASSERT_TRUE(rig().tap(TableComforts::PREVIEW_TOGGLE));
  rig().advance(50);
  EXPECT_TRUE(comforts().preview().badges().empty());
  EXPECT_EQ(comforts().preview().layer().numChildren(), 0u);
  // The default passed is true, so reading false proves that the choice was written to the store.
  EXPECT_FALSE(rig().store().getBool(MovePreview::SETTING_KEY, true));
}

TEST_F(TableComfortsTest, TheHintIsTheMediumRobotsAnswerAndPlacesNothing) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    SinglePlayerController& s = server();
    // The robot's own view of the position, asked directly.
    ScoreTable scores;
    for (const auto& p : s.players) {
      scores.push_back({p.id, PlrData(p.customData.score, p.customData.color, p.customData.numFarmers,
                                      p.customData.numTractors)});
    }
    // A copy, so that setting a level for the person does not touch the record in the score table
    // handed to the robot.
    PlrData own = findRecord(scores, 9)->clone();
    own.robotLevel = "medium";
    // The seed depends only on the number of tiles laid. With the same seed, the robot asked here
    // and the one behind the button make the same random choices, so their answers can be
    // compared.
    SeededRandom random(HintButton::seedFor(s.tilesBoard.size()));
    ArtificialIntelligenceHard robot(s.tilesBoard.tiles(), s.tilesBag, 9, scores, s.places, own, random);
    const auto expected = robot.getPlay(*s.currentTile);
    ASSERT_TRUE(expected.has_value());
    const std::size_t laid = s.tilesBoard.size();

    // Lying somewhere first: the hint takes it back into the hand.
    if (turn % 2 == 1) tapFirstMarker();
    // On turns 1 and 3 the tile already lies on the board at this point, and on turns 0 and 2 it
    // is still in the hand. The hint has to lead to the same state from both.
    ASSERT_TRUE(rig().tap(HintButton::BUTTON));
    MarkerImage* marker = comforts().hint().pulsing();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->location.x, expected->x);
    EXPECT_EQ(marker->location.y, expected->y);
    // The tile in hand has been turned already, so the marker must not add a turn of its own. The
    // rotation is checked on the tile instead.
    EXPECT_EQ(marker->location.rotation, 0) << "the tile already faces the robot's way";
    EXPECT_EQ(t.currentTile()->tile->rotation, expected->rotation);
    EXPECT_FALSE(t.currentTile()->tile->positioned());
    EXPECT_FALSE(t.okBtn->visible);
    // The hint sends nothing to the server: its board has as many tiles as before.
    EXPECT_EQ(s.tilesBoard.size(), laid);
    rig().advance(150);
    EXPECT_GT(marker->scaleX, 1) << "it pulses";

    // Laid where the hint said, it lies as the robot would have laid it.
    rig().tap(*marker);
    pressOk();
    pressOk();
    const Tile* placed = s.tilesBoard.at(expected->x, expected->y);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->rotation, expected->rotation);
  }
}

TEST_F(TableComfortsTest, TheBannerNamesEachNextPersonInPassToPlayerAndNeverShowsInSolo) {
  struct Case {
    nlohmann::json params;
    bool banner;
  };
  // The same three names and turns are used in both modes, so only the mode decides whether a
  // banner appears.
  for (const Case& c : {Case{passParams(3), true}, Case{soloParams(3, {"easy", "easy"}), false}}) {
    SCOPED_TRACE(c.banner);
    nlohmann::json params = c.params;
    params[ScreenParams::NAMES] = {"Anna", "Ben", "Cleo"};
    GameTableView& t = open(params);
    std::vector<int> named;
    for (int turn = 0; turn < 3; ++turn) {
      // Waits only for the turn and its tile, so that it stops while the banner is still up.
      ASSERT_TRUE(until([&] { return t.isMyTurn() && t.currentTile() && !t.currentTile()->tile->positioned(); }, 60000));
      HandoverBanner* banner = comforts().banner();
      if (!c.banner) {
        EXPECT_EQ(banner, nullptr);
        EXPECT_EQ(rig().visible(HandoverBanner::NAME), nullptr);
        ASSERT_TRUE(untilMyTurn());
        playFirstMarkerNoPiece();
        continue;
      }
      ASSERT_NE(banner, nullptr);
      EXPECT_NE(rig().visible(HandoverBanner::NAME), nullptr);
      EXPECT_EQ(banner->label().text(), t.state().player(t.state().currentPlayerID).username + "'s turn");
      EXPECT_FALSE(t.nextTileContainer->visible) << "the tile waits for the banner";
      named.push_back(t.state().currentPlayerID);
      // Covers both ways to end the banner: the second turn taps it away early, and the others let
      // its time run out.
      if (turn == 1) {
        rig().tapAt({100, 400});
        rig().settle();
      } else {
        rig().advance(HandoverBanner::SHOW_MS + 100);
      }
      EXPECT_EQ(rig().visible(HandoverBanner::NAME), nullptr);
      EXPECT_TRUE(t.nextTileContainer->visible);
      ASSERT_TRUE(untilMyTurn());
      playFirstMarkerNoPiece();
    }
    if (c.banner) {
      ASSERT_EQ(named.size(), 3u);
      // Only neighbouring turns are compared, which is enough to show that the banner moves on to
      // another person each time.
      EXPECT_NE(named[0], named[1]);
      EXPECT_NE(named[1], named[2]);
    }
  }
}

TEST_F(TableComfortsTest, PlayAgainOpensANewTableWithTheSameSeats) {
  nlohmann::json params = soloParams(3, {"easy", "hard"});
  params[ScreenParams::NAMES] = {"Anna", "Ben", "Cleo"};
  open(params);
  ASSERT_TRUE(untilMyTurn());
  // The same game with its bag used up: the tile in hand is the last.
  GameState last = *server().saveState();
  // With an empty bag, the single own turn below ends the game.
  last.tilesBag.clear();
  const GameTableView& old = open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, nlohmann::json(last).dump()}});
  ASSERT_TRUE(untilMyTurn());
  playFirstMarkerNoPiece();
  // Waits until the ranking has faded in completely, because a button on it is tapped next.
  ASSERT_TRUE(until([&] { return old.state().gameOver && old.gameOverPanel && old.gameOverPanel->alpha == 1; }, 10000));
  // The old table may be destroyed when the new one opens, so only its address is kept, for
  // comparison and not for use.
  const void* oldAddress = &old;
  ASSERT_TRUE(rig().tap(GameOverComforts::PLAY_AGAIN_BUTTON));
  rig().settle();
  rig().settle();

  GameTableView& fresh = table();
  ASSERT_NE(static_cast<const void*>(&fresh), oldAddress);
  EXPECT_FALSE(fresh.state().gameOver);
  EXPECT_EQ(fresh.state().mode, TableState::SINGLEPLAYER);
  const SinglePlayerController& s = server();
  ASSERT_EQ(s.players.size(), 3u);
  const std::vector<std::string> names{"Anna", "Ben", "Cleo"};
  const std::vector<std::string> colours{"blue", "red", "green"};
  // The first seat is the person and has no robot level. The other two must keep theirs in the
  // order they were given.
  const std::vector<std::optional<std::string>> levels{std::nullopt, "easy", "hard"};
  for (std::size_t seat = 0; seat < 3; ++seat) {
    EXPECT_EQ(s.players[seat].id, last.players[seat].id);
    EXPECT_EQ(s.players[seat].nickname, names[seat]);
    EXPECT_EQ(s.players[seat].customData.color, colours[seat]);
    EXPECT_EQ(s.players[seat].customData.robotLevel, levels[seat]);
    EXPECT_EQ(s.players[seat].customData.score, 0);
  }
  EXPECT_EQ(s.tilesBoard.size(), 1u);
  // One tile lies on the board and one is in hand, so 80 in the bag make up the full set of 82.
  // The emptied bag of the old game was not carried over.
  EXPECT_EQ(s.tilesBag.size(), 80u);
}

}  // namespace
}  // namespace tessaland::test
