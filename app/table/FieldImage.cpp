/*
 * Puts the picture for the player's colour in as the first child and the name label as the second,
 * so the name lies over the field. label() reads back the text as shown, with the colon the
 * constructor adds.
 */
#include "app/table/FieldImage.h"

#include "app/display/Image.h"
#include "app/platform/App.h"
#include "app/table/PlayerColors.h"
#include "app/widgets/Label.h"

namespace tessaland {

FieldImage::FieldImage(App& app, const std::string& colour, const std::string& playerName)
    : Container("FieldImage") {
  const std::string picture = PlayerColors::field(colour);
  addChild(std::make_shared<Image>(app.textures().get(picture), picture));
  label_ = std::make_shared<Label>(playerName + ":", TextStyle{LABEL_SIZE, true, Color{255, 255, 255, 255}, HAlign::Center},
                                   LABEL_WIDTH, LABEL_HEIGHT, "playerName");
  // A long name is shrunk rather than spilling out of the field.
  label_->setShrinkToFit(true);
  label_->setPosition(LABEL_X, LABEL_Y);
  // Keeps the name from taking touches meant for what lies under it.
  label_->touchable = false;
  addChild(label_);
}

const std::string& FieldImage::label() const { return label_->text(); }

}  // namespace tessaland
