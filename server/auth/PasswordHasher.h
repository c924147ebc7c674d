#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaland::server {

// Argon2id cost of a password hash.
struct HashCost {
  unsigned long long passes;
  size_t memoryBytes;

  // What the service uses: 19 MiB and 2 passes.
  static HashCost production();
  // The cheapest cost libsodium allows; only tests and benchmarks pass it,
  // explicitly, to keep many registrations fast.
  static HashCost cheapForTests();
};

// Argon2id password hashes in libsodium's self-describing text form, so a
// hash made at any cost verifies at its own cost.
class PasswordHasher {
public:
  explicit PasswordHasher(HashCost cost);

  // Throws std::runtime_error when memory for the hash cannot be had.
  std::string hash(std::string_view password) const;
  bool verify(const std::string &storedHash, std::string_view password) const;
  // Spends the time of one verification; used for unknown names so that the
  // answer's timing does not tell which names exist.
  void verifyNothing(std::string_view password) const;

private:
  HashCost cost_;
  std::string dummyHash_;
};

} // namespace tessaland::server
