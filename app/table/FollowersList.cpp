/*
 * Lays out two columns, farmers above tractors, each made of fixed slots and a container of pieces
 * on top. The constructor settles the sizes from the starting counts, and they stay the same
 * afterwards. Later calls to setNumFarmers() and setNumTractors() only replace the pieces. The
 * player's colour is read from the global model at each of those calls, so a change there shows
 * with the next redraw.
 */
#include "app/table/FollowersList.h"

#include <algorithm>

#include "app/display/Image.h"
#include "app/platform/App.h"
#include "app/shell/ModelLocator.h"
#include "app/table/PlayerColors.h"

namespace tessaland {

namespace {

// The player the list shows; none before the table knows who plays here.
const PlayerVO* shownPlayer() {
  const PlayerVO& player = ModelLocator::getInstance().player;
  return player.playerID == 0 ? nullptr : &player;
}

}  // namespace

// Multiplied by MEEPLE_WIDTH this gives the slot's side: 4 farmers give 95, 5 give 85.5. The
// default covers counts below 4 as well as those above 6, at 66.5.
double FollowersList::farmerFactor(int farmersAtStart) {
  switch (farmersAtStart) {
    case 4:
      return 1;
    case 5:
      return 0.9;
    case 6:
      return 0.8;
    default:
      return 0.7;
  }
}

// Starts smaller than the farmers' scale: 3 tractors give sides of 85.5, 4 give 66.5, and every
// other count, low or high, gives 47.5.
double FollowersList::tractorFactor(int tractorsAtStart) {
  switch (tractorsAtStart) {
    case 3:
      return 0.9;
    case 4:
      return 0.7;
    default:
      return 0.5;
  }
}

FollowersList::FollowersList(App& app, int farmers, int tractors)
    : Container("FollowersList"),
      app_(app),
      farmerSide_(MEEPLE_WIDTH * farmerFactor(farmers)),
      tractorSide_(MEEPLE_WIDTH * tractorFactor(tractors)) {
  background_ = std::make_shared<Image>(app_.textures().get(BACKGROUND_PICTURE), "background");
  // The sum of both kinds counts: 5 farmers and 2 tractors keep the full width, one more piece
  // narrows it.
  if (farmers + tractors > MAX_PIECES_FULL_WIDTH) {
    background_->scaleX = NARROW_SCALE_X;
    background_->scaleY = NARROW_SCALE_Y;
  }
  addChild(background_);
  // The width as drawn, after any narrowing, so that both columns are centred on what is seen.
  const double listWidth = background_->width * background_->scaleX;

  farmerColumn_ = makeColumn("farmers", FARMER_SLOT_PICTURE, farmers, farmerSide_, farmerPieces_);
  farmerColumn_->x = (listWidth - (LEFT_OFFSET + farmerSide_)) / 2;
  addChild(farmerColumn_);
  setNumFarmers(farmers);

  // Below the farmers' slots, whatever is drawn over them.
  const double farmersHeight = std::max(0, farmers) * farmerSide_ + std::max(0, farmers - 1) * GAP;
  tractorColumn_ = makeColumn("tractors", TRACTOR_SLOT_PICTURE, tractors, tractorSide_, tractorPieces_);
  tractorColumn_->x = (listWidth - (LEFT_OFFSET + tractorSide_)) / 2;
  // With 5 farmers the slots take 5 * 85.5 = 427.5, and 1.05 times that, 448.875, is cut to 448.
  tractorColumn_->y = static_cast<int>(TRACTORS_BELOW_FARMERS * farmersHeight);
  addChild(tractorColumn_);
  setNumTractors(tractors);
}

std::shared_ptr<Container> FollowersList::makeColumn(const std::string& nodeName, const char* slotPicture, int count,
                                                     double side, std::shared_ptr<Container>& pieces) {
  auto column = std::make_shared<Container>(nodeName);
  const auto texture = app_.textures().get(slotPicture);
  for (int k = 0; k < count; ++k) {
    // Not named after its picture: "follower_marker" and "farmer_marker" name
    // the piece markers on the board.
    auto slot = std::make_shared<Image>(texture, "slot");
    slot->width = slot->height = side;
    slot->setPosition(LEFT_OFFSET, TOP_OFFSET + k * (side + GAP));
    column->addChild(std::move(slot));
  }
  // Added after the slots so that the pieces cover them, and handed back through the reference.
  // The setters dereference it, so makeColumn() has to run before them.
  pieces = std::make_shared<Container>(nodeName + "Left");
  column->addChild(pieces);
  return column;
}

void FollowersList::drawPieces(Container& pieces, const std::string& picture, int count, double side) {
  // Rebuilt from nothing each time, so repeating a count does no harm and zero leaves the bare
  // slots.
  pieces.removeChildren();
  const auto texture = app_.textures().get(picture);
  for (int k = 0; k < count; ++k) {
    auto piece = std::make_shared<Image>(texture, picture);
    piece->width = piece->height = side;
    piece->setPosition(LEFT_OFFSET, TOP_OFFSET + k * (side + GAP));
    pieces.addChild(std::move(piece));
  }
}

void FollowersList::setNumFarmers(int count) {
  // Without a player there is no colour to draw in, and the pieces already there are left
  // untouched.
  if (const PlayerVO* player = shownPlayer()) {
    drawPieces(*farmerPieces_, PlayerColors::follower(player->color), count, farmerSide_);
  }
}

void FollowersList::setNumTractors(int count) {
  if (const PlayerVO* player = shownPlayer()) {
    drawPieces(*tractorPieces_, PlayerColors::farmer(player->color), count, tractorSide_);
  }
}

// Counts the pieces actually drawn, which stays 0 if the count was set before a player was known.
int FollowersList::shownFarmers() const { return static_cast<int>(farmerPieces_->numChildren()); }
int FollowersList::shownTractors() const { return static_cast<int>(tractorPieces_->numChildren()); }

}  // namespace tessaland
