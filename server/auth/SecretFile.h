#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tessaland::server {

// Refusal to use a secret file, with a message fit for the operator.
class SecretFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The service's 32-byte signing secret, kept as one line of Base64url in a
// file only its owner may read. Made on first start; a file that its group
// or others may read, or that does not hold a secret, is refused.
std::string loadOrCreateSecret(const std::filesystem::path &path);

} // namespace tessaland::server
