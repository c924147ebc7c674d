// tessaland: the app. Opens the window (or, with --headless, plays a script
// offscreen) and shows the first screen.

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/net/BugReport.h"
#include "app/net/HttpClient.h"
#include "app/platform/App.h"
#include "app/platform/CommandLine.h"
#include "app/platform/DataFolder.h"
#include "app/platform/DisplayCheck.h"
#include "app/online/LoggedLobbyView.h"
#include "app/online/LoginLobbyView.h"
#include "app/platform/ScriptRunner.h"
#include "app/screens/PreIntroView.h"
#include "app/shell/ModelLocator.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Tessaland.h"
#include "app/table/GameTableView.h"

using namespace tessaland;

int main(int argc, char* argv[]) {
  CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (cl.help) {
    std::fputs(commandLineUsage(), stdout);
    return 0;
  }
  if (!cl.error.empty()) {
    std::fprintf(stderr, "tessaland: %s\n%s", cl.error.c_str(), commandLineUsage());
    return 2;
  }
  if (const auto problem = DisplayCheck::problem(cl.options.headless)) {
    std::fprintf(stderr, "tessaland: %s\n", problem->c_str());
    return 1;
  }
  std::optional<std::filesystem::path> dataDir;
  if (!cl.options.dataDir.empty()) dataDir = cl.options.dataDir;
  cl.options.dataDir = DataFolder::resolve(dataDir);

  // A failure before the shell is up (no window, no renderer) is a plain
  // error. From the shell on, an exception that reaches this far is a
  // crash: nothing here catches it, so std::terminate runs the crash
  // reporter where it was thrown, and the next start asks about it.
  std::unique_ptr<App> app;
  try {
    app = std::make_unique<App>(cl.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaland: %s\n", e.what());
    return 1;
  }
  // One web client for the whole run: a report still on its way outlives the table that sent it.
  HttpClient web(*app);
  app->provide(&web);
  Tessaland::sendCrashReport = [&web](const CrashReport::Report& report) { BugReport::sendCrashReport(web, report); };
  Tessaland tessaland(*app);  // keeps the screen awake itself
  tessaland.screens().add<GameTableView>(ScreenRegistry::TABLE);
  tessaland.screens().add<LoginLobbyView>(ScreenRegistry::LOGIN);
  tessaland.screens().add<LoggedLobbyView>(ScreenRegistry::LOBBY);
  const bool crashTest = cl.crashTest;
  app->setFirstScreen([&tessaland, crashTest](App& running) {
    tessaland.start(viewClass<PreIntroView>());
    if (crashTest) running.scheduler().setTimeout(0, [] { throw std::runtime_error("crash test"); });
  });
  const int status = cl.options.headless ? ScriptRunner(*app, cl.outDir).runFile(cl.script) : app->run();
  // A game server connection still open runs on the app's clock: it goes before the app does.
  ModelLocator::getInstance().connection.reset();
  return status;
}
