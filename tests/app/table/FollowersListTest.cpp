/*
 * Checks the strip that shows a player's pieces: empty slots sized by the counts given at the
 * start, and coloured pieces drawn for as many as are left. Each test builds a FollowersList on
 * the rig's app and reads the result back from the node tree by name and from the shown counts.
 * The player's id and colour reach the list through the ModelLocator singleton, so a test sets
 * them before it builds or updates the list. The last test covers FieldImage, the coloured field
 * with a player's name.
 */
#include "app/table/FollowersList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display/Image.h"
#include "app/shell/ModelLocator.h"
#include "app/table/FieldImage.h"
#include "app/widgets/Label.h"
#include "tests/app/table/TableTestSupport.h"

namespace tessaland {
namespace {

using test::TableApp;

// The pictures directly in a column node, top to bottom.
std::vector<const Image*> imagesIn(const Node& column) {
  std::vector<const Image*> out;
  for (const auto& child : column.children()) {
    if (const auto* image = dynamic_cast<const Image*>(child.get())) out.push_back(image);
  }
  return out;
}

// The run state is reset on both sides of a test because playAs writes to a singleton, and a
// player set in one test would otherwise still be known in the next.
class FollowersListTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetRunState(); }
  void TearDown() override { test::resetRunState(); }

  static void playAs(int id, const std::string& colour) {
    ModelLocator::getInstance().player.playerID = id;
    ModelLocator::getInstance().player.color = colour;
  }

  TableApp rig;
};

TEST_F(FollowersListTest, SlotsShrinkWithTheNumberOfPiecesAtStart) {
  playAs(9, "red");
  struct Case {
    int farmers, tractors;
    double farmerSlot, tractorSlot;
    bool narrowed;
  };
  // The background narrows in the cases with five or more farmers. Slot size does not decide it:
  // 3/2 and 7/5 have the same slots, and only the second is narrowed.
  for (const Case& c : {Case{4, 3, 95, 85.5, false}, Case{5, 3, 85.5, 85.5, true}, Case{6, 4, 76, 66.5, true},
                        Case{3, 2, 66.5, 47.5, false}, Case{7, 5, 66.5, 47.5, true}}) {
    SCOPED_TRACE(std::to_string(c.farmers) + "/" + std::to_string(c.tractors));
    FollowersList list(rig.app(), c.farmers, c.tractors);
    auto& background = dynamic_cast<Image&>(*list.childByName("background"));
    EXPECT_EQ(background.texture()->name(), "list_bg");
    EXPECT_DOUBLE_EQ(background.scaleX, c.narrowed ? 0.8 : 1);
    EXPECT_DOUBLE_EQ(background.scaleY, c.narrowed ? 1.01 : 1);
    // Scaling leaves width itself unchanged, so the width on screen is the product; the centring
    // below is measured against it.
    const double listWidth = background.width * background.scaleX;

    const Node& farmers = *list.childByName("farmers");
    const Node& tractors = *list.childByName("tractors");
    const auto farmerSlots = imagesIn(farmers);
    const auto tractorSlots = imagesIn(tractors);
    ASSERT_EQ(farmerSlots.size(), static_cast<std::size_t>(c.farmers));
    ASSERT_EQ(tractorSlots.size(), static_cast<std::size_t>(c.tractors));
    for (std::size_t k = 0; k < farmerSlots.size(); ++k) {
      // The texture names are crossed against the column names: the farmers column uses
      // follower_marker and the tractors column farmer_marker.
      EXPECT_EQ(farmerSlots[k]->texture()->name(), "follower_marker");
      EXPECT_DOUBLE_EQ(farmerSlots[k]->width, c.farmerSlot);
      EXPECT_DOUBLE_EQ(farmerSlots[k]->y, 10 + k * c.farmerSlot);
    }
    for (const Image* slot : tractorSlots) {
      EXPECT_EQ(slot->texture()->name(), "farmer_marker");
      EXPECT_DOUBLE_EQ(slot->height, c.tractorSlot);
    }
    // Both columns centred on the board; the tractors just below the farmers.
    EXPECT_DOUBLE_EQ(farmers.x, (listWidth - c.farmerSlot) / 2);
    EXPECT_DOUBLE_EQ(tractors.x, (listWidth - c.tractorSlot) / 2);
    // The offset is cut to a whole number: five farmers at 85.5 give 448.875, so the tractors
    // start at 448.
    EXPECT_DOUBLE_EQ(tractors.y, static_cast<int>(1.05 * c.farmers * c.farmerSlot));
    // At start every piece is at hand.
    EXPECT_EQ(list.shownFarmers(), c.farmers);
    EXPECT_EQ(list.shownTractors(), c.tractors);
  }
}

TEST_F(FollowersListTest, DrawsThePiecesLeftInTheModelPlayersColour) {
  playAs(9, "red");
  FollowersList list(rig.app(), 4, 3);
  // The setters take the number of pieces left, not the number used.
  list.setNumFarmers(2);
  list.setNumTractors(1);
  ASSERT_EQ(list.shownFarmers(), 2);
  ASSERT_EQ(list.shownTractors(), 1);
  const auto farmers = imagesIn(*list.findByName("farmersLeft"));
  EXPECT_EQ(farmers[0]->texture()->name(), "red_follower");
  EXPECT_DOUBLE_EQ(farmers[1]->y, 10 + 95);
  // Pieces keep the slot size fixed at construction for four farmers, even though two are left.
  EXPECT_DOUBLE_EQ(farmers[1]->width, 95);
  const auto tractors = imagesIn(*list.findByName("tractorsLeft"));
  EXPECT_EQ(tractors[0]->texture()->name(), "red_farmer");
  EXPECT_DOUBLE_EQ(tractors[0]->width, 85.5);

  // Pass to player: the next player's pieces replace the previous ones.
  playAs(10, "green");
  // The colour is taken from the model at this call, so the model has to be switched to the next
  // player first.
  list.setNumFarmers(4);
  EXPECT_EQ(list.shownFarmers(), 4);
  for (const Image* piece : imagesIn(*list.findByName("farmersLeft"))) {
    EXPECT_EQ(piece->texture()->name(), "green_follower");
  }
}

TEST_F(FollowersListTest, ShowsNoPiecesWhileNoPlayerIsKnown) {
  // No playAs here: the model holds what resetRunState left, and the setters below must not bring
  // up pieces either.
  FollowersList list(rig.app(), 4, 3);
  EXPECT_EQ(list.shownFarmers(), 0);
  list.setNumFarmers(3);
  list.setNumTractors(2);
  EXPECT_EQ(list.shownFarmers(), 0);
  EXPECT_EQ(list.shownTractors(), 0);
  // The empty slots are there all the same.
  EXPECT_EQ(imagesIn(*list.childByName("farmers")).size(), 4u);
}

TEST_F(FollowersListTest, FieldImageNamesThePlayerOnTheColoursField) {
  FieldImage field(rig.app(), "yellow", "Ann");
  EXPECT_EQ(field.name, "FieldImage");
  EXPECT_EQ(dynamic_cast<const Image&>(field.childAt(0)).texture()->name(), "yellow_field");
  // The label adds a colon to the name it was given.
  EXPECT_EQ(field.label(), "Ann:");
  const auto& label = dynamic_cast<const Label&>(*field.childByName("playerName"));
  EXPECT_DOUBLE_EQ(label.x, 40);
  EXPECT_DOUBLE_EQ(label.y, 10);
  EXPECT_DOUBLE_EQ(label.boxWidth(), 230);
  EXPECT_TRUE(label.style().bold);
  EXPECT_DOUBLE_EQ(label.style().size, 44);
  EXPECT_EQ(label.style().align, HAlign::Center);
}

}  // namespace
}  // namespace tessaland
