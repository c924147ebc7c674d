/*
 * Stacks three full pictures of the strip, one for each lit level, and shows the one that matches
 * the current frame. Labels lie over the pictures and see-through buttons over the labels, so the
 * order of the addChild calls matters. The frame and robotLevel are separate: gotoFrame changes
 * only what is lit, and whoever handles the buttons has to set both.
 */
#include "app/screens/RobotLevelControl.h"

#include <nlohmann/json.hpp>

#include "app/display/Rect.h"
#include "app/screens/MenuArt.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"

namespace tessaland {

namespace {

// The boxes of the three labels in the strip's pictures.
constexpr RectF EASY_BOX{12, 12, 120, 60};
constexpr RectF MEDIUM_BOX{138, 12, 120, 60};
// The boxes are 6 apart and 12 from either end: 264 + 120 + 12 gives the strip's width of 396.
constexpr RectF HARD_BOX{264, 12, 120, 60};
constexpr double LABEL_MARGIN = 6;

std::shared_ptr<Label> boxLabel(const std::string& nodeName, const RectF& box) {
  auto l = MenuArt::label(nodeName, MenuArt::textStyle(34, MenuArt::INK, true, HAlign::Center), box.x + LABEL_MARGIN,
                          box.y, box.width - 2 * LABEL_MARGIN, box.height);
  l->touchable = false;
  return l;
}

std::shared_ptr<Button> hitArea(const std::string& nodeName, const RectF& box) {
  // Fully transparent: the level picture beneath already shows the state, so the button only
  // supplies an area to press and has no other pictures.
  auto area = std::make_shared<Rect>(box.width, box.height, Color{0, 0, 0, 0});
  auto b = std::make_shared<Button>(area, nullptr, nullptr, nodeName);
  b->setPosition(box.x, box.y);
  return b;
}

}  // namespace

RobotLevelControl::RobotLevelControl(TextureCache& textures, std::string nodeName) {
  name = std::move(nodeName);
  const char* pictures[3] = {"level_easy", "level_medium", "level_hard"};
  for (int i = 0; i < 3; ++i) {
    frames_[i] = MenuArt::picture(textures, pictures[i], WIDTH, HEIGHT);
    addChild(frames_[i]);
  }
  easyTxt_ = boxLabel("easy_txt", EASY_BOX);
  mediumTxt_ = boxLabel("medium_txt", MEDIUM_BOX);
  hardTxt_ = boxLabel("hard_txt", HARD_BOX);
  for (const auto& l : {easyTxt_, mediumTxt_, hardTxt_}) addChild(l);
  // One size for the three, however long the longest translation.
  Label::shrinkAlike({easyTxt_.get(), mediumTxt_.get(), hardTxt_.get()});
  easyBtn_ = hitArea("easy_btn", EASY_BOX);
  mediumBtn_ = hitArea("medium_btn", MEDIUM_BOX);
  hardBtn_ = hitArea("hard_btn", HARD_BOX);
  addChild(easyBtn_);
  addChild(mediumBtn_);
  addChild(hardBtn_);
  // Needs all three pictures in place, since it sets each one's visibility. It matches the level
  // that robotLevel starts with.
  gotoFrame(MEDIUM);
}

void RobotLevelControl::gotoFrame(const std::string& label) {
  // Kept even when the label is unknown; currentFrame then returns 0.
  frame_ = label;
  frames_[0]->visible = label == EASY;
  frames_[1]->visible = label == MEDIUM;
  frames_[2]->visible = label == HARD;
}

int RobotLevelControl::currentFrame() const {
  if (frame_ == EASY) return 1;
  if (frame_ == MEDIUM) return 2;
  if (frame_ == HARD) return 3;
  return 0;
}

void RobotLevelControl::dumpFields(nlohmann::ordered_json& out) const {
  out["robotLevel"] = robotLevel;
  out["frame"] = frame_;
}

}  // namespace tessaland
