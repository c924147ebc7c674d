// tessaland: the app. Opens the window (or, with --headless, plays a script
// offscreen) and shows the first screen.

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/ScriptRunner.h"
#include "shell/Tessaland.h"

using namespace tessaland;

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
    Tessaland tessaland(app);  // keeps the screen awake itself
    app.setFirstScreen([&tessaland](App&) { tessaland.start(); });
    if (cl.options.headless) return ScriptRunner(app, cl.outDir).runFile(cl.script);
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaland: %s\n", e.what());
    return 1;
  }
}
