/*
 * Holds the remembered login in one or two owned backends and picks which one serves each call.
 * Saving and loading try the primary first and turn to the fallback when it fails or holds
 * nothing. Adopting an old password goes through the same save, and removes the settings entry
 * only after that succeeded.
 */
#include "app/platform/CredentialStore.h"

#include <utility>

#include "app/platform/FileCredentialBackend.h"
#include "app/platform/SecretServiceBackend.h"
#include "app/platform/SettingsStore.h"

namespace tessaland {

CredentialStore::CredentialStore(const std::filesystem::path& dataFolder, Backing backing) {
  auto file = std::make_unique<FileCredentialBackend>(dataFolder);
  if (backing == Backing::Auto && SecretServiceBackend::sessionBusLikely()) {
    auto keyring = std::make_unique<SecretServiceBackend>();
    // The file backend is moved only once the keyring has answered; otherwise it is still owned
    // here and becomes the primary below, with no fallback.
    if (keyring->answers()) {
      primary_ = std::move(keyring);
      fallback_ = std::move(file);
      return;
    }
  }
  primary_ = std::move(file);
}

CredentialStore::CredentialStore(std::unique_ptr<CredentialBackend> primary,
                                 std::unique_ptr<CredentialBackend> fallback)
    : primary_(std::move(primary)), fallback_(std::move(fallback)) {}

CredentialStore::~CredentialStore() = default;

bool CredentialStore::save(const std::string& username, const std::string& password) {
  if (primary_ && primary_->save(username, password)) {
    if (fallback_) fallback_->clear();
    return true;
  }
  return fallback_ && fallback_->save(username, password);
}

std::optional<Credential> CredentialStore::load() {
  if (primary_) {
    if (auto found = primary_->load()) return found;
  }
  return fallback_ ? fallback_->load() : std::nullopt;
}

bool CredentialStore::clear() {
  bool empty = true;
  if (primary_ && !primary_->clear()) empty = false;
  // Runs even when the primary failed to clear; a null backend counts as empty.
  if (fallback_ && !fallback_->clear()) empty = false;
  return empty;
}

bool CredentialStore::adoptLegacyPassword(SettingsStore& settings) {
  auto legacy = settings.get(SettingsStore::PASSWORD);
  if (!legacy || !legacy->is_string()) return false;
  std::string password = legacy->get<std::string>();
  const bool saved = save(settings.getString(SettingsStore::USERNAME), password);
  // Wiped before the result is checked, so a failed save wipes this copy too.
  wipeSecret(password);
  if (!saved) return false;
  settings.remove(SettingsStore::PASSWORD);
  settings.flush();
  return true;
}

const char* CredentialStore::backendName() const { return primary_ ? primary_->name() : "none"; }

}  // namespace tessaland
