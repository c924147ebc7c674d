#pragma once
// The device-local settings store "tessalandSettings": one JSON object in the
// user's data folder whose values are texts, numbers or booleans and keep
// their type. Changes stay in memory until flush(); a store dropped with
// unsaved changes writes them on the way out, the way the platform writes an
// open store when the app ends. Every write replaces the file atomically.
//
// A store is opened once per run, so what it tells of trouble it tells once:
// how the opening went (opening()) and the first write that failed
// (onWriteFailure).
//
// The remembered password is never written here (see CredentialStore): a set
// of "password" is refused. A value left under that key by an older build can
// still be read and removed.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tessaland {

class SettingsStore {
 public:
  static constexpr const char* STORE_NAME = "tessalandSettings";
  static constexpr const char* FILE_EXTENSION = ".json";
  static constexpr const char* BROKEN_SUFFIX = ".broken-";

  // Keys of the store.
  static constexpr const char* SELECTED_LANG = "selectedLang";
  static constexpr const char* RULES_ASKED = "rulesAsked";
  static constexpr const char* REMEMBER_ME_NEW = "rememberMeNew";
  static constexpr const char* USERNAME = "username";
  static constexpr const char* PASSWORD = "password";
  static constexpr const char* ID = "id";
  static constexpr const char* GAME_SAVE_PREFIX = "gameSave_";
  static constexpr const char* GAME_SAVE_SOLO = "solo";
  static constexpr const char* GAME_SAVE_PASS = "pass";
  static constexpr const char* PLAYER_NAME_SUFFIX = "_player_name";
  static constexpr const char* ROBOT_SELECTED_SUFFIX = "_robot_selected";
  static constexpr const char* ROBOT_LVL_SETTING_SUFFIX = "_robot_lvl_setting";

  // Room the successful password login asks for when it writes the store.
  static constexpr std::size_t LOGIN_FLUSH_MIN_BYTES = 10000;

  // "gameSave_solo" or "gameSave_pass".
  static std::string gameSaveKey(const std::string& mode) { return GAME_SAVE_PREFIX + mode; }
  // colour + "_player_name", colour + "_robot_selected", colour + "_robot_lvl_setting".
  static std::string playerNameKey(const std::string& colour) {
    return colour + PLAYER_NAME_SUFFIX;
  }
  static std::string robotSelectedKey(const std::string& colour) {
    return colour + ROBOT_SELECTED_SUFFIX;
  }
  static std::string robotLevelKey(const std::string& colour) {
    return colour + ROBOT_LVL_SETTING_SUFFIX;
  }

  enum class Opening {
    Read,      // the file was read
    New,       // there was no file
    // The file was not JSON, not an object or far too large: it was renamed
    // to "<name>.json.broken-<n>" (first free n from 1), or is replaced by
    // the next write when it could not be; the store starts empty.
    SetAside,
    // Something the app may not or cannot read is at the path (no
    // permission, a folder, a pipe, a device): it is left as it is, the
    // store starts empty and writes nothing for the rest of the run.
    LeftAlone,
  };

  // Opens the store "<name>.json" in folder; entries whose value is not a
  // text, number or boolean are dropped. Warnings go to stderr; they name
  // files and keys, never values.
  explicit SettingsStore(std::filesystem::path folder, std::string name = STORE_NAME);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::filesystem::path& path() const { return path_; }
  Opening opening() const { return opening_; }
  // Where a broken file was moved at opening; none when the file was fine.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
  // notice runs once, at the first write that fails (at once when one has
  // failed already); the refused writes of a store left alone are not
  // failures, the opening told of them.
  void onWriteFailure(std::function<void()> notice);

  bool has(const std::string& key) const;
  // The stored value as it is; none when absent.
  std::optional<nlohmann::json> get(const std::string& key) const;
  // The value when it has the asked type, else fallback.
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  double getNumber(const std::string& key, double fallback = 0) const;
  bool getBool(const std::string& key, bool fallback = false) const;

  // Stores a text, number or boolean. False, with nothing changed, for any
  // other kind of value and for the key "password".
  bool set(const std::string& key, const nlohmann::json& value);
  bool setString(const std::string& key, const std::string& value);
  // Whole numbers are written without a fraction.
  bool setNumber(const std::string& key, double value);
  bool setBool(const std::string& key, bool value);
  // True when the key was there.
  bool remove(const std::string& key);

  // Writes the store to disk now. With minBytes, fails unless the folder's
  // file system has at least that much room (or the store's size, when
  // larger). On failure the file on disk is unchanged and the changes stay
  // pending. Always false for a store left alone.
  bool flush(std::size_t minBytes = 0);
  bool save() { return flush(); }
  bool dirty() const { return dirty_; }

  // Every entry, for test hooks and scene dumps; a legacy "password" value is
  // masked.
  nlohmann::json toJson() const;

 private:
  void open();
  void setAsideBroken(const std::string& problem);
  void writeFailed();

  std::filesystem::path folder_;
  std::filesystem::path path_;
  Opening opening_ = Opening::New;
  std::optional<std::filesystem::path> setAside_;
  nlohmann::json values_ = nlohmann::json::object();
  bool dirty_ = false;
  bool writeFailed_ = false;
  std::function<void()> writeFailureNotice_;
};

}  // namespace tessaland
