#pragma once
// Where an unfinished local game waits between runs: one text in the
// settings store under "gameSave_solo" or "gameSave_pass", on disk as soon
// as it changes, so that a kill loses nothing written. A save that cannot be
// continued leaves the store for a file beside it, the way the store moves
// aside a file it cannot read: RESUME no longer offers it, and it is kept
// for a post-mortem.
//
// The saved game has no room for the points by kind, so they wait under a
// key of their own ("scoreKinds_solo", "scoreKinds_pass") with a digest of
// the save they go with: a tally whose save was replaced without it is
// never taken for the new one's.

#include <filesystem>
#include <optional>
#include <string>

#include "core/session/ScoreKinds.h"

namespace tessaland {

class SettingsStore;

class LocalGameSave {
 public:
  static constexpr const char* KINDS_SAVE = "save";
  static constexpr const char* KINDS_POINTS = "points";

  LocalGameSave(SettingsStore& store, std::string key, std::string kindsKey);

  // Stores the text, with the whole game's points by kind when known
  // (otherwise none are kept), and writes the store (atomically); what is
  // already stored and on disk is not written again.
  bool write(const std::string& text, const std::optional<ScoreKindTally>& kinds = std::nullopt);
  // The points by kind kept with that save text; none when they were not
  // kept, cannot be read, or belong to another save.
  std::optional<ScoreKindTally> keptKinds(const std::string& text) const;
  // Removes the save and its points from the store and from the disk.
  void clear();
  // Writes the text to "<key>.broken-<n>" (first free n from 1) beside the
  // store and clears the save. The file written, or none when it could not be.
  std::optional<std::filesystem::path> setAside(const std::string& text);

  // The digest that ties kept points to their save text.
  static std::string digest(const std::string& text);

 private:
  SettingsStore& store_;
  std::string key_;
  std::string kindsKey_;
};

}  // namespace tessaland
