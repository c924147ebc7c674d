#pragma once
// The screens that a screen opens by name because they live in a library
// above its own: the solo set-up opens the game table, the intro opens the
// online login, the login the lobby, the lobby the table. The program fills it before the first screen; a name that
// nobody filled means a build without that screen, and the screen that
// asked tells the player so.

#include <map>
#include <optional>
#include <string>

#include "app/shell/BaseView.h"

namespace tessaland {

class ScreenRegistry {
 public:
  // The names: each is the short class name of the screen it stands for.
  static constexpr const char* TABLE = "GameTableView";
  static constexpr const char* LOGIN = "LoginLobbyView";
  static constexpr const char* LOBBY = "LoggedLobbyView";

  // Replaces whatever was registered under the name.
  void add(const std::string& name, ViewClass view);
  template <class T>
  void add(const std::string& name) {
    add(name, viewClass<T>());
  }
  void remove(const std::string& name);
  // None when nothing is registered under the name.
  std::optional<ViewClass> find(const std::string& name) const;

 private:
  std::map<std::string, ViewClass> screens_;
};

}  // namespace tessaland
