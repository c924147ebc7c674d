#pragma once
// The badge that shows the points a scored feature brings: "+" and the
// points in bold white on a prize rosette. Its pivot is its centre, so it
// grows and bursts in place.

#include <string>

#include "app/display/Node.h"
#include "app/display/TextureCache.h"

namespace tessaland {

class Text;

class PointsIcon : public Container {
 public:
  static constexpr const char* NAME = "PointsIcon";
  static constexpr const char* PICTURE = "points_badge";
  static constexpr double FONT_SIZE = 90;
  // The widest the number may be, as a share of the badge: it stays on the
  // rosette's red disc, so long numbers are written smaller.
  static constexpr double TEXT_ROOM = 0.54;

  PointsIcon(TextureCache& textures, int value);

  std::string typeName() const override { return "PointsIcon"; }
  int value() const { return value_; }
  // What the badge reads: "+" and the value.
  const std::string& text() const;
  // The badge's side at scale 1, local units.
  double size() const { return size_; }

 private:
  int value_;
  double size_ = 0;
  Text* label_ = nullptr;
};

}  // namespace tessaland
