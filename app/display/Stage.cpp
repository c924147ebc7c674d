/*
 * Keeps three root containers and walks them in two directions. Drawing and dumping go bottom to
 * top, so later roots paint over earlier ones; hit tests, name searches and clearing go top to
 * bottom, so the front-most match is found first.
 */
#include "app/display/Stage.h"

#include <nlohmann/json.hpp>

#include "app/display/RenderContext.h"

namespace tessaland {

namespace {

// Searches children last to first and before the node itself, since later children lie in front
// and children lie over their parent. A hidden node ends the search of its whole subtree, even
// where a child is marked visible.
std::shared_ptr<Node> frontMostVisible(const std::shared_ptr<Node>& node, const std::string& name) {
  if (!node->visible) return nullptr;
  const auto& kids = node->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (auto found = frontMostVisible(*it, name)) return found;
  }
  return node->name == name ? node : nullptr;
}

}  // namespace

Stage::Stage() {
  const char* names[3] = {GPU_LAYER_NAME, SCREEN_HOLDER_NAME, POPUP_HOLDER_NAME};
  for (int i = 0; i < 3; ++i) {
    roots_[i] = std::make_shared<Container>(names[i]);
    roots_[i]->stageRoot_ = true;
  }
}

Stage::~Stage() { clear(); }

void Stage::setSize(int w, int h) {
  width_ = w;
  height_ = h;
}

void Stage::clear() {
  // Top to bottom, the way the app builds them in reverse.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) (*it)->removeChildren();
}

std::shared_ptr<Node> Stage::hitTest(PointF p) const {
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    // The identity transform makes the roots' parent space the stage itself, so `p` is in stage
    // pixels, matching draw().
    if (auto hit = (*it)->hitTest(p, Affine{})) return hit;
  }
  return nullptr;
}

std::shared_ptr<Node> Stage::findVisible(const std::string& name) const {
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    if (auto found = frontMostVisible(*it, name)) return found;
  }
  return nullptr;
}

void Stage::draw(RenderContext& ctx) const {
  for (const auto& r : roots_) r->draw(ctx, Affine{}, 1);
}

nlohmann::ordered_json Stage::dump() const {
  nlohmann::ordered_json out;
  out["name"] = "stage";
  out["type"] = "Stage";
  out["visible"] = true;
  out["alpha"] = 1.0;
  out["bounds"] = {0.0, 0.0, static_cast<double>(width_), static_cast<double>(height_)};
  nlohmann::ordered_json kids = nlohmann::ordered_json::array();
  for (const auto& r : roots_) kids.push_back(r->dump());
  out["children"] = std::move(kids);
  return out;
}

}  // namespace tessaland
