#pragma once
// What the table tests share: a headless app on the virtual clock, with the
// generated pictures, in a scratch data folder; and a loop that lets
// virtual time pass in 60 Hz steps as a script's wait does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/platform/App.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland::test {

class TableApp {
 public:

  explicit TableApp(int width = App::STAGE_WIDTH, int height = App::STAGE_HEIGHT) {
    AppOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.dataDir = dir_.path;
    options.assetsDir = TESSALAND_TEST_ASSETS;
    options.seed = 7;
    app_ = std::make_unique<App>(options);
  }

  App& app() { return *app_; }
  TextureCache& textures() { return app_->textures(); }
  TweenManager& tweens() { return app_->tweens(); }
  std::int64_t nowMs() const { return app_->clock().nowMs(); }

  void advance(double ms) { advanceLoop(*app_, ms); }

 private:
  // Declared first: it outlives the app that writes into it.
  ScratchDir dir_;
  std::unique_ptr<App> app_;
};

}  // namespace tessaland::test
