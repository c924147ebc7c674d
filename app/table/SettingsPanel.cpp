/*
 * Lays out rows of a wrapped text line with a toggle beside it, and passes each toggle's change
 * straight to its handler. The constructor makes the music and effects rows and then the close
 * button; addToggle puts further rows below, each one moving nextLineY_ down for the next.
 */
#include "app/table/SettingsPanel.h"

#include <utility>

#include "app/platform/App.h"
#include "app/shell/MusicChannel.h"
#include "app/shell/SoundUtils.h"
#include "core/text/Texts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "core/text/Texts.h"

namespace tessaland {

SettingsPanel::SettingsPanel(App& app, std::function<void()> onClose) : TableDialogFrame(app, "SettingsPanel") {
  const Texts& texts = Texts::inst();
  addHeading(texts.get(TITLE), HEADING_Y);
  // The text may run from its left edge to the toggle, less a gap, so a long line wraps before it
  // reaches the toggle.
  const double lineWidth = TOGGLE_X - LINE_X - LINE_GAP;
  Label& music = addText("musicLine", texts.get(MUSIC_TEXT), LINE_SIZE, HAlign::Left, LINE_X, MUSIC_Y, lineWidth);
  Label& effects =
      addText("effectsLine", texts.get(EFFECTS_TEXT), LINE_SIZE, HAlign::Left, LINE_X, EFFECTS_Y, lineWidth);
  // A long translation wraps beside its toggle; both lines keep one size.
  for (Label* line : {&music, &effects}) {
    line->setVAlign(VAlign::Top);
    line->setWrap(true);
    line->setBox(lineWidth, LINE_HEIGHT);
  }
  Label::shrinkAlike({&music, &effects});

  music_ = Checkbox::fromTextures(app.textures(), MUSIC_TOGGLE);
  music_->setPosition(TOGGLE_X, MUSIC_TOGGLE_Y);
  music_->setChecked(true);
  // Attached after the initial check mark is set, so building the panel cannot itself switch the
  // music.
  music_->onChange = [](bool on) { MusicChannel::setMusicEnabled(on); };
  addChild(music_);

  effects_ = Checkbox::fromTextures(app.textures(), EFFECTS_TOGGLE);
  effects_->setPosition(TOGGLE_X, EFFECTS_TOGGLE_Y);
  effects_->setChecked(true);
  // The toggle means on while the stored flag means muted, hence the negation.
  effects_->onChange = [](bool on) { SoundUtils::instance().effectsMuted = !on; };
  addChild(effects_);

  addCloseButton(CLOSE_SIZE, std::move(onClose));
}

// nodeName serves twice: it picks the toggle's textures, and with "Line" added it names the text.
Checkbox& SettingsPanel::addToggle(const std::string& nodeName, const std::string& text, bool on,
                                   std::function<void(bool)> onChange) {
  const double lineWidth = TOGGLE_X - LINE_X - LINE_GAP;
  Label& line = addText(nodeName + "Line", text, LINE_SIZE, HAlign::Left, LINE_X, nextLineY_, lineWidth);
  line.setVAlign(VAlign::Top);
  line.setWrap(true);
  line.setBox(lineWidth, LINE_HEIGHT);
  auto toggle = Checkbox::fromTextures(app_.textures(), nodeName);
  // Keeps the vertical offset between text and toggle that the music row has, so added rows line
  // up alike.
  toggle->setPosition(TOGGLE_X, nextLineY_ - (MUSIC_Y - MUSIC_TOGGLE_Y));
  toggle->setChecked(on);
  toggle->onChange = std::move(onChange);
  nextLineY_ += LINE_STEP;
  // Under the close button, which stays on top.
  Checkbox& added = *toggle;
  // Inserting at the close button's index pushes that button one place up; without one, the toggle
  // goes to the end.
  addChildAt(toggle, closeButton() ? static_cast<std::size_t>(childIndex(*closeButton())) : numChildren());
  return added;
}

}  // namespace tessaland
