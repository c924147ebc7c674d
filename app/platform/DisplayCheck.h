#pragma once
// Whether the app can show its window. Without a display SDL does not fail:
// it falls back to its offscreen driver, and the app would run on with no
// window at all. So the driver SDL would choose is looked at before the
// window is made.

#include <optional>
#include <string>

namespace tessaland {

class DisplayCheck {
 public:
  DisplayCheck() = delete;

  // None when a window can be shown, in headless runs, and when
  // SDL_VIDEODRIVER names a driver (whoever set it chose it); otherwise the
  // one line to print, without the program's name. When a window can be
  // shown, SDL's video is left initialised for the App, which takes it over
  // (SDL counts the starts, and the App's SDL_Quit ends both).
  static std::optional<std::string> problem(bool headless);

  // Drivers that run but show nothing.
  static bool showsNothing(const std::string& driver);
};

}  // namespace tessaland
