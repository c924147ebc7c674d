/*
 * Builds the marker pictures: each constructor moves the pivot to the middle of its picture and
 * then sets the position, so the given point falls on the centre.
 */
#include "app/table/MarkerImage.h"

#include <cmath>

#include "app/table/BoardCamera.h"

namespace tessaland {

// A picture 75 wide gets its pivot at 37, not 37.5.
void centrePivot(Image& image) { image.setPivot(std::trunc(image.width / 2), std::trunc(image.height / 2)); }

MarkerImage::MarkerImage(std::shared_ptr<Texture> texture, MarkerPoint where)
    : Image(std::move(texture), NAME), location(where) {
  centrePivot(*this);
  const PointF centre = BoardCamera::getPointByIndex(location.x, location.y);
  setPosition(centre.x, centre.y);
}

// The region wins when both are given: region 2 with quadrant 5 is stored as 2 and -1.
MeepleMarkerImage::MeepleMarkerImage(std::shared_ptr<Texture> texture, int regionOnTile, int quadrantOnTile,
                                     PointF at)
    : Image(std::move(texture), regionOnTile > -1 ? FOLLOWER_NAME : FARMER_NAME),
      region(regionOnTile > -1 ? regionOnTile : -1),
      quadrant(regionOnTile > -1 ? -1 : quadrantOnTile) {
  centrePivot(*this);
  setPosition(at.x, at.y);
}

}  // namespace tessaland
