#pragma once
// Where the app keeps what belongs to this user on this machine: the settings
// store, the remembered login's fallback file and the default config file.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessaland {

class DataFolder {
 public:
  // Looks up an environment variable; none when it is not set.
  using Environment = std::function<std::optional<std::string>(const std::string&)>;

  static constexpr const char* APP_FOLDER = "tessaland";

  DataFolder() = delete;

  // The folder, in this order: overrideDir when given (the app's --data-dir),
  // made absolute; $XDG_DATA_HOME/tessaland when that is an absolute path;
  // $HOME/.local/share/tessaland, with the password database's home when HOME
  // is unset. Nothing is created.
  static std::filesystem::path resolve(const std::optional<std::filesystem::path>& overrideDir,
                                       const Environment& env = processEnvironment);

  // Creates the folder and its missing parents (new ones readable by the user
  // only). False when it does not exist afterwards.
  static bool ensure(const std::filesystem::path& folder);

  // The user's home folder: $HOME, else the password database's entry.
  static std::optional<std::filesystem::path> home(const Environment& env = processEnvironment);

  static std::optional<std::string> processEnvironment(const std::string& name);
};

}  // namespace tessaland
