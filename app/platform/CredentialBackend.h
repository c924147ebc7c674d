#pragma once
// One place that can hold the remembered login. Implementations never log,
// print or trace the password.

#include <optional>
#include <string>
#include <utility>

namespace tessaland {

// Username, password.
using Credential = std::pair<std::string, std::string>;

class CredentialBackend {
 public:
  virtual ~CredentialBackend() = default;

  // "keyring", "file", ...: for diagnostics only.
  virtual const char* name() const = 0;
  // Replaces what is held. False when it could not be stored.
  virtual bool save(const std::string& username, const std::string& password) = 0;
  // None when nothing (readable) is held.
  virtual std::optional<Credential> load() = 0;
  // Forgets what is held; true when nothing is held afterwards.
  virtual bool clear() = 0;
};

// Overwrites a text that held a secret before its memory is given back.
void wipeSecret(std::string& text);

}  // namespace tessaland
