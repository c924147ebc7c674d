/*
 * Checks that the first call for a path makes the secret file, that a later one returns the same
 * bytes, and that wider permissions or unusable content end in SecretFileError.
 */
#include "tests/server/TempFolder.h"

#include "server/auth/SecretFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

using namespace tessaland::server;

TEST(SecretFile, IsMadeOwnerOnlyOnFirstUseAndReadBackAfter) {
  TempFolder folder;
  auto path = folder.path() / "secret.key";
  std::string secret = loadOrCreateSecret(path);
  EXPECT_EQ(secret.size(), 32u);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(loadOrCreateSecret(path), secret);
  EXPECT_NE(loadOrCreateSecret(folder.path() / "other.key"), secret);
}

TEST(SecretFile, IsRefusedWhenOthersMayReadItOrItHoldsNoSecret) {
  TempFolder folder;
  auto path = folder.path() / "secret.key";
  loadOrCreateSecret(path);
  // Each mode adds bits for group or others to 0600. Even 0601, which grants no reading, is
  // refused.
  for (mode_t mode : {0640, 0604, 0660, 0606, 0601}) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    EXPECT_THROW(loadOrCreateSecret(path), SecretFileError) << std::oct << mode;
  }
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  EXPECT_NO_THROW(loadOrCreateSecret(path));

  // Truncating keeps the mode at 0600, so only the content can cause this refusal.
  std::ofstream(path, std::ios::trunc) << "short\n";
  EXPECT_THROW(loadOrCreateSecret(path), SecretFileError);
  EXPECT_THROW(loadOrCreateSecret(folder.path()), SecretFileError); // a folder
}
