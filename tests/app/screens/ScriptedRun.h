#pragma once
// Runs of the real program headless on a script, for the tests that drive it
// as a player would, and lookups in the scene dumps it writes.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland::test {

struct AppRun {
  int status = -1;
  std::string errors;
  std::filesystem::path out;

  nlohmann::json file(const std::string& name) const { return nlohmann::json::parse(readFile(out / name)); }
};

// Runs the app on the script lines with the data folder `data`.
inline AppRun runScript(const ScratchDir& dir, const std::string& runName, const std::filesystem::path& data,
                        const std::vector<std::string>& lines, int seed = 7) {
  const auto script = dir.path / (runName + ".txt");
  std::ofstream s(script);
  for (const auto& l : lines) s << l << "\n";
  s.close();
  AppRun r;
  r.out = dir.path / runName;
  const auto errFile = dir.path / (runName + ".err");
  std::ostringstream cmd;
  cmd << "env -u DISPLAY -u WAYLAND_DISPLAY '" << TESSALAND_APP_EXE << "' --headless --script '"
      << script.string() << "' --out '" << r.out.string() << "' --data-dir '" << data.string()
      << "' --seed " << seed << " 2> '" << errFile.string() << "'";
  const int raw = std::system(cmd.str().c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.errors = readFile(errFile);
  return r;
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
