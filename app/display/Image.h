#pragma once
// A picture: a texture, or a part of it, stretched to width × height local
// units (by default the part's own size in pixels).

#include <memory>
#include <optional>

#include "app/display/Color.h"
#include "app/display/Node.h"
#include "app/display/Texture.h"

namespace tessaland {

class Image : public Node {
 public:
  explicit Image(std::shared_ptr<Texture> texture = nullptr, std::string nodeName = {});

  std::string typeName() const override { return "Image"; }

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // With resetSize, width and height become the new source's size.
  void setTexture(std::shared_ptr<Texture> texture, bool resetSize = true);
  // The part of the texture shown, in pixels of the full picture; none: all of it.
  const std::optional<RectF>& sourceRect() const { return sourceRect_; }
  void setSourceRect(std::optional<RectF> rect, bool resetSize = true);

  // The drawn size in local units.
  double width = 0;
  double height = 0;
  // Multiplies the picture's colours.
  Color tint{255, 255, 255, 255};

  std::optional<RectF> contentBounds() const override { return RectF{0, 0, width, height}; }

 protected:
  void drawContent(RenderContext& ctx, const Affine& world, double alpha) const override;
  void dumpFields(nlohmann::ordered_json& out) const override;

 private:
  void resetSize();

  std::shared_ptr<Texture> texture_;
  std::optional<RectF> sourceRect_;
};

}  // namespace tessaland
