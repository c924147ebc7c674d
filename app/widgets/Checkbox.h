#pragma once
// A toggle of two frames, unchecked and checked; a tap flips it.

#include <functional>
#include <memory>
#include <string>

#include "app/display/Node.h"
#include "app/display/TextureCache.h"

namespace tessaland {

class Checkbox : public Node {
 public:
  static constexpr const char* CHECKED = "checked";
  static constexpr const char* UNCHECKED = "unchecked";

  Checkbox(std::shared_ptr<Node> unchecked, std::shared_ptr<Node> checked, std::string nodeName = {});
  // Frames from the pictures "unchecked" and "checked" (or others).
  static std::shared_ptr<Checkbox> fromTextures(TextureCache& cache, std::string nodeName = {},
                                                const std::string& unchecked = UNCHECKED,
                                                const std::string& checked = CHECKED);

  std::string typeName() const override { return "Checkbox"; }

  bool checked() const { return checked_; }
  // Sets the state without calling onChange.
  void setChecked(bool checked);
  // "checked" or "unchecked": the frame label the settings store keeps.
  std::string stateLabel() const { return checked_ ? CHECKED : UNCHECKED; }
  // 1 unchecked, 2 checked.
  int currentFrame() const { return checked_ ? 2 : 1; }

  bool enabled = true;
  // After a tap flipped the state; gets the new state.
  std::function<void(bool)> onChange;

  void handleTouch(TouchEvent& e) override;

 protected:
  void dumpFields(nlohmann::ordered_json& out) const override;

 private:
  std::shared_ptr<Node> frames_[2];
  bool checked_ = false;
  int pressedBy_ = -1;
};

}  // namespace tessaland
