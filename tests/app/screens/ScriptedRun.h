#pragma once
// Runs of the real program headless on a script, for the tests that drive it
// as a player would, and lookups in the scene dumps it writes.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/shell/ScreensTestSupport.h"

extern char** environ;

namespace tessaland::test {

struct AppRun {
  int status = -1;
  std::string errors;
  std::filesystem::path out;

  nlohmann::json file(const std::string& name) const { return nlohmann::json::parse(readFile(out / name)); }
};

// The app running on the script lines with the data folder `data`, as a
// child process: several can run at once, and one can be killed mid-script.
class ScriptedApp {
 public:
  ScriptedApp(const ScratchDir& dir, const std::string& runName, const std::filesystem::path& data,
              const std::vector<std::string>& lines, int seed = 7) {
    const auto script = dir.path / (runName + ".txt");
    std::ofstream s(script);
    for (const auto& l : lines) s << l << "\n";
    s.close();
    out_ = dir.path / runName;
    err_ = dir.path / (runName + ".err");
    std::vector<std::string> args = {TESSALAND_APP_EXE, "--headless",    "--script", script.string(),
                                     "--out",           out_.string(),   "--data-dir", data.string(),
                                     "--seed",          std::to_string(seed)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Headless means no display, whatever the test's own environment has.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
      const std::string_view v(*e);
      if (!v.starts_with("DISPLAY=") && !v.starts_with("WAYLAND_DISPLAY=")) env.push_back(*e);
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, TESSALAND_APP_EXE, &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ScriptedApp() {
    kill();
    wait();
  }
  ScriptedApp(const ScriptedApp&) = delete;
  ScriptedApp& operator=(const ScriptedApp&) = delete;

  // Waits for the end of the run; status -1 when it did not exit by itself.
  AppRun wait() {
    if (pid_ > 0) {
      int raw = 0;
      ::waitpid(pid_, &raw, 0);
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      signal_ = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
      pid_ = -1;
    }
    AppRun r;
    r.status = status_;
    r.errors = readFile(err_);
    if (signal_ != 0) r.errors += "ended by signal " + std::to_string(signal_) + "\n";
    r.out = out_;
    return r;
  }
  void kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }
  const std::filesystem::path& out() const { return out_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int signal_ = 0;
  std::filesystem::path out_, err_;
};

// Runs the app on the script lines with the data folder `data` to its end.
inline AppRun runScript(const ScratchDir& dir, const std::string& runName, const std::filesystem::path& data,
                        const std::vector<std::string>& lines, int seed = 7) {
  return ScriptedApp(dir, runName, data, lines, seed).wait();
}

// The first node of that name, depth first; with `visibleOnly`, only one
// that shows (it and all its ancestors visible).
inline const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name, bool visibleOnly = true) {
  if (visibleOnly && !node.value("visible", true)) return nullptr;
  if (node.value("name", "") == name) return &node;
  for (const auto& c : node["children"]) {
    if (const nlohmann::json* found = findNode(c, name, visibleOnly)) return found;
  }
  return nullptr;
}

}  // namespace tessaland::test
