#pragma once
// What the account screen tests share: the real accounts service as a child
// process on a free loopback port with a fresh data folder, accounts made
// through its own registration, a headless app with the shell whose web
// address points at a service, and stepping the loop until a reply is in.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fcntl.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/shell/ScreensTestSupport.h"
#include "tests/app/net/NetTestSupport.h"
#include "app/net/AccountsClient.h"
#include "app/online/LoginLobbyView.h"
#include "app/platform/CredentialStore.h"
#include "core/util/UtilsAPI.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Alerts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

extern char** environ;

namespace tessaland::test {

// tessaland-server on 127.0.0.1 with any free ports, its data in a folder of
// its own; `extra` adds options (the hidden test clocks).
class AccountsServer {
 public:
  explicit AccountsServer(const std::vector<std::string>& extra = {}) {
    log_ = dir_.path / "server.log";
    std::vector<std::string> args = {TESSALAND_SERVER_BIN,
                                     "--data-dir",
                                     (dir_.path / "data").string(),
                                     "--web-listen",
                                     "127.0.0.1:0",
                                     "--game-listen",
                                     "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TESSALAND_SERVER_BIN, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    static const std::regex START(" start web=127\\.0\\.0\\.1:([0-9]+) game=127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 1000 && pid_ > 0 && port_ == 0; ++i) {
      std::smatch m;
      const std::string text = readFile(log_);
      if (std::regex_search(text, m, START)) {
        port_ = std::stoi(m[1]);
        gamePort_ = std::stoi(m[2]);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    if (port_ == 0) throw std::runtime_error("the accounts service did not start: " + readFile(log_));
  }
  ~AccountsServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  AccountsServer(const AccountsServer&) = delete;
  AccountsServer& operator=(const AccountsServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int gamePort() const { return gamePort_; }
  std::filesystem::path dataDir() const { return dir_.path / "data"; }
  std::string log() const { return readFile(log_); }

  // Registers an account through the service's own registration; its code.
  int registerAccount(const std::string& name, const std::string& password, const std::string& email) const {
    HttpClient http;
    AccountsClient accounts(http, url());
    int code = -1;
    bool done = false;
    accounts.registerAccount({name, password, password, email}, {[&](const int& c) {
                                                                   code = c;
                                                                   done = true;
                                                                 },
                                                                 [&](const std::string&) { done = true; }});
    for (int i = 0; i < 3000 && !done; ++i) {
      http.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code;
  }

 private:
  ScratchDir dir_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
  int gamePort_ = 0;
};

// The lobby a login opens: it only remembers that it was opened.
class FakeLobbyView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::test::FakeLobbyView";
  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override {
    BaseView::onAddedToStage();
    ++opened;
  }
  static inline int opened = 0;
};

inline void resetOnlineState() {
  resetRunState();
  LoginLobbyView::resetForTests();
  FakeLobbyView::opened = 0;
  UtilsAPI::clearTraces();
}

// A headless app whose web service is at `webUrl`, opened on `first`
// (the login screen unless told otherwise), with the fake lobby behind it.
inline std::unique_ptr<ScreensRig> onlineRig(const std::filesystem::path& dataDir, const std::string& webUrl,
                                              nlohmann::json store = nlohmann::json::object(),
                                              std::optional<ViewClass> first = viewClass<LoginLobbyView>()) {
  Config config;
  config.webServiceUrl = webUrl;
  Config::install(config);
  registerScreen(ScreenRegistry::LOBBY, viewClass<FakeLobbyView>());
  RigOptions options;
  options.store = std::move(store);
  options.firstView = std::move(first);
  return std::make_unique<ScreensRig>(dataDir, options);
}

// Steps the loop, with real time passing, until done() holds; false when it
// did not within timeoutMs of real time.
template <class Pred>
bool stepUntil(ScreensRig& rig, Pred done, int timeoutMs = 10000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    rig.advance(16);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  rig.settle();
  return true;
}

// Types into a node's input, as a player focusing it and typing would.
inline void typeInto(ScreensRig& rig, TextInput& input, const std::string& text) {
  input.focus();
  input.setText("");
  rig.app().injectText(text);
}

// The OK alert shows with this title and text.
inline bool alertShows(const std::string& title, const std::string& text) {
  Alert* a = Game::alert();
  return a && a->showing() && a->title().text() == title && a->text().text() == text;
}

// The remembered login, as the app's own store reads it.
inline std::optional<Credential> rememberedLogin(const std::filesystem::path& dataDir) {
  CredentialStore store(dataDir, CredentialStore::Backing::FileOnly);
  return store.load();
}

}  // namespace tessaland::test
