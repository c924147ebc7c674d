#pragma once
// The table's settings dialog: music and sound effects on or off. Both are
// on whenever a table opens; neither choice is stored. Music off silences the
// playing music (and keeps it silent after the app comes back from the
// background); on gives it back the volume it was started with.

#include <functional>
#include <memory>
#include <string>

#include "app/table/TableDialogFrame.h"

namespace tessaland {

class Checkbox;

class SettingsPanel : public TableDialogFrame {
 public:
  static constexpr const char* TITLE = "Settings";
  static constexpr const char* MUSIC_TEXT = "Music enabled";
  static constexpr const char* EFFECTS_TEXT = "Sound effects enabled";
  static constexpr const char* MUSIC_TOGGLE = "musicToggle";
  static constexpr const char* EFFECTS_TOGGLE = "effectsToggle";
  static constexpr double CLOSE_SIZE = 140;
  static constexpr double HEADING_Y = 200;
  static constexpr double LINE_X = 420;
  static constexpr double MUSIC_Y = 500;
  static constexpr double EFFECTS_Y = 690;
  static constexpr double LINE_SIZE = 52;
  static constexpr double TOGGLE_X = 1100;
  static constexpr double MUSIC_TOGGLE_Y = 470;
  static constexpr double EFFECTS_TOGGLE_Y = 660;
  // Room between a line and its toggle, which a long translation shrinks into.
  static constexpr double LINE_GAP = 30;
  // A line's height: two lines of text beside the toggle before it shrinks.
  static constexpr double LINE_HEIGHT = 150;
  static constexpr double LINE_STEP = EFFECTS_Y - MUSIC_Y;

  // onClose runs when the close button is released.
  SettingsPanel(App& app, std::function<void()> onClose);

  std::string typeName() const override { return "SettingsPanel"; }

  // One more line with its toggle, `LINE_STEP` below the lines before it.
  Checkbox& addToggle(const std::string& nodeName, const std::string& text, bool on,
                      std::function<void(bool)> onChange);

  Checkbox& musicToggle() const { return *music_; }
  Checkbox& effectsToggle() const { return *effects_; }

 private:
  std::shared_ptr<Checkbox> music_;
  std::shared_ptr<Checkbox> effects_;
  double nextLineY_ = EFFECTS_Y + LINE_STEP;
};

}  // namespace tessaland
