#pragma once
// A robot seat's level control: a strip of three labels, EASY, MEDIUM and
// HARD, with the chosen one lit (the frames "easy", "medium" and "hard"),
// each chosen by the button over its label.

#include <memory>
#include <string>

#include "app/display/Node.h"

namespace tessaland {

class Button;
class Image;
class Label;
class TextureCache;

class RobotLevelControl final : public Node {
 public:
  static constexpr const char* EASY = "easy";
  static constexpr const char* MEDIUM = "medium";
  static constexpr const char* HARD = "hard";
  static constexpr double WIDTH = 396;
  static constexpr double HEIGHT = 84;

  RobotLevelControl(TextureCache& textures, std::string nodeName);
  std::string typeName() const override { return "RobotLevelControl"; }

  // The level chosen: "easy", "medium" (the start) or "hard".
  std::string robotLevel = MEDIUM;

  // Shows the frame of that label; an unknown label shows nothing lit.
  void gotoFrame(const std::string& label);
  const std::string& currentFrameLabel() const { return frame_; }
  // 1 easy, 2 medium, 3 hard.
  int currentFrame() const;

  Label& easy_txt() const { return *easyTxt_; }
  Label& medium_txt() const { return *mediumTxt_; }
  Label& hard_txt() const { return *hardTxt_; }
  Button& easy_btn() const { return *easyBtn_; }
  Button& medium_btn() const { return *mediumBtn_; }
  Button& hard_btn() const { return *hardBtn_; }

 protected:
  void dumpFields(nlohmann::ordered_json& out) const override;

 private:
  std::shared_ptr<Image> frames_[3];
  std::shared_ptr<Label> easyTxt_, mediumTxt_, hardTxt_;
  std::shared_ptr<Button> easyBtn_, mediumBtn_, hardBtn_;
  std::string frame_;
};

}  // namespace tessaland
