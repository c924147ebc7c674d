#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tessaland {

struct AppOptions {
  // The window's size in pixels; the design size stays 1280 × 800.
  int width = 1280;
  int height = 800;
  // Offscreen video, software renderer, dummy audio, virtual clock.
  bool headless = false;
  // Headless: draw on every step, not only for shots.
  bool drawFrames = false;
  // Print the start-up milestones and the peak memory to standard error.
  bool timing = false;
  // The assets folder (pictures in img/, sounds in sound/); empty: found
  // next to the program or in the build tree.
  std::filesystem::path assetsDir;
  // Where the settings store and the credential file live; empty: the
  // platform's per-user folder.
  std::filesystem::path dataDir;
  // Seeds the app's random source; none: a seed from the system.
  std::optional<std::uint64_t> seed;
  std::string title = "Tessaland";
};

}  // namespace tessaland
