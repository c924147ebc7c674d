// tessaland: the app. Opens the window (or, with --headless, plays a script
// offscreen) and shows the first screen.

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "display/Rect.h"
#include "display/Text.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/ScriptRunner.h"

namespace {

using namespace tessaland;

// Stands in for the screens until they exist: the meadow and the game's name,
// laid out at the design size and stretched to the window like menu art.
void showPlaceholder(App& app) {
  auto screen = std::make_shared<Container>("placeholder");
  const auto fit = [&app, weak = std::weak_ptr<Container>(screen)](int, int) {
    if (const auto s = weak.lock()) {
      s->scaleX = app.designScaleX();
      s->scaleY = app.designScaleY();
    }
  };
  fit(0, 0);
  app.onResize(fit).release();
  screen->addChild(std::make_shared<Rect>(App::STAGE_WIDTH, App::STAGE_HEIGHT, Color::rgb(0x7DA850), "background"));
  TextStyle style;
  style.size = 150;
  style.bold = true;
  style.color = Color::rgb(0xFFF4D6);
  style.align = HAlign::Center;
  auto title = std::make_shared<Text>("Tessaland", style, "title");
  title->setPivot(title->width() / 2, title->height() / 2);
  title->setPosition(App::STAGE_WIDTH / 2.0, App::STAGE_HEIGHT / 2.0);
  screen->addChild(title);
  app.screenHolder().addChild(screen);
}

}  // namespace

int main(int argc, char* argv[]) {
  const CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (cl.help) {
    std::fputs(commandLineUsage(), stdout);
    return 0;
  }
  if (!cl.error.empty()) {
    std::fprintf(stderr, "tessaland: %s\n%s", cl.error.c_str(), commandLineUsage());
    return 2;
  }
  try {
    App app(cl.options);
    app.setKeepAwake(true);
    app.setFirstScreen(showPlaceholder);
    if (cl.options.headless) return ScriptRunner(app, cl.outDir).runFile(cl.script);
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaland: %s\n", e.what());
    return 1;
  }
}
