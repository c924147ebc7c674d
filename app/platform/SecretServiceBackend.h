#pragma once
// The remembered login in the desktop keyring, through libsecret. The library
// is opened at run time, so the app starts and runs where it is not installed;
// then loaded() is false and every operation fails quietly.

#include <memory>
#include <optional>
#include <string>

#include "app/platform/CredentialBackend.h"

namespace tessaland {

class SecretServiceBackend final : public CredentialBackend {
 public:
  static constexpr const char* LIBRARY = "libsecret-1.so.0";
  static constexpr const char* SCHEMA_NAME = "org.tessaland.RememberedLogin";
  static constexpr const char* KIND_ATTRIBUTE = "kind";
  static constexpr const char* KIND_VALUE = "remembered-login";
  static constexpr const char* LABEL = "Tessaland remembered login";

  SecretServiceBackend();
  ~SecretServiceBackend() override;

  // The library and every function it needs were found.
  bool loaded() const;
  // A keyring service is reachable: a lookup finished without an error. This
  // may start the keyring daemon through the session bus.
  bool answers();

  const char* name() const override { return "keyring"; }
  bool save(const std::string& username, const std::string& password) override;
  std::optional<Credential> load() override;
  bool clear() override;

  // Whether a session bus is there to ask at all; without one a lookup could
  // only fail, or try to launch a bus of its own.
  static bool sessionBusLikely();

 private:
  struct Library;
  std::unique_ptr<Library> lib_;
};

}  // namespace tessaland
