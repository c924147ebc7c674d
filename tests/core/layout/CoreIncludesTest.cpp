// The core stands alone: the app, the tools and the online server build on
// it, never the other way round. Includes are written from the source root,
// so every quoted include of a file under core/ must name an existing file
// under core/, and the only library header it may take in angle brackets is
// the JSON one. Inside, the core's folders stand in one order, each
// including only itself and the folders before it: the protocol's names sit
// below the model that uses them, the protocol's records above the rules
// they carry. The app's libraries stand in layers on the core the same way,
// so the screen frame includes no screen and the platform knows nothing of
// either.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path ROOT = fs::path(TESSALAND_SOURCE_DIR);
const fs::path CORE = ROOT / "core";

struct Include {
  fs::path file;
  int line;
  std::string name;
  bool quoted;
};

std::vector<Include> includesOf(const fs::path& file) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    std::smatch m;
    if (std::regex_search(line, m, directive)) found.push_back({file, n, m[2].str(), m[1].str() == "\""});
  }
  return found;
}

std::string why(const Include& inc) {
  return fs::relative(inc.file, CORE.parent_path()).string() + ":" + std::to_string(inc.line) + " includes " +
         (inc.quoted ? "\"" + inc.name + "\"" : "<" + inc.name + ">");
}

TEST(CoreIncludes, NameOnlyCoreFilesTheStandardLibraryAndJson) {
  std::size_t checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(CORE)) {
    const auto ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    for (const auto& inc : includesOf(e.path())) {
      ++checked;
      if (inc.quoted) {
        const bool inCore = inc.name.rfind("core/", 0) == 0 && inc.name.find("..") == std::string::npos &&
                            fs::exists(ROOT / inc.name);
        EXPECT_TRUE(inCore) << why(inc);
      } else {
        const bool standard = inc.name.find('/') == std::string::npos && inc.name.find('.') == std::string::npos;
        EXPECT_TRUE(standard || inc.name == "nlohmann/json.hpp") << why(inc);
      }
    }
  }
  EXPECT_GT(checked, 100u);
}

// The core's folders, lowest first.
const std::vector<std::string> CORE_ORDER = {"core/util",  "core/text",  "core/protocol",         "core/model",
                                             "core/rules", "core/robot", "core/session/commands", "core/session"};

// The folders each folder of the app may include besides itself.
const std::map<std::string, std::vector<std::string>> APP_LAYERS = {
    {"app/display", {"core/"}},
    {"app/widgets", {"app/display/", "core/"}},
    {"app/platform", {"app/display/", "core/"}},
    {"app/shell", {"app/platform/", "app/widgets/", "app/display/", "core/"}},
    {"app/net", {"app/shell/", "app/platform/", "app/widgets/", "app/display/", "core/"}},
    {"app/screens/rules", {"app/display/", "core/"}},
    {"app/screens", {"app/shell/", "app/platform/", "app/widgets/", "app/display/", "core/"}},
    {"app/online",
     {"app/screens/", "app/net/", "app/shell/", "app/platform/", "app/widgets/", "app/display/", "core/"}},
    {"app/table",
     {"app/online/", "app/screens/", "app/net/", "app/shell/", "app/platform/", "app/widgets/", "app/display/",
      "core/"}},
};

// Every layered folder with the folders it may include besides itself.
std::map<std::string, std::vector<std::string>> allLayers() {
  std::map<std::string, std::vector<std::string>> layers = APP_LAYERS;
  for (std::size_t i = 0; i < CORE_ORDER.size(); ++i) {
    std::vector<std::string>& below = layers[CORE_ORDER[i]];
    for (std::size_t j = 0; j < i; ++j) below.push_back(CORE_ORDER[j] + "/");
  }
  return layers;
}

// The rule of the file's folder: the longest layered folder above it, so a
// subfolder is ruled by its own entry where it has one.
const std::vector<std::string>* layerOf(const std::map<std::string, std::vector<std::string>>& layers,
                                        const std::string& folder, std::string* ruled) {
  const std::vector<std::string>* found = nullptr;
  std::size_t longest = 0;
  for (const auto& [name, allowed] : layers) {
    const bool under = folder == name || folder.rfind(name + "/", 0) == 0;
    if (under && name.size() > longest) {
      longest = name.size();
      found = &allowed;
      *ruled = name;
    }
  }
  return found;
}

// Each file of the tree below `top` includes only its own folder's files
// and those of the folders below it; the count of includes checked.
std::size_t expectLayered(const char* top) {
  const auto layers = allLayers();
  std::size_t checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(ROOT / top)) {
    const auto ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string folder = fs::relative(e.path().parent_path(), ROOT).generic_string();
    std::string ruled;
    const std::vector<std::string>* allowed = layerOf(layers, folder, &ruled);
    if (!allowed) continue;
    for (const auto& inc : includesOf(e.path())) {
      if (!inc.quoted) continue;
      ++checked;
      bool ok = inc.name.rfind(ruled + "/", 0) == 0;
      for (const std::string& below : *allowed) ok = ok || inc.name.rfind(below, 0) == 0;
      EXPECT_TRUE(ok && fs::exists(ROOT / inc.name)) << why(inc);
    }
  }
  return checked;
}

TEST(CoreIncludes, EachFolderIncludesOnlyItselfAndTheFoldersBeforeIt) { EXPECT_GT(expectLayered("core"), 100u); }

TEST(AppIncludes, EachFolderIncludesOnlyItselfAndTheFoldersBelowIt) { EXPECT_GT(expectLayered("app"), 100u); }

}  // namespace
