/*
 * Runs the service from start to stop: the web service on one thread, the game server on another,
 * and this thread waiting for signals and pruning the store. The context is built first because
 * both servers use it, and both ports are bound before the start is logged. The atomic serving
 * flag, cleared when web.run() returns, tells this thread that the web listener has ended.
 */
#include "server/process/ServerProcess.h"

#include "server/accounts/WebService.h"
#include "server/process/DataFolder.h"
#include "server/process/GameServer.h"
#include "server/process/ServiceContext.h"

#include <csignal>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tessaland::server {

namespace {

constexpr int64_t PRUNE_EVERY_MS = int64_t{3600} * 1000;

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

} // namespace

int runServer(const ServerOptions &options, std::ostream &logStream, std::ostream &err) {
  // Every thread started from here on inherits the mask, so the signals are
  // taken only by sigtimedwait below.
  sigset_t signals = stopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // A write to a closed connection then fails with an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  Log log(logStream);
  std::unique_ptr<ServiceContext> context;
  try {
    context = std::make_unique<ServiceContext>(options, log);
  } catch (const StartError &error) {
    err << "tessaland-server: " << error.what() << "\n";
    return 2;
  }
  WebService web(*context->accounts, log, WebServiceConfig{options.trustProxy});
  int port = web.bind(options.webListen.host, options.webListen.port);
  if (port < 0) {
    err << "tessaland-server: cannot listen on " << options.webListen.text() << "\n";
    return 1;
  }
  ListenAddress bound{options.webListen.host, port};
  // Needs the bound port, since a port 0 in the options would make no usable link.
  if (options.publicUrl.empty()) {
    context->accounts->setPublicUrl("http://" + bound.text());
  }
  context->store->pruneExpired(context->clock.nowMs(), int64_t{24} * 3600 * 1000);
  auto game = std::make_unique<GameServer>(options, *context);
  std::string why;
  int gamePort = game->start(why);
  if (gamePort < 0) {
    err << "tessaland-server: " << why << "\n";
    return 1;
  }
  ListenAddress gameBound{options.gameListen.host, gamePort};
  log.event("start", {{"web", bound.text()},
                      {"game", gameBound.text()},
                      {"data", options.dataDir.string()},
                      {"mail", options.smtpUrl.empty() ? "outbox" : "smtp"}});

  std::atomic<bool> serving{true};
  std::thread server([&] {
    web.run();
    serving = false;
  });

  int64_t lastPrune = context->clock.nowMs();
  why = "listener ended";
  while (serving) {
    timespec wait{1, 0};
    siginfo_t info{};
    // Waits up to a second, so a cleared serving flag is noticed soon. A timeout gives -1, which
    // matches neither signal.
    int signal = sigtimedwait(&signals, &info, &wait);
    if (signal == SIGINT || signal == SIGTERM) {
      why = signal == SIGINT ? "SIGINT" : "SIGTERM";
      break;
    }
    if (context->clock.nowMs() - lastPrune >= PRUNE_EVERY_MS) {
      // Set before the try, so that a failed prune is tried again after an hour and not on the
      // next pass.
      lastPrune = context->clock.nowMs();
      try {
        context->store->pruneExpired(lastPrune, int64_t{24} * 3600 * 1000);
      } catch (const std::exception &error) {
        log.event("error", {{"what", "prune"}, {"why", error.what()}});
      }
    }
  }
  log.event("stopping", {{"why", why}});
  // stop() takes effect only once the listener runs; repeat until it has.
  while (serving) {
    web.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  server.join();
  // The game holds a reference to the context and must go first.
  game.reset();
  context.reset();
  log.event("stop");
  return 0;
}

} // namespace tessaland::server
