#pragma once
// What the tests of the app against a scripted game server share: the
// server, the app's settings pointing at it, the app opened on the lobby,
// and stepping the app's loop in real time until something has happened.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/online/LobbySession.h"
#include "app/online/LoggedLobbyView.h"
#include "app/shell/ModelLocator.h"
#include "app/shell/ScreenRegistry.h"
#include "tests/app/online/ScriptedSocketServer.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland::test {

class ScriptedLobbyTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    LobbySession::resetForTests();
  }
  void TearDown() override {
    // The connection's timers are the app's: it goes first.
    ModelLocator::getInstance().connection.reset();
    rig.reset();
    LobbySession::resetForTests();
    ScreensTest::TearDown();
  }

  // `config` with the scripted server's port, and the lobby screen.
  void useServer(Config config = {}) {
    config.gamePort = server.port();
    Config::install(config);
    registerScreen(ScreenRegistry::LOBBY, viewClass<LoggedLobbyView>());
  }
  void openLobby() {
    RigOptions options;
    options.firstView = viewClass<LoggedLobbyView>();
    rig = std::make_unique<ScreensRig>(dir.path, options);
  }
  // Steps the loop (and so the socket) until done() holds, in real time.
  bool until(const std::function<bool()>& done, int maxMs = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (std::chrono::steady_clock::now() < end) {
      rig->advance(16);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  ScriptedSocketServer server;
  std::unique_ptr<ScreensRig> rig;
};

}  // namespace tessaland::test
