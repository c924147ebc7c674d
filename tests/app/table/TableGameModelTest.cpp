// What the table keeps of the game from the commands it is sent, against a
// real local game server: the position a move is worked out from online
// (the board with its pieces, the supplies, the turn's tile), the last
// tile's preview, the points by kind kept beside a save, and a start that
// comes again while the game runs.

#include <gtest/gtest.h>

#include <numeric>

#include "app/table/GameOverComforts.h"
#include "app/table/GameOverPanel.h"
#include "app/table/MarkerImage.h"
#include "app/table/MovePreview.h"
#include "app/table/TablePosition.h"
#include "core/session/GameState.h"
#include "tests/app/table/TableRig.h"

namespace tessaland::test {
namespace {

constexpr const char* SOLO_KEY = "gameSave_solo";
constexpr const char* SOLO_KINDS_KEY = "scoreKinds_solo";

// A tile as both sides must agree on: its picture, turn, cell and piece (the
// table gives the tiles it draws ids of its own).
std::string laidTile(const TilePtr& t) {
  nlohmann::json j = t->getSerializableTile();
  j.erase("id");
  return j.dump();
}

std::vector<std::string> laidTiles(const std::vector<TilePtr>& tiles) {
  std::vector<std::string> out;
  for (const auto& t : tiles) out.push_back(laidTile(t));
  return out;
}

// The awards of a list that name the cell among their tiles.
std::vector<ScoreAnimation> touching(const std::vector<ScoreAnimation>& awards, Cell cell) {
  std::vector<ScoreAnimation> out;
  for (const ScoreAnimation& a : awards) {
    if (std::find(a.tiles.begin(), a.tiles.end(), cell) != a.tiles.end()) out.push_back(a);
  }
  return out;
}

class TableGameModelTest : public TableTest {
 protected:
  // One own turn: the first tappable marker, OK, the first piece offered (if
  // any), then the preview's awards as they stand, and OK.
  std::vector<ScoreAnimation> playFirstMarkerWithPiece() {
    tapFirstMarker();
    pressOk();
    const auto& pieces = table().meepleMarkers();
    if (!pieces.empty()) {
      rig().tap(*pieces.front());
      rig().advance(50);
    }
    const std::vector<ScoreAnimation> previewed = table().comforts()->preview().awards();
    pressOk();
    return previewed;
  }
  // One own turn with a farmer on a side of the tile: the first tappable
  // marker that offers one; the preview's awards as they stand before the
  // last OK. False when no place offers one.
  bool playWithAFarmerOnASide(std::vector<ScoreAnimation>& previewed) {
    // The markers follow the tile's turn: each is read afresh.
    for (std::size_t i = 0; i < table().placeMarkers().size(); ++i) {
      table().putTileOnPlace(table().placeMarkers()[i]->location, false);
      rig().advance(50);
      pressOk();
      for (MeepleMarkerImage* piece : table().meepleMarkers()) {
        if (piece->region < 0 || piece->region > 3) continue;
        rig().tap(*piece);
        rig().advance(50);
        previewed = table().comforts()->preview().awards();
        pressOk();
        return true;
      }
      table().pressCancel();
      rig().advance(400);
    }
    return false;
  }
  void playToTheEnd() {
    GameTableView& t = table();
    while (!t.state().gameOver) {
      if (myTurnReady()) {
        playFirstMarkerWithPiece();
      } else {
        rig().advance(100);
      }
      ASSERT_LT(t.app().clock().nowMs(), 3'600'000) << "the game did not end";
    }
    rig().advance(15000);
  }
  // The points by kind the ranking shows, row by row; none without the table.
  std::optional<std::vector<std::vector<int>>> kindsShown() {
    const Node* kinds = table().gameOverPanel->findByName(GameOverComforts::KINDS_NAME);
    if (!kinds) return std::nullopt;
    std::vector<int> cells;
    for (const auto& child : kinds->children()) {
      if (child->name == GameOverComforts::KIND_CELL) cells.push_back(std::stoi(*child->dumpText()));
    }
    std::vector<std::vector<int>> rows;
    for (std::size_t at = 0; at + 4 <= cells.size(); at += 4) rows.emplace_back(cells.begin() + at, cells.begin() + at + 4);
    return rows;
  }
  void expectKindsAddUpToTheScores() {
    const auto rows = kindsShown();
    ASSERT_TRUE(rows.has_value()) << "no points by kind";
    const nlohmann::json& outcomes = table().state().gameOverData;
    ASSERT_EQ(rows->size(), outcomes.size());
    int all = 0;
    for (std::size_t row = 0; row < rows->size(); ++row) {
      const int score = outcomes[row].at("score").get<int>();
      EXPECT_EQ(std::accumulate((*rows)[row].begin(), (*rows)[row].end(), 0), score) << row;
      all += score;
    }
    EXPECT_GT(all, 0);
  }
  int pointsSoFar() {
    int sum = 0;
    for (const auto& p : server().players) sum += p.customData.score;
    return sum;
  }
};

TEST_F(TableGameModelTest, TheTablesPositionIsTheServersAtEveryOwnTurn) {
  open(soloParams(3, {"medium", "easy"}));
  int scoredTurns = 0;
  int lastScore = 0;
  for (int turn = 0; turn < 14; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    SCOPED_TRACE(turn);
    const TurnPosition served = server().turnPosition();
    const TurnPosition kept = tablePosition(table());
    EXPECT_EQ(laidTiles(kept.board), laidTiles(served.board));
    ASSERT_EQ(kept.seats.size(), served.seats.size());
    for (std::size_t seat = 0; seat < kept.seats.size(); ++seat) {
      EXPECT_EQ(kept.seats[seat].id, served.seats[seat].id);
      EXPECT_EQ(kept.seats[seat].customData.numFarmers, served.seats[seat].customData.numFarmers);
      EXPECT_EQ(kept.seats[seat].customData.numTractors, served.seats[seat].customData.numTractors);
    }
    EXPECT_EQ(kept.playerID, served.playerID);
    ASSERT_NE(kept.tile, nullptr);
    EXPECT_EQ(laidTile(kept.tile), laidTile(served.tile));
    EXPECT_EQ(kept.tilesLeft, served.tilesLeft);
    if (pointsSoFar() > lastScore) ++scoredTurns;
    lastScore = pointsSoFar();
    playFirstMarkerWithPiece();
  }
  // Farmers went home from finished features on both boards.
  EXPECT_GT(scoredTurns, 0) << "nothing was scored to take farmers off";
}

TEST_F(TableGameModelTest, TheLastTilesPreviewIsWhatTheEndOfTheGameAwardsForIt) {
  open(soloParams(2, {"easy"}));
  // The robot's pieces go on the board; the person keeps farmers for the last tile.
  for (int turn = 0; turn < 8; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    playFirstMarkerNoPiece();
  }
  ASSERT_TRUE(untilMyTurn());
  // The same game with its bag used up: the tile in hand is the last.
  GameState last = *server().saveState();
  last.tilesBag.clear();
  GameTableView& t = open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, nlohmann::json(last).dump()}});
  ASSERT_TRUE(untilMyTurn());
  std::vector<ScoreAnimation> previewed;
  ASSERT_TRUE(playWithAFarmerOnASide(previewed));
  ASSERT_TRUE(until([&] { return t.state().gameOver; }, 5000));
  const Cell laid = t.tilesBoard.back()->tile->indexes;
  ASSERT_FALSE(previewed.empty()) << "the piece laid on the last tile scores at the end";
  EXPECT_EQ(previewed, touching(server().animationData, laid));
  EXPECT_GT(server().animationData.size(), previewed.size()) << "the end scored more than the last tile's features";
}

TEST_F(TableGameModelTest, AStartWhileTheGameRunsClearsTheBoardForTheResumeThatFollows) {
  GameTableView& t = open(soloParams(2, {"easy"}));
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(untilMyTurn());
    playFirstMarkerWithPiece();
  }
  ASSERT_TRUE(untilMyTurn());
  tapFirstMarker();
  // The game's resume as a table that was away is sent it: the start, then the board.
  ASSERT_NO_THROW(server().sendResumeTo(SinglePlayerServer::PLAYER_ID));
  EXPECT_EQ(laidTiles(t.board().tiles()), laidTiles(server().tilesBoard.tiles()));
  EXPECT_EQ(t.tilesBoard.size(), server().tilesBoard.size());
  std::size_t drawn = 0;
  for (const auto& child : t.mapContainer->children()) {
    if (child->name == GameTableView::TILE_NODE || child->name == GameTableView::CURRENT_TILE_NODE) ++drawn;
  }
  EXPECT_EQ(drawn, server().tilesBoard.size()) << "a tile is drawn once, and the one in hand went";
  // And the game goes on from there.
  ASSERT_TRUE(untilMyTurn());
  const std::size_t before = server().tilesBoard.size();
  playFirstMarkerWithPiece();
  EXPECT_GT(server().tilesBoard.size(), before);
  EXPECT_EQ(laidTiles(t.board().tiles()), laidTiles(server().tilesBoard.tiles()));
  // Resumed as a table that may have missed awards, its ranking has no points by kind.
  playToTheEnd();
  EXPECT_FALSE(kindsShown().has_value());
}

TEST_F(TableGameModelTest, ASaveFromBeforeAnyAwardNeedsNoPointsKeptBesideIt) {
  open(soloParams(2, {"medium"}));
  ASSERT_TRUE(untilMyTurn());
  ASSERT_EQ(pointsSoFar(), 0);
  const std::string saved = rig().store().getString(SOLO_KEY);
  ASSERT_FALSE(saved.empty());
  EXPECT_FALSE(rig().store().has(SOLO_KINDS_KEY));
  open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, saved}});
  playToTheEnd();
  expectKindsAddUpToTheScores();
}

struct KeptCase {
  const char* what;
  // What becomes of the points kept beside the save before it is resumed.
  std::function<void(SettingsStore&, const std::string& older)> change;
  bool shown;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.what; }

class KeptKindsTest : public TableGameModelTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptKindsTest, AResumedGamesRankingHasTheWholeGamesPointsByKindOrNone) {
  const KeptCase& c = GetParam();
  open(soloParams(2, {"medium"}));
  // Into the game until something was scored, so that a lost tally shows.
  std::string older;
  for (int turn = 0; turn < 40 && (pointsSoFar() == 0 || older.empty()); ++turn) {
    ASSERT_TRUE(untilMyTurn());
    if (pointsSoFar() > 0) older = rig().store().getString(SOLO_KINDS_KEY);
    playFirstMarkerWithPiece();
  }
  ASSERT_GT(pointsSoFar(), 0);
  ASSERT_TRUE(untilMyTurn());
  const std::string saved = rig().store().getString(SOLO_KEY);
  ASSERT_FALSE(saved.empty());
  ASSERT_FALSE(rig().store().getString(SOLO_KINDS_KEY).empty()) << "the points are kept with the save";
  c.change(rig().store(), older);

  open({{ScreenParams::IS_SINGLE_PLAYER, true}, {ScreenParams::RESTORE_GAME, saved}});
  playToTheEnd();
  EXPECT_TRUE(rig().store().getString(SOLO_KINDS_KEY).empty()) << "cleared with the save";
  if (c.shown) {
    expectKindsAddUpToTheScores();
  } else {
    EXPECT_FALSE(kindsShown().has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kept, KeptKindsTest,
    ::testing::Values(KeptCase{"kept", [](SettingsStore&, const std::string&) {}, true},
                      KeptCase{"lost", [](SettingsStore& s, const std::string&) { s.remove(SOLO_KINDS_KEY); }, false},
                      KeptCase{"an older save's",
                               [](SettingsStore& s, const std::string& older) { s.setString(SOLO_KINDS_KEY, older); },
                               false},
                      KeptCase{"unreadable",
                               [](SettingsStore& s, const std::string&) { s.setString(SOLO_KINDS_KEY, "{\"save\":"); },
                               false}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace tessaland::test
