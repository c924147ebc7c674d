#include "app/platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace tessaland {

namespace fs = std::filesystem;

std::optional<std::string> DataFolder::processEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<fs::path> DataFolder::home(const Environment& env) {
  if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return fs::path(found->pw_dir);
  }
  return std::nullopt;
}

fs::path DataFolder::resolve(const std::optional<fs::path>& overrideDir, const Environment& env) {
  if (overrideDir && !overrideDir->empty()) {
    std::error_code ec;
    fs::path absolute = fs::absolute(*overrideDir, ec);
    return (ec ? *overrideDir : absolute).lexically_normal();
  }
  // A relative XDG_DATA_HOME is invalid by the base directory rules and is ignored.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / APP_FOLDER;
  }
  if (auto home = DataFolder::home(env)) return *home / ".local" / "share" / APP_FOLDER;
  // No home at all (a stripped-down service account): the working folder is all there is.
  return fs::current_path() / APP_FOLDER;
}

bool DataFolder::ensure(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // One level at a time, so that every level made here is private to the user.
  fs::path built;
  for (const auto& part : folder) {
    built /= part;
    if (fs::is_directory(built, ec)) continue;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(folder, ec);
}

}  // namespace tessaland
