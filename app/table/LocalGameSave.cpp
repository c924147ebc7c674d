#include "app/table/LocalGameSave.h"

#include <limits>
#include <system_error>
#include <utility>

#include "app/platform/AtomicFile.h"
#include "app/platform/SettingsStore.h"

namespace tessaland {

namespace fs = std::filesystem;

LocalGameSave::LocalGameSave(SettingsStore& store, std::string key) : store_(store), key_(std::move(key)) {}

bool LocalGameSave::write(const std::string& text) {
  if (!store_.dirty() && store_.getString(key_) == text) return true;
  store_.setString(key_, text);
  return store_.flush();
}

void LocalGameSave::clear() {
  if (store_.remove(key_)) store_.flush();
}

std::optional<fs::path> LocalGameSave::setAside(const std::string& text) {
  std::optional<fs::path> written;
  const fs::path folder = store_.path().parent_path();
  std::error_code ec;
  for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
    const fs::path candidate = folder / (key_ + SettingsStore::BROKEN_SUFFIX + std::to_string(n));
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    if (AtomicFile::write(candidate, text)) written = candidate;
    break;
  }
  clear();
  return written;
}

}  // namespace tessaland
