#pragma once
// The remembered login in a file of the user's data folder that only the user
// can read (mode 0600). Used where no desktop keyring answers.

#include <filesystem>
#include <optional>
#include <string>

#include "app/platform/CredentialBackend.h"

namespace tessaland {

class FileCredentialBackend final : public CredentialBackend {
 public:
  static constexpr const char* FILE_NAME = "credentials.json";
  static constexpr const char* USERNAME_FIELD = "username";
  static constexpr const char* PASSWORD_FIELD = "password";

  explicit FileCredentialBackend(std::filesystem::path folder);

  const std::filesystem::path& path() const { return path_; }

  const char* name() const override { return "file"; }
  // Written with mode 0600 whatever the umask, by atomic replacement.
  bool save(const std::string& username, const std::string& password) override;
  // None for a missing or corrupt file, for anything but a regular file (a
  // link is not followed) and for a file owned by someone else. A file that
  // others may read is narrowed to 0600 first.
  std::optional<Credential> load() override;
  bool clear() override;

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

}  // namespace tessaland
