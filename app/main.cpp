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
#ifdef TESSALAND_HAS_TABLE
#include "net/BugReport.h"
#include "net/HttpClient.h"
#include "screens/SoloView.h"
#include "table/GameTableView.h"
#endif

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
#ifdef TESSALAND_HAS_TABLE
    SoloView::tableView = viewClass<GameTableView>();
#endif
    App app(cl.options);
    Tessaland tessaland(app);  // keeps the screen awake itself
#ifdef TESSALAND_HAS_TABLE
    // One web client for the whole run: a report still on its way outlives the table that sent it.
    HttpClient web(app);
    GameTableView::webClient = &web;
    if (!cl.options.headless) BugReport::sendPendingCrashReport(web);
#endif
    app.setFirstScreen([&tessaland](App&) { tessaland.start(); });
    if (cl.options.headless) return ScriptRunner(app, cl.outDir).runFile(cl.script);
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaland: %s\n", e.what());
    return 1;
  }
}
