/*
 * Builds the whole dialog in the constructor, working down the column with y as the running
 * position. The first usable entry also decides localWon_, which playEndSound() reads later. The
 * outcomes must therefore arrive in ranking order, as nothing here sorts them; with no usable
 * entry the local player counts as not having won.
 */
#include "app/table/GameOverPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/display/Image.h"
#include "app/platform/App.h"
#include "app/shell/SoundUtils.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "core/protocol/CommandNames.h"
#include "core/session/commands/FieldReader.h"
#include "core/text/Texts.h"

namespace tessaland {


GameOverPanel::GameOverPanel(App& app, const nlohmann::json& outcomesList, int localPlayerId,
                             std::function<void()> onExit)
    : TableDialogFrame(app, "GameOverPanel", PAPER_WIDTH_SHARE, PAPER_HEIGHT_SHARE) {
  addHeading(Texts::inst().get(TITLE), HEADING_Y);

  double y = COLUMN_Y;
  if (outcomesList.is_array()) {
    for (const auto& entry : outcomesList) {
      if (!entry.is_object()) continue;
      const protocol::FieldReader fields = protocol::lenient(entry);
      // Counted from the lines already made, so a skipped entry leaves no gap in the numbering.
      const int place = static_cast<int>(lines_.size()) + 1;
      if (place == 1) localWon_ = fields.integer(fld::PLAYER_ID) == localPlayerId;
      const std::string text = rankText(place, fields.text(fld::PLAYER_USERNAME), fields.integer(fld::SCORE));
      Label& line = addText(LINE_NAME, text, lineSize(place), HAlign::Center, COLUMN_X, y, COLUMN_WIDTH);
      lines_.push_back(std::static_pointer_cast<Label>(line.shared_from_this()));
      // Uses the line's measured height, so the smaller lines further down also take less room.
      y += line.bounds(&line).height + LINE_GAP;
      if (place == 1) {
        separator_ = std::make_shared<Image>(app.textures().get(SEPARATOR), SEPARATOR);
        // Across the column, keeping the line's proportions.
        separator_->height *= COLUMN_WIDTH / std::max(1.0, separator_->width);
        // Set after the height, whose scaling needs the picture's original width. The lower bound
        // of 1 there avoids a division by zero.
        separator_->width = COLUMN_WIDTH;
        separator_->setPosition(COLUMN_X, y);
        addChild(separator_);
        y += separator_->height + LINE_GAP;
      }
    }
  }

  exit_ = Button::fromTextures(app.textures(), EXIT_PICTURE, {}, {}, EXIT_BUTTON);
  // Scales by the picture's own width, so it ends up 128 wide: a picture of 64 would be doubled.
  exit_->setScale(EXIT_SIZE / exit_->width());
  exit_->setPosition(EXIT_X, EXIT_Y);
  exit_->onPress = [this, onExit = std::move(onExit)] {
    hide();
    // An empty callback is allowed; the button then only hides the panel.
    if (onExit) onExit();
  };
  addChild(exit_);
}

void GameOverPanel::playEndSound() const {
  SoundUtils::instance().playEffect(localWon_ ? SoundUtils::WINNER : SoundUtils::LOSER, 1);
}

std::string GameOverPanel::rankText(int place, const std::string& name, int points) {
  // Appended piece by piece: one long chain of + trips a false warning of GCC 12 at -O3.
  std::string text = "#";
  text += std::to_string(place);
  text += " - ";
  text += name;
  text += " (";
  text += std::to_string(points);
  text += ")";
  return text;
}

double GameOverPanel::lineSize(int place) {
  // Places 1, 2 and 3 get 62, 54 and 46. Place 7 comes to exactly 14, and from place 8 on the
  // minimum holds, before the formula could turn negative.
  return std::max(MIN_LINE_SIZE, FIRST_LINE_SIZE - (place - 1) * LINE_SIZE_STEP);
}

}  // namespace tessaland
