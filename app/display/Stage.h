#pragma once
// The three roots everything is drawn under, bottom to top: the GPU layer
// (the root view and the game table), the screen holder (menu and form
// screens) and the popup holder (the modal cover and the alerts).

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/display/Node.h"

namespace tessaland {

class RenderContext;

class Stage {
 public:
  static constexpr const char* GPU_LAYER_NAME = "gpuLayer";
  static constexpr const char* SCREEN_HOLDER_NAME = "gameStageHolder";
  static constexpr const char* POPUP_HOLDER_NAME = "popupHolder";

  Stage();
  // Takes everything off the stage (firing the removal hooks) before the roots go.
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Container& gpuLayer() const { return *roots_[0]; }
  Container& screenHolder() const { return *roots_[1]; }
  Container& popupHolder() const { return *roots_[2]; }
  const std::array<std::shared_ptr<Container>, 3>& roots() const { return roots_; }

  // The stage size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int w, int h);

  // The front-most touchable node under the point, popups first.
  std::shared_ptr<Node> hitTest(PointF p) const;
  // The front-most visible node of that name: the one a tap at its centre
  // would most likely reach.
  std::shared_ptr<Node> findVisible(const std::string& name) const;
  // Every node below the roots, removed from the stage.
  void clear();

  void draw(RenderContext& ctx) const;
  // The stage as a node of type "Stage" whose children are the three roots.
  nlohmann::ordered_json dump() const;

 private:
  std::array<std::shared_ptr<Container>, 3> roots_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace tessaland
