#include "app/platform/DisplayCheck.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace tessaland {

namespace {

// Standard error goes nowhere for one scope.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
      ::dup2(nowhere, STDERR_FILENO);
      ::close(nowhere);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

bool DisplayCheck::showsNothing(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::optional<std::string> DisplayCheck::problem(bool headless) {
  if (headless) return std::nullopt;
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && chosen[0] != '\0') return std::nullopt;

  std::string driver;
  {
    // The drivers SDL tries on its way to the offscreen one complain on
    // standard error (a missing XDG_RUNTIME_DIR, say); the one line below
    // says what matters.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      const char* current = SDL_GetCurrentVideoDriver();
      driver = current != nullptr ? current : "";
    }
  }
  // Left running for the app, whose own start of SDL then finds the display
  // open: connecting twice would cost tens of milliseconds.
  if (!driver.empty() && !showsNothing(driver)) return std::nullopt;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);

  std::string line = "no display: set DISPLAY or run with --headless";
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && display[0] != '\0') {
    line += " (DISPLAY=" + std::string(display) + " did not answer)";
  } else {
    line += " (see --help)";
  }
  return line;
}

}  // namespace tessaland
