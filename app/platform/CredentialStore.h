#pragma once
// The remembered login of the automatic login. It lives in the desktop
// keyring when one answers, else in a file only the user can read in the
// data folder; never in the plain settings store.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/CredentialBackend.h"

namespace tessaland {

class SettingsStore;

class CredentialStore {
 public:
  enum class Backing {
    Auto,      // the keyring when one answers, else the private file
    FileOnly,  // the private file; headless runs and tests, which must not touch a keyring
  };

  explicit CredentialStore(const std::filesystem::path& dataFolder,
                           Backing backing = Backing::Auto);
  // primary first; fallback (may be null) when primary cannot save, and for
  // a login that an earlier run left there.
  CredentialStore(std::unique_ptr<CredentialBackend> primary,
                  std::unique_ptr<CredentialBackend> fallback);
  ~CredentialStore();
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;

  // Stores the login in the primary backend and drops any copy left in the
  // fallback; when the primary fails, stores it in the fallback.
  bool save(const std::string& username, const std::string& password);
  // The primary's login, else the fallback's.
  std::optional<Credential> load();
  // Forgets the login everywhere; true when both places are empty afterwards.
  bool clear();

  // Moves a "password" that an older build left in the plain settings store
  // (with that store's "username") in here, then removes it there and writes
  // the settings to disk. True when a password was moved.
  bool adoptLegacyPassword(SettingsStore& settings);

  // "keyring" or "file": where a save goes first.
  const char* backendName() const;

 private:
  std::unique_ptr<CredentialBackend> primary_;
  std::unique_ptr<CredentialBackend> fallback_;
};

}  // namespace tessaland
