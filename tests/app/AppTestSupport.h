#pragma once
// What the app's unit tests share: a software renderer on a plain surface (no
// video driver at all), the system fonts installed for text nodes, and a
// stage with its input router on a virtual clock.

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/display/FontLibrary.h"
#include "app/display/InputRouter.h"
#include "app/display/Renderer.h"
#include "app/display/SdlHandles.h"
#include "app/display/Stage.h"
#include "app/platform/Clock.h"
#include "app/platform/LoopScheduler.h"

namespace tessaland::test {

// A renderer drawing into a memory surface.
struct SoftwareCanvas {
  explicit SoftwareCanvas(int w = 256, int h = 256)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(std::make_unique<Renderer>(SDL_CreateSoftwareRenderer(surface.get()))) {}

  SurfacePtr surface;
  std::unique_ptr<Renderer> renderer;
};

// The system's fonts, active for the life of the fixture.
struct Fonts {
  Fonts() { FontLibrary::setActive(&library); }
  ~Fonts() { FontLibrary::setActive(nullptr); }
  FontLibrary library;
};

// A stage with the router delivering touches to it, timers on a virtual clock.
struct StageRig {
  StageRig() : scheduler(clock), input(stage, scheduler) { stage.setSize(1280, 800); }

  // Moves the clock and fires what fell due.
  void advance(std::int64_t ms) {
    clock.advanceMicros(ms * 1000);
    scheduler.runDue();
  }

  VirtualClock clock;
  Stage stage;
  LoopScheduler scheduler;
  InputRouter input;
};

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempDir {
  TempDir() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("tessaland-app-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// A w×h picture of one colour, saved as PNG.
inline void writeSolidPng(const std::filesystem::path& file, int w, int h, SDL_Color c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  IMG_SavePNG(s.get(), file.string().c_str());
}

}  // namespace tessaland::test
