/*
 * Keeps one unfinished game as two entries of the settings store: the save text, and a JSON object
 * that pairs the points by kind with a digest of that text. write() updates both before a single
 * flush, and keptKinds() recomputes the digest from the text it is given, so points come back for
 * that exact text alone. setAside() copies a text to a file next to the store and then clears both
 * entries.
 */
#include "app/table/LocalGameSave.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/platform/AtomicFile.h"
#include "app/platform/SettingsStore.h"

namespace tessaland {

namespace fs = std::filesystem;

LocalGameSave::LocalGameSave(SettingsStore& store, std::string key, std::string kindsKey)
    : store_(store), key_(std::move(key)), kindsKey_(std::move(kindsKey)) {}

std::string LocalGameSave::digest(const std::string& text) {
  // FNV-1a: the same text gives the same digest in every build and run.
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

bool LocalGameSave::write(const std::string& text, const std::optional<ScoreKindTally>& kinds) {
  const std::string kept =
      kinds ? nlohmann::json{{KINDS_SAVE, digest(text)}, {KINDS_POINTS, *kinds}}.dump() : std::string();
  // Equal values are not enough: a dirty store still has changes that are not on disk. has() tells
  // a missing points entry from one that holds an empty string.
  if (!store_.dirty() && store_.getString(key_) == text && store_.getString(kindsKey_) == kept &&
      store_.has(kindsKey_) == kinds.has_value()) {
    return true;
  }
  store_.setString(key_, text);
  if (kinds) {
    store_.setString(kindsKey_, kept);
  } else {
    store_.remove(kindsKey_);
  }
  return store_.flush();
}

std::optional<ScoreKindTally> LocalGameSave::keptKinds(const std::string& text) const {
  // With exceptions turned off, unreadable text parses to a discarded value, which the is_object()
  // test below turns away.
  const nlohmann::json kept = nlohmann::json::parse(store_.getString(kindsKey_), nullptr, false);
  if (!kept.is_object() || kept.value(KINDS_SAVE, std::string()) != digest(text)) return std::nullopt;
  const auto points = kept.find(KINDS_POINTS);
  if (points == kept.end()) return std::nullopt;
  try {
    return points->get<ScoreKindTally>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void LocalGameSave::clear() {
  // Both removals run before the test; written inside the ||, a successful first one would skip
  // the second.
  const bool save = store_.remove(key_);
  const bool kinds = store_.remove(kindsKey_);
  if (save || kinds) store_.flush();
}

std::optional<fs::path> LocalGameSave::setAside(const std::string& text) {
  std::optional<fs::path> written;
  const fs::path folder = store_.path().parent_path();
  std::error_code ec;
  for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
    const fs::path candidate = folder / (key_ + SettingsStore::BROKEN_SUFFIX + std::to_string(n));
    // symlink_status does not follow links, so a dangling link also counts as taken. With -1 and
    // -2 present, -3 is tried, and a failed write there ends the search too.
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    if (AtomicFile::write(candidate, text)) written = candidate;
    break;
  }
  clear();
  return written;
}

}  // namespace tessaland
