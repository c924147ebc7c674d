// The table driven as a player drives it, against a real local game server.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/display/Rect.h"
#include "app/table/AvatarsContainer.h"
#include "app/table/FollowersList.h"
#include "app/table/GameOverPanel.h"
#include "app/table/PlayerView.h"
#include "core/protocol/CommandNames.h"
#include "core/rules/Placement.h"
#include "core/util/UtilsAPI.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

// Adds nothing to TableTest and exists to give these tests their own suite name. The table, the
// server and the turn helpers all come from the base.
class GameTableViewTest : public TableTest {};

// Looks at the direct children of the board and needs the exact name, so hidden nodes and nodes
// nested deeper are not counted.
int countOnBoard(GameTableView& t, const std::string& name) {
  int n = 0;
  for (const auto& child : t.mapContainer->children()) {
    if (child->name == name && child->visible) ++n;
  }
  return n;
}

TEST_F(GameTableViewTest, ASoloGameOpensWithItsStartTilePanelsAndPieces) {
  GameTableView& t = open(soloParams(3, {"easy", "medium"}));
  EXPECT_EQ(t.state().mode, GameTableView::SINGLEPLAYER);
  ASSERT_EQ(t.tilesBoard.size(), 1u);
  // The start tile always lies in the cell 0,0; the resume test below relies on the same cell.
  EXPECT_EQ(t.tilesBoard[0]->tile->indexes, (Cell{0, 0}));
  ASSERT_EQ(t.state().places.size(), 3u);
  for (int id : t.state().places) {
    PlayerView* panel = t.getPlayerViewByID(id);
    ASSERT_NE(panel, nullptr) << id;
    EXPECT_EQ(panel->pointsText(), "0");
    EXPECT_EQ(panel->farmersText(), "4");
    EXPECT_EQ(panel->tractorsText(), "3");
  }
  ASSERT_NE(t.followersList, nullptr);
  EXPECT_EQ(t.followersList->shownFarmers(), 4);
  EXPECT_EQ(t.followersList->shownTractors(), 3);
  EXPECT_EQ(t.bagButton->label(), "80");
  EXPECT_EQ(ModelLocator::getInstance().player.playerID, SinglePlayerServer::PLAYER_ID);
  // The normal zoom shows five tiles in the screen's height.
  rig().advance(400);
  // That is 0.3125: a tile of 512 units becomes 160 pixels, and five of them fill a height of 800.
  EXPECT_DOUBLE_EQ(t.mapContainer->scaleX, 800.0 / 5 / 512);
}

TEST_F(GameTableViewTest, AMarkerTapPlacesTheTileAndTwoOksSendTheRequest) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  const std::size_t serverTiles = server().tilesBoard.size();
  EXPECT_EQ(t.currentTile()->image->name, "currentTile");
  // Every marker is a place where some turn of the tile fits, listed once.
  const auto places = getPlaceOptions(t.board(), *t.currentTile()->tile);
  // Equal sizes rule out a cell being marked twice when several turns of the tile fit there.
  ASSERT_EQ(t.placeMarkers().size(), places.size());

  const MarkerPoint first = tapFirstMarker();
  EXPECT_EQ(t.currentTile()->tile->indexes, (Cell{first.x, first.y}));
  EXPECT_TRUE(t.okBtn->visible);
  EXPECT_FALSE(t.cancelBtn->visible);
  // The check uses a new tile made from the same picture and gets the rotation as an argument, so
  // the turn already applied to the table's own tile is not counted twice.
  EXPECT_TRUE(canPlace(t.board(), *Tile::fromPic(t.currentTile()->tile->picID, 1), first.x, first.y,
                       t.currentTile()->tile->rotation));

  pressOk();
  EXPECT_TRUE(t.selectingMeeple());
  EXPECT_TRUE(t.cancelBtn->visible);
  // The first OK puts the tile on the table's own list; the server gets it with the second.
  EXPECT_EQ(t.tilesBoard.back(), t.currentTile());
  EXPECT_TRUE(t.placeMarkers().empty());

  pressOk();
  EXPECT_FALSE(t.selectingMeeple());
  EXPECT_FALSE(t.okBtn->visible);
  EXPECT_EQ(server().tilesBoard.size(), serverTiles + 1);
  const Tile* laid = server().tilesBoard.at(first.x, first.y);
  ASSERT_NE(laid, nullptr);
  EXPECT_EQ(laid->rotation, t.currentTile()->tile->rotation);
  // No piece was tapped between the two OKs, so the request carried none and the count of farmers
  // stays at four.
  EXPECT_EQ(laid->meeple, nullptr);
  EXPECT_EQ(t.currentTile()->lastFrameColor, "blue");
  EXPECT_EQ(t.followersList->shownFarmers(), 4);
}

TEST_F(GameTableViewTest, DraggingDropsOnTheMarkerOfLargestOverlapOrOnNoPlace) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  MarkerImage& target = *t.placeMarkers().back();
  // Copied by value before the drag, so the check afterwards does not depend on the marker still
  // being there.
  const MarkerPoint place = target.location;
  const PointF from = t.currentTile()->image->screenBounds().centre();
  // Slightly off the marker's centre: the marker still overlaps most.
  const PointF to{target.screenBounds().centre().x + 12, target.screenBounds().centre().y - 9};
  rig().drag(from, to, 20);
  EXPECT_EQ(t.currentTile()->tile->indexes, (Cell{place.x, place.y}));
  EXPECT_TRUE(t.okBtn->visible);
  // The dropped image belongs to the board container and therefore scrolls and zooms with it.
  EXPECT_EQ(t.currentTile()->image->parent(), t.mapContainer.get());

  // Far from every marker: on no place, OK hidden, the tile stays where it fell.
  rig().drag(t.currentTile()->image->screenBounds().centre(), {120, 700}, 20);
  EXPECT_FALSE(t.currentTile()->tile->positioned());
  EXPECT_FALSE(t.okBtn->visible);
  rig().advance(100);
  // The time that passes before this check would reveal a tile gliding back to where it came from.
  EXPECT_NEAR(t.currentTile()->image->screenBounds().centre().x, 120, 2);
}

TEST_F(GameTableViewTest, HoldingTheTileBeyondAnEdgeScrollsTheBoardUnderIt) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  const PointF from = t.currentTile()->image->screenBounds().centre();
  // The touch is injected by hand because the finger has to stay down while time passes; a
  // complete drag would end with a release.
  rig().app().injectTouch(TouchPhase::Began, 0, from);
  for (int i = 1; i <= 20; ++i) {
    rig().advance(16);
    // The finger moves in a straight line to x = 20 in twenty steps; step 10 is halfway, step 20
    // is exactly 20. Its height stays at 400, so only the side edge is in play.
    rig().app().injectTouch(TouchPhase::Moved, 0, {from.x + (20 - from.x) * i / 20.0, 400});
  }
  ASSERT_TRUE(t.moving());
  // Measured after the finger has arrived, so scrolling that began on the way is left out.
  const double before = t.mapContainer->x;
  rig().advance(500);
  // Five pixels a frame to the right, and the tile stays under the finger.
  EXPECT_NEAR(t.mapContainer->x - before, 5 * 30, 10);
  // The board has moved about 150 pixels, so the tile's position on the board must have been
  // shifted back by as much to stay at the finger.
  EXPECT_NEAR(t.currentTile()->image->screenBounds().centre().x, 20, 2);
  rig().app().injectTouch(TouchPhase::Ended, 0, {20, 400});
  EXPECT_FALSE(t.moving());
  const double stopped = t.mapContainer->x;
  // Once the finger is up, no frame may move the board any further.
  rig().advance(200);
  EXPECT_DOUBLE_EQ(t.mapContainer->x, stopped);
}

TEST_F(GameTableViewTest, ATapTurnsThroughTheFittingTurnsOnly) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  // Find an own turn whose tile can be turned at its first marker.
  for (int attempt = 0; attempt < 20; ++attempt) {
    ASSERT_TRUE(untilMyTurn());
    tapFirstMarker();
    // The options are quarter turns counted from the tile's present rotation. With a single option
    // there is nothing to turn to, and the turning sign stays hidden.
    const std::vector<int> options = t.turningOptions();
    if (options.size() > 1) {
      EXPECT_TRUE(t.currentTile()->rotateImage->visible);
      const int before = t.currentTile()->tile->rotation;
      const Cell at = t.currentTile()->tile->indexes;
      rig().tap(*t.currentTile()->img);
      // The tap goes to the second option and wraps at four: from rotation 3, an option of 2 gives
      // (3 + 2) % 4 = 1.
      EXPECT_EQ(t.currentTile()->tile->rotation, (before + options[1]) % 4);
      EXPECT_EQ(t.currentTile()->tile->indexes, at);
      EXPECT_TRUE(checkCompatibility(t.board(), *t.currentTile()->tile, at.x, at.y));
      return;
    }
    EXPECT_FALSE(t.currentTile()->rotateImage->visible);
    // Two OKs finish the turn without a piece, so the next attempt gets a new tile.
    pressOk();
    pressOk();
  }
  FAIL() << "no turnable tile in 20 turns";
}

TEST_F(GameTableViewTest, ChoosingRemovingCancellingAndConfirmingAPiece) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  tapFirstMarker();
  pressOk();
  ASSERT_TRUE(t.selectingMeeple());
  ASSERT_FALSE(t.meepleMarkers().empty());
  MeepleMarkerImage* marker = t.meepleMarkers().front();
  // A marker stands either for a region, which takes a follower, or for a quadrant, which takes a
  // farmer; the one that does not apply is negative. Both are copied because the markers are
  // offered anew after the cancel, and the same spot has to be found again.
  const int region = marker->region;
  const int quadrant = marker->quadrant;
  rig().tap(*marker);
  ASSERT_NE(t.currentTile()->tile->meeple, nullptr);
  ASSERT_NE(t.currentTile()->meepleInst, nullptr);
  EXPECT_EQ(t.currentTile()->meepleInst->texture()->name(),
            region >= 0 ? "blue_follower" : "blue_farmer");

  // A touch on the chosen piece takes it off again.
  rig().tap(*t.currentTile()->meepleInst);
  EXPECT_EQ(t.currentTile()->tile->meeple, nullptr);

  // Cancel takes the tile off the board list and offers the places again.
  rig().tap(*t.meepleMarkers().front());
  // A piece is chosen again first, so that the cancel has to clear both the piece and the fixed
  // tile.
  ASSERT_NE(t.currentTile()->tile->meeple, nullptr);
  rig().tap(*t.cancelBtn);
  rig().advance(400);
  EXPECT_FALSE(t.selectingMeeple());
  EXPECT_EQ(t.currentTile()->tile->meeple, nullptr);
  EXPECT_NE(t.tilesBoard.back(), t.currentTile());
  EXPECT_FALSE(t.placeMarkers().empty());
  // The tile still lies on its place after the cancel, so OK can fix it again at once without
  // another marker tap.
  EXPECT_TRUE(t.okBtn->visible);
  EXPECT_FALSE(t.cancelBtn->visible);

  pressOk();
  for (MeepleMarkerImage* m : t.meepleMarkers()) {
    if (m->region == region && m->quadrant == quadrant) rig().tap(*m);
  }
  ASSERT_NE(t.currentTile()->tile->meeple, nullptr);
  // Kept because currentTile may be another tile by the time the piece's growth is checked, two
  // seconds after the turn was sent.
  const auto mine = t.currentTile();
  const Cell at = mine->tile->indexes;
  pressOk();
  const Tile* laid = server().tilesBoard.at(at.x, at.y);
  ASSERT_NE(laid, nullptr);
  ASSERT_NE(laid->meeple, nullptr);
  EXPECT_EQ(laid->meeple->regionOnTile, region);
  EXPECT_EQ(laid->meeple->quadrantOnTile, quadrant);
  // Counted off at once, and by the server's counts.
  EXPECT_EQ(t.followersList->shownFarmers(), region >= 0 ? 3 : 4);
  // Followers are counted as farmers and the pieces on quadrants as tractors, so exactly one of
  // the two counts goes down.
  EXPECT_EQ(t.followersList->shownTractors(), quadrant >= 0 ? 2 : 3);
  PlayerView* own = t.getPlayerViewByID(SinglePlayerServer::PLAYER_ID);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->farmersText(), region >= 0 ? "3" : "4");
  // The piece grows once it stands.
  rig().advance(2000);
  ASSERT_NE(mine->meepleInst, nullptr);
  EXPECT_NEAR(mine->meepleInst->scaleX, 1.7, 1e-6);
}

TEST_F(GameTableViewTest, ARefusedRequestSaysWhyAndLetsThePlayerFixTheTileAgain) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  // A turn whose tile does not fit every way round at its first marker.
  int wrongTurn = 0;
  for (int attempt = 0; attempt < 20 && wrongTurn == 0; ++attempt) {
    ASSERT_TRUE(untilMyTurn());
    tapFirstMarker();
    const Cell at = t.currentTile()->tile->indexes;
    for (int r = 1; r < 4 && wrongTurn == 0; ++r) {
      // Tested against the server's board, since the server is the one that must refuse. The codes
      // are turned r steps on from the present rotation, the same step that is later applied to
      // the tile itself.
      if (!checkCompatibility(server().tilesBoard, turnedCodes(t.currentTile()->tile->features, r), at.x, at.y)) {
        wrongTurn = r;
      }
    }
    if (wrongTurn == 0) {
      // Every turn of this tile fits here, so it is played normally and the search goes on with
      // the next one.
      pressOk();
      pressOk();
    }
  }
  ASSERT_NE(wrongTurn, 0);
  pressOk();
  // Counted after the first OK, so the number includes the fixed tile; a refusal must bring it
  // down by one.
  const std::size_t onBoard = t.tilesBoard.size();
  const std::size_t serverTiles = server().tilesBoard.size();
  // The request then names a turn in which the tile does not fit.
  t.currentTile()->tile->rotate(wrongTurn, false);
  pressOk();
  // A refused request leaves the server's board untouched.
  EXPECT_EQ(server().tilesBoard.size(), serverTiles);
  ASSERT_TRUE(Game::alert()->showing());
  EXPECT_EQ(Game::alert()->title().text(), "Error");
  EXPECT_EQ(Game::alert()->text().text(), "Place failed errcode:41");
  EXPECT_TRUE(t.okBtn->visible);
  EXPECT_EQ(t.tilesBoard.size(), onBoard - 1);
  EXPECT_FALSE(t.placeMarkers().empty());
  // The alert is closed and given time to go before the board is tapped again.
  rig().tap(Game::alert()->okButton());
  rig().advance(500);
  // Placed again, OK fixes it once, and the second OK is accepted.
  tapFirstMarker();
  pressOk();
  // The same number as after the first fixing: the tile is listed once, not a second time on top
  // of the refused one.
  EXPECT_EQ(t.tilesBoard.size(), onBoard);
  pressOk();
  EXPECT_EQ(server().tilesBoard.size(), serverTiles + 1);
  EXPECT_FALSE(t.okBtn->visible);
}

TEST_F(GameTableViewTest, ARobotsPlacementFadesInWithItsFrame) {
  GameTableView& t = open(soloParams(2, {"medium"}));
  ASSERT_TRUE(untilMyTurn());
  playFirstMarkerNoPiece();
  // Taken after the own tile is down, so the next growth of the list comes from the robot.
  const std::size_t before = t.tilesBoard.size();
  ASSERT_TRUE(until([&] { return t.tilesBoard.size() > before; }, 20000));
  const auto& robotTile = t.tilesBoard.back();
  const int robot = t.state().currentPlayerID;
  // Robots have negative ids.
  EXPECT_LT(robot, 0);
  EXPECT_EQ(robotTile->lastFrameColor, "red");
  EXPECT_TRUE(robotTile->hasFrame());
  const Tile* onServer = server().tilesBoard.at(robotTile->tile->indexes);
  ASSERT_NE(onServer, nullptr);
  EXPECT_EQ(onServer->rotation, robotTile->tile->rotation);
  // Either both sides have a piece on the tile or neither has; which of the two depends on the
  // robot's choice.
  EXPECT_EQ(onServer->meeple != nullptr, robotTile->meepleInst != nullptr);
  // Has to be checked before time is advanced, while the fade is still running.
  EXPECT_LT(robotTile->image->alpha, 1);
  rig().advance(1300);
  EXPECT_DOUBLE_EQ(robotTile->image->alpha, 1);
}

TEST_F(GameTableViewTest, AWholeSoloGameIsPlayedToTheEnd) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  int ownTurns = 0;
  while (!t.state().gameOver) {
    // Waits for either outcome, since the game may end during a robot's turn. The limit turns a
    // stalled game into a failure instead of an endless loop.
    ASSERT_TRUE(until([&] { return t.state().gameOver || myTurnReady(); }, 60000)) << "stalled after " << ownTurns;
    if (t.state().gameOver) break;
    playFirstMarkerNoPiece();
    // A failed fatal assertion in a helper returns from that helper alone, so the loop has to stop
    // itself at the first bad turn.
    ASSERT_FALSE(HasFailure()) << "turn " << ownTurns;
    ++ownTurns;
  }
  // A lower bound and not an exact count; it catches a game that ends far too early.
  EXPECT_GT(ownTurns, 30);
  EXPECT_EQ(t.tilesBoard.size(), server().tilesBoard.size());
  for (const auto& tile : t.tilesBoard) {
    // Looked up by cell, as the two lists need not have the same order. Equal sizes were checked
    // before, so a tile known to the server alone would show there.
    const Tile* same = server().tilesBoard.at(tile->tile->indexes);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->picID, tile->tile->picID);
    EXPECT_EQ(same->rotation, tile->tile->rotation);
  }
  ASSERT_EQ(t.state().gameOverData.size(), 2u);
  ASSERT_NE(t.gameOverPanel, nullptr);
  EXPECT_FALSE(t.avatarsContainer->visible);
  // A finished game is left without a question and without a save.
  rig().advance(1500);
  rig().tap(t.gameOverPanel->exitButton());
  rig().settle();
  // One tap leads straight to the intro view; a running game would ask first, as the next test
  // shows.
  EXPECT_NE(rig().viewAs<IntroView>(), nullptr);
  EXPECT_TRUE(rig().store().getString("gameSave_solo").empty());
}

TEST_F(GameTableViewTest, LeavingSavesAndResumingRestoresTheSameBoard) {
  GameTableView& t = open(soloParams(3, {"easy", "easy"}));
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    playFirstMarkerNoPiece();
  }
  ASSERT_TRUE(untilMyTurn());
  // Plain values are copied because the first table is left before the comparison takes place.
  std::vector<std::pair<Cell, int>> cells;
  for (const auto& tile : t.tilesBoard) cells.emplace_back(tile->tile->indexes, tile->tile->picID);

  rig().back();
  rig().settle();
  ASSERT_TRUE(Game::yesNoAlert()->showing());
  EXPECT_EQ(Game::yesNoAlert()->text().text(), "Are you sure you want to leave the table ?");
  rig().tap(Game::yesNoAlert()->yesButton());
  rig().settle();
  ASSERT_NE(rig().viewAs<IntroView>(), nullptr);
  const std::string saved = rig().store().getString("gameSave_solo");
  ASSERT_FALSE(saved.empty());
  // Leaving must also empty the command queue, or commands of the old table could run on the
  // resumed one.
  EXPECT_EQ(CommandHandler::getInstance().pendingCommands(), 0u);

  GameTableView& resumed = open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, saved}});
  ASSERT_EQ(resumed.tilesBoard.size(), cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Searched by cell, so the restored list may have another order as long as each cell has the
    // same picture.
    const auto same = std::find_if(resumed.tilesBoard.begin(), resumed.tilesBoard.end(),
                                   [&](const auto& tile) { return tile->tile->indexes == cells[i].first; });
    ASSERT_NE(same, resumed.tilesBoard.end());
    EXPECT_EQ((*same)->tile->picID, cells[i].second);
  }
  // One start tile, not two.
  EXPECT_EQ(std::count_if(resumed.tilesBoard.begin(), resumed.tilesBoard.end(),
                          [](const auto& tile) { return tile->tile->indexes == Cell{0, 0}; }),
            1);
  // Counts the drawn nodes as well as the list. The tile waiting to be placed is not included,
  // because its image is named currentTile.
  EXPECT_EQ(countOnBoard(resumed, "tile"), static_cast<int>(cells.size()));
  ASSERT_TRUE(untilMyTurn());
  playFirstMarkerNoPiece();
  EXPECT_EQ(server().tilesBoard.size(), cells.size() + 1);
}

TEST_F(GameTableViewTest, PassToPlayerHandsTheDeviceToEachPersonInTurn) {
  GameTableView& t = open(passParams(3));
  EXPECT_EQ(t.state().mode, GameTableView::PASS_TO_PLAYER);
  std::vector<int> holders;
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    EXPECT_EQ(ModelLocator::getInstance().player.playerID, t.state().currentPlayerID);
    holders.push_back(t.state().currentPlayerID);
    playFirstMarkerNoPiece();
  }
  EXPECT_NE(holders[0], holders[1]);
  // With three people the fourth turn returns to the first.
  EXPECT_EQ(holders[0], holders[3]);
  // The start tile and the four tiles laid in the loop.
  EXPECT_EQ(t.tilesBoard.size(), 5u);
}

TEST_F(GameTableViewTest, LeftTablesApplyNoLateCommand) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  ASSERT_TRUE(untilMyTurn());
  playFirstMarkerNoPiece();
  rig().settle();
  // Delayed scores and the next turn are waiting now.
  ASSERT_TRUE(until([] { return CommandHandler::getInstance().pendingCommands() > 0; }, 3000));
  // Left while commands are still waiting, which is the case under test; with an empty queue the
  // checks below would prove nothing.
  t.leaveTable();
  rig().settle();
  EXPECT_EQ(CommandHandler::getInstance().pendingCommands(), 0u);
  // The log up to here already holds handled commands, so its length marks where the search below
  // begins.
  const std::string before = UtilsAPI::traces();
  rig().advance(10000);
  // Ten seconds are enough for a delayed command to show itself; none may be logged after the
  // mark.
  EXPECT_EQ(UtilsAPI::traces().find("_handleCommand:", before.size()), std::string::npos);
}

}  // namespace
}  // namespace tessaland::test
