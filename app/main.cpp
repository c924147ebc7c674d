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

#include "app/platform/App.h"
#include "app/platform/CommandLine.h"
#include "app/platform/DisplayCheck.h"
#include "app/platform/ScriptRunner.h"
#include "app/shell/DataFolder.h"
#include "app/shell/Tessaland.h"
#ifdef TESSALAND_HAS_TABLE
#include "app/net/BugReport.h"
#include "app/net/HttpClient.h"
#include "app/screens/SoloView.h"
#include "app/table/GameTableView.h"
#endif
#ifdef TESSALAND_HAS_ONLINE
#include "app/online/LoginLobbyView.h"
#include "app/online/LoggedLobbyView.h"
#include "app/screens/IntroView.h"
#endif
#if defined(TESSALAND_HAS_ONLINE) && defined(TESSALAND_HAS_TABLE)
#include "app/online/LobbySession.h"
#endif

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
#ifdef TESSALAND_HAS_TABLE
  SoloView::tableView = viewClass<GameTableView>();
#endif
#if defined(TESSALAND_HAS_ONLINE) && defined(TESSALAND_HAS_TABLE)
  LobbySession::lobbyView = viewClass<LoggedLobbyView>();
  LobbySession::tableView = viewClass<GameTableView>();
#endif
#ifdef TESSALAND_HAS_TABLE
  // One web client for the whole run: a report still on its way outlives the table that sent it.
  HttpClient web(*app);
  GameTableView::webClient = &web;
  Tessaland::sendCrashReport = [&web](const CrashReport::Report& report) { BugReport::sendCrashReport(web, report); };
#endif
#ifdef TESSALAND_HAS_ONLINE
  IntroView::loginView = viewClass<LoginLobbyView>();
  LoginLobbyView::lobbyView = viewClass<LoggedLobbyView>();
#endif
  Tessaland tessaland(*app);  // keeps the screen awake itself
  const bool crashTest = cl.crashTest;
  app->setFirstScreen([&tessaland, crashTest](App& running) {
    tessaland.start();
    if (crashTest) running.scheduler().setTimeout(0, [] { throw std::runtime_error("crash test"); });
  });
  if (cl.options.headless) return ScriptRunner(*app, cl.outDir).runFile(cl.script);
  return app->run();
}
