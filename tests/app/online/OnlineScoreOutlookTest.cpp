// The move preview and the points by kind of an online game, against the
// real game server on loopback: the app plays a whole 40-tile game against
// the server's robot (the other player leaves at once), choosing each own
// move by what it would score, and every preview it shows is what the
// server then awards; the ranking's points by kind add up to the scores.

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "app/net/HttpClient.h"
#include "app/net/KorvelSocket.h"
#include "app/online/LobbySession.h"
#include "app/online/LoggedLobbyView.h"
#include "app/online/NewTableView.h"
#include "app/online/WaitingOpenView.h"
#include "app/shell/Alerts.h"
#include "app/shell/ScreenRegistry.h"
#include "app/table/BoardCamera.h"
#include "app/table/CommandHandler.h"
#include "app/table/DrawnTile.h"
#include "app/table/GameOverComforts.h"
#include "app/table/GameOverPanel.h"
#include "app/table/GameTableView.h"
#include "app/table/MarkerImage.h"
#include "app/table/MovePreview.h"
#include "app/table/TableComforts.h"
#include "app/table/TablePosition.h"
#include "app/widgets/Button.h"
#include "core/protocol/CommandNames.h"
#include "core/session/GameSession.h"
#include "core/util/Scheduler.h"
#include "tests/app/online/RealServerFixture.h"
#include "tests/app/shell/ScreensTestSupport.h"
#include "tests/server/ServerChild.h"
#include "tests/server/TempFolder.h"

namespace tessaland::test {
namespace {

// An own move: what the preview showed, where the tile went, and which of
// the award lists the app then received is its own.
struct OwnMove {
  std::vector<ScoreAnimation> previewed;
  Cell at;
  std::size_t list = 0;
};

class OnlineScoreOutlookTest : public RealServerFixture {
 protected:
  // Anna in the app at a 40-tile table of her making, which Bobby joined;
  // the table once it shows.
  void openTableWithBobby(std::unique_ptr<OtherClient>& bob, int& room, GameTableView*& table) {
    ASSERT_NO_FATAL_FAILURE(startWithBobby(bob));
    ASSERT_NO_FATAL_FAILURE(createFortyTileTable(*bob, room));
    ASSERT_NO_FATAL_FAILURE(joinAndOpen(*bob, room, table));
  }

  // The move of the tile in hand that would give the own player the most,
  // worked out from what the table knows; the first place with no piece
  // when nothing scores.
  static PlaceRequest bestMove(const GameTableView& table) {
    const TurnPosition position = tablePosition(table);
    const int own = table.state().currentPlayerID;
    const bool farmers = table.state().player(own).numFarmers > 0;
    const std::vector<MarkerPoint> places = table.candidatePlaces();
    PlaceRequest best{places.front().x, places.front().y, places.front().rotation, -1, -1};
    int bestPoints = 0;
    for (const MarkerPoint& place : places) {
      for (int rotation = 0; rotation < 4; ++rotation) {
        for (int region = -1; region < (farmers ? 4 : 0); ++region) {
          const PlaceRequest req{place.x, place.y, rotation, region, -1};
          const auto awards = GameSession::previewPlace(position, req);
          if (!awards) continue;
          int points = 0;
          for (const ScoreAnimation& a : *awards) points += a.playerID == own ? a.score : 0;
          if (points > bestPoints) {
            best = req;
            bestPoints = points;
          }
        }
      }
    }
    return best;
  }

};

std::vector<ScoreAnimation> touching(const std::vector<ScoreAnimation>& awards, Cell cell) {
  std::vector<ScoreAnimation> out;
  for (const ScoreAnimation& a : awards) {
    if (std::find(a.tiles.begin(), a.tiles.end(), cell) != a.tiles.end()) out.push_back(a);
  }
  return out;
}

TEST_F(OnlineScoreOutlookTest, EveryPreviewIsWhatTheServerAwardsAndThePointsByKindAddUp) {
  std::unique_ptr<OtherClient> bob;
  int room = 0;
  GameTableView* table = nullptr;
  ASSERT_NO_FATAL_FAILURE(openTableWithBobby(bob, room, table));
  ASSERT_TRUE(until([&] { return table->state().gameStarted; }, bob.get()));
  bob->socket.emit("leave", {{"to_room_id", room}});

  // Every award list the server sends, as the app receives it, and which
  // came after the game was over.
  std::vector<std::vector<ScoreAnimation>> lists;
  std::optional<std::size_t> listsBeforeOver;
  const Subscription listening =
      ModelLocator::getInstance().connection->addEventListener("game", [&](const SocketEvent& e) {
        const std::string name = e.data.value("name", "");
        if (name == cmd::GAME_OVER) listsBeforeOver = lists.size();
        if (name != cmd::PLAY_SCORE_ANIMATIONS) return;
        lists.emplace_back();
        for (const auto& a : e.data.at("message").at("animations")) lists.back().push_back(a.get<ScoreAnimation>());
      });

  std::vector<OwnMove> moves;
  const auto playing = [&] {
    if (table->state().gameOver) return true;
    if (rig->visible(Alert::NAME)) rig->tap(Alert::OK_BUTTON);
    if (!readyForOwnMove(*table)) return false;
    const PlaceRequest move = bestMove(*table);
    table->putTileOnPlace(MarkerPoint{move.x, move.y, move.rotation}, false);
    rig->advance(50);
    table->pressOk();
    rig->advance(400);
    for (MeepleMarkerImage* piece : table->meepleMarkers()) {
      if (move.region < 0 || piece->region != move.region) continue;
      rig->tap(*piece);
      break;
    }
    rig->advance(50);
    const MovePreview& preview = table->comforts()->preview();
    EXPECT_EQ(preview.awards().empty(), preview.badges().empty());
    moves.push_back(OwnMove{preview.awards(), Cell{move.x, move.y}, lists.size()});
    table->pressOk();
    return false;
  };
  ASSERT_TRUE(until(playing, bob.get(), 240'000)) << "own turns played: " << moves.size();
  ASSERT_TRUE(until([&] { return listsBeforeOver && lists.size() > *listsBeforeOver; }, bob.get()));
  ASSERT_GE(moves.size(), 10u);

  int previewedPoints = 0;
  for (const OwnMove& m : moves) {
    ASSERT_LT(m.list, lists.size());
    // The last tile is awarded with the end of the game.
    const bool last = listsBeforeOver && m.list >= *listsBeforeOver;
    EXPECT_EQ(m.previewed, last ? touching(lists[m.list], m.at) : lists[m.list]) << m.at.x << "," << m.at.y;
    for (const ScoreAnimation& a : m.previewed) previewedPoints += a.score;
  }
  EXPECT_GT(previewedPoints, 0) << "no own move scored";

  // The ranking's points by kind add up to each score.
  ASSERT_TRUE(until([&] { return rig->visible("GameOverPanel") != nullptr; }, bob.get()));
  const Node* kinds = table->gameOverPanel->findByName(GameOverComforts::KINDS_NAME);
  ASSERT_NE(kinds, nullptr);
  std::vector<int> cells;
  for (const auto& child : kinds->children()) {
    if (child->name == GameOverComforts::KIND_CELL) cells.push_back(std::stoi(*child->dumpText()));
  }
  const nlohmann::json& outcomes = table->state().gameOverData;
  ASSERT_EQ(outcomes.size(), 2u);
  ASSERT_EQ(cells.size(), 8u);
  for (std::size_t row = 0; row < 2; ++row) {
    EXPECT_EQ(std::accumulate(cells.begin() + 4 * row, cells.begin() + 4 * row + 4, 0),
              outcomes[row].at("score").get<int>())
        << row;
  }
}

}  // namespace
}  // namespace tessaland::test
