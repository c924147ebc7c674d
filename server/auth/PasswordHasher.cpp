/*
 * Hashes and checks passwords with libsodium's Argon2id at the cost given to the constructor. The
 * cost is stored inside the hash text, so checking needs only that text and the password.
 */
#include "server/auth/PasswordHasher.h"

#include "server/auth/Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace tessaland::server {

HashCost HashCost::production() { return {2, size_t{19} * 1024 * 1024}; }

HashCost HashCost::cheapForTests() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

PasswordHasher::PasswordHasher(HashCost cost) : cost_(cost) {
  crypto::init();
  // Must follow init, as it draws random bytes. The dummy is hashed at this object's cost, so
  // verifyNothing takes as long as checking a hash made here.
  dummyHash_ = hash(crypto::randomToken());
}

std::string PasswordHasher::hash(std::string_view password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.passes, cost_.memoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory for a password hash");
  }
  return std::string(out);
}

bool PasswordHasher::verify(const std::string &storedHash, std::string_view password) const {
  return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verifyNothing(std::string_view password) const { (void)verify(dummyHash_, password); }

} // namespace tessaland::server
