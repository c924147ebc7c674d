#pragma once
// Plays a headless script against the app on its virtual clock: time passes
// in 60 Hz steps of the loop, touches arrive at design coordinates scaled to
// the window, and shots, dumps and the store go to the output folder. While
// a socket is open or a web request under way, the virtual clock runs no
// faster than real time, so that replies arrive as they would for a player.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/App.h"
#include "app/platform/Script.h"

namespace tessaland {

class ScriptRunner {
 public:
  // One 60 Hz step of the loop.
  static constexpr std::int64_t FRAME_MICROS = 16667;
  static constexpr int EXIT_SCRIPT_FAILED = 3;

  // `app` must be headless (it runs on a virtual clock).
  ScriptRunner(App& app, std::filesystem::path outDir);

  // Runs the lines in order: 0 when all ran (or an orStop ended the script),
  // EXIT_SCRIPT_FAILED after printing "script:<line>: <what>" to `errors`.
  int run(const std::vector<ScriptLine>& lines, std::FILE* errors = stderr);
  // Reads, checks and runs a script file.
  int runFile(const std::filesystem::path& script, std::FILE* errors = stderr);

 private:
  enum class Outcome { Next, Stop, Fail };
  Outcome exec(const ScriptLine& l, std::string& error);
  void frame(std::int64_t micros = FRAME_MICROS);
  void advance(double ms);
  void touch(TouchPhase phase, PointF stagePoint);
  void drag(PointF from, PointF to, double ms);
  bool write(const std::string& file, const std::string& content, std::string& error);
  bool shot(const std::string& file, std::string& error);

  // While the network is in use, holds the virtual clock back to real time.
  void keepPace(std::int64_t frameStartMicros);

  App& app_;
  VirtualClock& clock_;
  std::filesystem::path outDir_;
  // Where both clocks stood when the network came into use; none while it is not.
  struct PaceAnchor {
    std::chrono::steady_clock::time_point real;
    std::int64_t virtualMicros;
  };
  std::optional<PaceAnchor> pace_;
};

}  // namespace tessaland
