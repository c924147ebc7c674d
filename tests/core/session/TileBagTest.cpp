/*
 * Checks how a bag size is shared out among the tile kinds, and that a session given such a share
 * really plays with those tiles. The first test looks at scaledTileCounts alone. The second passes
 * its result through GameSetup, starts a session and collects the tiles again from wherever the
 * start has put them. Messages are discarded, so the session's own fields are what is compared.
 */
#include "session/TileBag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "model/TileCatalogue.h"
#include "session/GameSession.h"
#include "util/Random.h"
#include "util/Scheduler.h"

namespace tessaland {
namespace {

class Quiet final : public Delivery {
 public:
  void toSeat(int, const std::string&, const nlohmann::json&) override {}
  void toParticipants(const std::string&, const nlohmann::json&) override {}
  void toOtherParticipants(int, const std::string&, const nlohmann::json&) override {}
  void toPeople(const std::string&, const nlohmann::json&) override {}
  void handOver(int) override {}
  void resumedFor(int) override {}
};

TEST(TileBag, EveryOfferedSizeHoldsEveryKindWithinOneOfItsShare) {
  for (int size : {40, 60, 80, 100, 120}) {
    const std::vector<int> counts = scaledTileCounts(size);
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(TILE_KINDS)) << size;
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), size);
    for (int k = 0; k < TILE_KINDS; ++k) {
      // Multiplying by a double keeps the fraction, which integer division would cut off.
      const double share = tilesInit()[static_cast<std::size_t>(k)].count * double(size) / TOTAL_TILES;
      EXPECT_GE(counts[static_cast<std::size_t>(k)], 1) << size << " kind " << k;
      // Kinds raised to one copy may stand further from a share below one;
      // every other kind is its share rounded one way or the other.
      if (share >= 1.0) {
        EXPECT_LE(std::fabs(counts[static_cast<std::size_t>(k)] - share), 1.0) << size << " kind " << k;
      }
    }
  }
  // At 82 tiles the counts are the catalogue's own, unscaled.
  EXPECT_EQ(scaledTileCounts(82), std::vector<int>([] {
              std::vector<int> own;
              for (const auto& row : tilesInit()) own.push_back(row.count);
              return own;
            }()));
  // A size that cannot be served yields an empty list, not a shorter bag.
  EXPECT_TRUE(scaledTileCounts(20).empty());
}

TEST(TileBag, ASessionOfFortyTilesNumbersThemInCatalogueOrder) {
  VirtualScheduler scheduler;
  SeededRandom random(7);
  Quiet quiet;
  GameSetup setup;
  setup.numFarmers = 4;
  setup.numTractors = 3;
  setup.gameType = "standard";
  setup.playerColors = {"blue", "red"};
  setup.seats = {SeatSetup{1, "a", SeatKind::REMOTE_PERSON, std::nullopt},
                 SeatSetup{2, "b", SeatKind::REMOTE_PERSON, std::nullopt}};
  setup.tileCounts = scaledTileCounts(40);
  GameSession session(scheduler, random, quiet, setup);
  session.startGame();
  // After the start the tiles lie in three places: the bag, the board and the current tile. All
  // three are needed to reach 40.
  std::vector<TilePtr> all = session.tilesBag;
  for (const auto& t : session.tilesBoard.tiles()) all.push_back(t);
  all.push_back(session.currentTile);
  ASSERT_EQ(all.size(), 40u);
  std::sort(all.begin(), all.end(), [](const TilePtr& a, const TilePtr& b) { return a->id < b->id; });
  std::vector<int> perKind(TILE_KINDS, 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Sorted by id, the tiles must run from 1 to 40 without gaps or repeats, while picID never
    // falls.
    EXPECT_EQ(all[i]->id, static_cast<int>(i) + 1);
    if (i > 0) {
      EXPECT_GE(all[i]->picID, all[i - 1]->picID);
    }
    // picID counts from 1 and the vector from 0.
    perKind[static_cast<std::size_t>(all[i]->picID - 1)] += 1;
  }
  EXPECT_EQ(perKind, setup.tileCounts);
}

}  // namespace
}  // namespace tessaland
