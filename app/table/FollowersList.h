#pragma once
// The column at the table's left edge with the pieces of the player the
// device plays for: a slot for every farmer and tractor the game started
// with, and over the slots the pieces still at hand, in the player's colour.

#include <memory>

#include "app/display/Node.h"

namespace tessaland {

class App;
class Image;

class FollowersList : public Container {
 public:
  static constexpr int MEEPLE_WIDTH = 95;
  static constexpr int MEEPLE_HEIGHT = 95;
  static constexpr int TOP_OFFSET = 10;
  static constexpr int GAP = 0;
  static constexpr int LEFT_OFFSET = 0;
  static constexpr const char* BACKGROUND_PICTURE = "list_bg";
  static constexpr const char* FARMER_SLOT_PICTURE = "follower_marker";
  static constexpr const char* TRACTOR_SLOT_PICTURE = "farmer_marker";
  // More pieces than this and the board is narrowed to make the slots fit.
  static constexpr int MAX_PIECES_FULL_WIDTH = 7;
  static constexpr double NARROW_SCALE_X = 0.8;
  static constexpr double NARROW_SCALE_Y = 1.01;
  static constexpr double TRACTORS_BELOW_FARMERS = 1.05;

  // Slot size shares by the number of pieces at start: more pieces, smaller slots.
  static double farmerFactor(int farmersAtStart);
  static double tractorFactor(int tractorsAtStart);

  FollowersList(App& app, int farmers, int tractors);

  std::string typeName() const override { return "FollowersList"; }

  // Draws count pieces of the global model's player over the slots from the
  // top; nothing while the model names no player.
  void setNumFarmers(int count);
  void setNumTractors(int count);

  int shownFarmers() const;
  int shownTractors() const;

 private:
  // A column of count slots of side, at x, y; its pieces go into pieces.
  std::shared_ptr<Container> makeColumn(const std::string& nodeName, const char* slotPicture, int count, double side,
                                        std::shared_ptr<Container>& pieces);
  void drawPieces(Container& pieces, const std::string& picture, int count, double side);

  App& app_;
  double farmerSide_;
  double tractorSide_;
  std::shared_ptr<Image> background_;
  std::shared_ptr<Container> farmerColumn_;
  std::shared_ptr<Container> tractorColumn_;
  std::shared_ptr<Container> farmerPieces_;
  std::shared_ptr<Container> tractorPieces_;
};

}  // namespace tessaland
