/*
 * Remembers the touch that began on the box and flips the state when that same touch ends within
 * its bounds. Both frames stay children all the time, and setChecked() shows one and hides the
 * other.
 */
#include "app/widgets/Checkbox.h"

#include <nlohmann/json.hpp>

#include "app/display/Image.h"

namespace tessaland {

Checkbox::Checkbox(std::shared_ptr<Node> unchecked, std::shared_ptr<Node> checked, std::string nodeName) {
  name = std::move(nodeName);
  // An empty container stands in for a missing frame, so setChecked() needs no null test.
  frames_[0] = unchecked ? std::move(unchecked) : std::make_shared<Container>();
  frames_[1] = checked ? std::move(checked) : std::make_shared<Container>();
  addChild(frames_[0]);
  addChild(frames_[1]);
  setChecked(false);
}

std::shared_ptr<Checkbox> Checkbox::fromTextures(TextureCache& cache, std::string nodeName,
                                                 const std::string& unchecked, const std::string& checked) {
  return std::make_shared<Checkbox>(std::make_shared<Image>(cache.get(unchecked), unchecked),
                                    std::make_shared<Image>(cache.get(checked), checked), std::move(nodeName));
}

void Checkbox::setChecked(bool checked) {
  checked_ = checked;
  frames_[0]->visible = !checked;
  frames_[1]->visible = checked;
}

void Checkbox::handleTouch(TouchEvent& e) {
  if (e.phase == TouchPhase::Began && enabled && pressedBy_ < 0) {
    pressedBy_ = e.touchId;
  } else if (e.phase == TouchPhase::Ended && e.touchId == pressedBy_) {
    pressedBy_ = -1;
    // Enabled is tested again because it may have changed while the finger was down. A cancelled
    // touch frees pressedBy_ but flips nothing.
    if (enabled && !e.cancelled && bounds(this).contains(e.localTo(*this))) {
      setChecked(!checked_);
      if (onChange) {
        const auto fn = onChange;
        fn(checked_);
      }
    }
  }
  Node::handleTouch(e);
}

void Checkbox::dumpFields(nlohmann::ordered_json& out) const { out["checked"] = checked_; }

}  // namespace tessaland
