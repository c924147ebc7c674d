#pragma once
// A rectangle of width × height local units from the origin: filled, outlined
// or both.

#include "app/display/Color.h"
#include "app/display/Node.h"

namespace tessaland {

class Rect : public Node {
 public:
  Rect(double w = 0, double h = 0, Color fillColor = {0, 0, 0, 255}, std::string nodeName = {});

  std::string typeName() const override { return "Rect"; }

  double width;
  double height;
  bool filled = true;
  Color fill;
  // No outline while outlineWidth is 0.
  double outlineWidth = 0;
  Color outline{0, 0, 0, 255};

  std::optional<RectF> contentBounds() const override { return RectF{0, 0, width, height}; }

 protected:
  void drawContent(RenderContext& ctx, const Affine& world, double alpha) const override;
};

}  // namespace tessaland
