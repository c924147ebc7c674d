#pragma once
// The two kinds of marker the turn offers. A place marker shows a board cell
// where the current tile fits, with the turn that makes it fit; a piece marker
// shows one place on the current tile where a farmer or a tractor may stand.

#include <memory>

#include "app/display/Image.h"
#include "core/model/MarkerPoint.h"

namespace tessaland {

class MarkerImage : public Image {
 public:
  static constexpr const char* NAME = "marker";
  static constexpr const char* PICTURE = "marker";

  // Centred on the board place of location's cell.
  MarkerImage(std::shared_ptr<Texture> texture, MarkerPoint location);

  std::string typeName() const override { return "MarkerImage"; }

  // Cell x, y and the quarter turns clockwise that make the tile fit there.
  MarkerPoint location;
};

class MeepleMarkerImage : public Image {
 public:
  static constexpr const char* FOLLOWER_NAME = "follower_marker";
  static constexpr const char* FARMER_NAME = "farmer_marker";

  // A farmer's place when region > -1, else a tractor's; named (and so
  // pictured) after the kind. Centred on `at`, in tile units.
  MeepleMarkerImage(std::shared_ptr<Texture> texture, int region, int quadrant, PointF at);

  std::string typeName() const override { return "MeepleMarkerImage"; }

  // Exactly one of them is set.
  int region = -1;
  int quadrant = -1;
};

// Puts the pivot on the whole-pixel middle of the picture, so that a
// picture placed at a point is centred on it.
void centrePivot(Image& image);

}  // namespace tessaland
