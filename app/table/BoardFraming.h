#pragma once
// Finds where the camera should look so that places on the board (board
// units) land on the screen clear of the controls drawn over it (screen
// pixels): the largest zoom, from a given one down to a floor, at which every
// place is clear, and at that zoom the board offset nearest a preferred one.
// When no zoom down to the floor clears them all, the view that clears the
// most, nearest the preferred offset.

#include <cstddef>
#include <vector>

#include "app/display/Geometry.h"

namespace tessaland {

struct CameraView {
  double x = 0;
  double y = 0;
  double scale = 1;
  friend bool operator==(const CameraView&, const CameraView&) = default;
};

class BoardFraming {
 public:
  // Zooms tried between the largest and the floor: each this much of the one before.
  static constexpr double ZOOM_STEP = 0.92;
  // Room the search leaves between a place and a control, in pixels, so that
  // the whole-pixel truncation of the offset cannot make them touch.
  static constexpr double GAP = 4;

  BoardFraming(std::vector<RectF> places, std::vector<RectF> obstacles, double W, double H);

  // Whether the place, seen through the view, lies inside the screen and
  // overlaps no obstacle.
  bool clear(const RectF& place, const CameraView& view) const;
  std::size_t countClear(const CameraView& view) const;

  struct Result {
    CameraView view;
    std::size_t clear = 0;
  };
  // boardAnchor is preferred at screenAnchor: at scale s the preferred offset
  // is screenAnchor − boardAnchor × s. Zooms run from maxScale down to minScale.
  Result frame(double maxScale, double minScale, PointF boardAnchor, PointF screenAnchor) const;

 private:
  Result atScale(double s, PointF prefer) const;

  std::vector<RectF> places_;
  std::vector<RectF> obstacles_;
  double W_;
  double H_;
};

}  // namespace tessaland
