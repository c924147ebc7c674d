#pragma once
// Where an unfinished local game waits between runs: one text in the
// settings store under "gameSave_solo" or "gameSave_pass", on disk as soon
// as it changes, so that a kill loses nothing written. A save that cannot be
// continued leaves the store for a file beside it, the way the store moves
// aside a file it cannot read: RESUME no longer offers it, and it is kept
// for a post-mortem.

#include <filesystem>
#include <optional>
#include <string>

namespace tessaland {

class SettingsStore;

class LocalGameSave {
 public:
  LocalGameSave(SettingsStore& store, std::string key);

  // Stores the text and writes the store (atomically); a text that is
  // already stored and on disk is not written again.
  bool write(const std::string& text);
  // Removes the save from the store and from the disk.
  void clear();
  // Writes the text to "<key>.broken-<n>" (first free n from 1) beside the
  // store and clears the save. The file written, or none when it could not be.
  std::optional<std::filesystem::path> setAside(const std::string& text);

 private:
  SettingsStore& store_;
  std::string key_;
};

}  // namespace tessaland
