/*
 * Tests how a remembered login is kept: in a private file, in a primary backend with a fallback,
 * and when moved out of old settings. The file tests use real temporary folders and check
 * permissions, damaged content and odd file types. The store tests put two in-memory fakes behind
 * CredentialStore to see which one receives each call. The remaining tests use the real backends,
 * with the environment changed or the test skipped where the machine matters.
 */
#include "app/platform/CredentialStore.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/platform/FileCredentialBackend.h"
#include "app/platform/SecretServiceBackend.h"
#include "app/platform/SettingsStore.h"
#include "tests/app/platform/FileFaults.h"
#include "tests/app/platform/TempFolder.h"

namespace tessaland {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask drops the
// file type bits: a regular file's 0100600 becomes 0600. If the path is missing, the zeroed struct
// gives 0, which matches no expected mode.
mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// umask returns the mask it replaces, which is kept for the destructor. The mask belongs to the
// whole process, so without the restore it would leak into later tests.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, because getenv's pointer may not survive setenv or
  // unsetenv. The name is kept as a bare pointer and must outlive this object, as a literal does.
  // A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty means the variable was not set, so the destructor removes it again; a variable set to ""
  // is restored as "".
  std::optional<std::string> old_;
};

TEST(FileCredentialBackendTest, RoundTripsALoginInAFileOnlyTheUserCanRead) {
  const std::vector<Credential> logins = {
      {"anna", "hunter2"},
      {"Zoë \"Z\" Łukasz", "p\\a\"ss\nword with ünïcödé"},
      {"", ""},
  };
  // Under these masks a file created with the usual 0666 would end up as 0666 or 0644, so 0600
  // shows that the backend narrows the mode itself.
  for (mode_t umask : {mode_t{0}, mode_t{022}}) {
    ScopedUmask mask(umask);
    TempFolder folder;
    FileCredentialBackend backend(folder / "data");
    // Each save goes over the previous login in the same file, so this also covers replacing, down
    // to an empty name and password, which still load as a login and not as none.
    for (const auto& login : logins) {
      ASSERT_TRUE(backend.save(login.first, login.second));
      EXPECT_EQ(modeOf(backend.path()), 0600u) << std::oct << umask;
      EXPECT_EQ(backend.load(), login);
    }
    EXPECT_EQ(backend.path().filename(), FileCredentialBackend::FILE_NAME);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"data"});
    EXPECT_EQ(modeOf(folder / "data"), 0700u);
  }
}

TEST(FileCredentialBackendTest, ClearForgetsTheLogin) {
  TempFolder folder;
  FileCredentialBackend backend(folder.path());
  // Clearing when nothing is stored counts as success, both before the first save and after an
  // earlier clear.
  EXPECT_TRUE(backend.clear());
  ASSERT_TRUE(backend.save("anna", "hunter2"));
  EXPECT_TRUE(backend.clear());
  EXPECT_FALSE(fs::exists(backend.path()));
  EXPECT_EQ(backend.load(), std::nullopt);
  EXPECT_TRUE(backend.clear());
}

TEST(FileCredentialBackendTest, ACorruptFileReadsAsNoLogin) {
  // Covers an empty file, plain text, cut-off JSON, an array in place of an object, missing keys,
  // values that are not strings, and 200 nested open brackets.
  const std::vector<std::string> corrupt = {
      "",
      "hunter2",
      "{\"username\":\"anna\",\"password\":\"hun",
      "[\"anna\",\"hunter2\"]",
      "{\"username\":\"anna\"}",
      "{\"password\":\"hunter2\"}",
      "{\"username\":\"anna\",\"password\":1234}",
      "{\"username\":null,\"password\":\"hunter2\"}",
      std::string(200, '['),
  };
  for (const auto& text : corrupt) {
    TempFolder folder;
    FileCredentialBackend backend(folder.path());
    std::ofstream(backend.path(), std::ios::binary) << text;
    ::chmod(backend.path().c_str(), 0600);
    EXPECT_EQ(backend.load(), std::nullopt) << text;
  }
}

TEST(FileCredentialBackendTest, DoesNotFollowALinkOrReadAFolderOrWaitOnAPipe) {
  TempFolder folder;
  FileCredentialBackend elsewhere(folder / "elsewhere");
  ASSERT_TRUE(elsewhere.save("anna", "hunter2"));

  FileCredentialBackend linked(folder / "linked");
  fs::create_directories(folder / "linked");
  // The target holds a valid login, so a load that followed the link would return it and fail the
  // check.
  fs::create_symlink(elsewhere.path(), linked.path());
  EXPECT_EQ(linked.load(), std::nullopt);

  FileCredentialBackend folderInPlace(folder / "dir");
  fs::create_directories(folderInPlace.path());
  EXPECT_EQ(folderInPlace.load(), std::nullopt);

  FileCredentialBackend pipeInPlace(folder / "pipe");
  fs::create_directories(folder / "pipe");
  ASSERT_EQ(::mkfifo(pipeInPlace.path().c_str(), 0600), 0);
  // Starts with a value, so the final nullopt can only come from load having run and assigned it.
  std::optional<Credential> fromPipe = Credential("x", "y");
  // Opening a pipe for reading normally blocks until a writer appears, and none does here, so load
  // has to avoid that wait.
  EXPECT_TRUE(testing::finishesPromptly([&] { fromPipe = pipeInPlace.load(); }, pipeInPlace.path()));
  EXPECT_EQ(fromPipe, std::nullopt);
}

TEST(FileCredentialBackendTest, AFileOthersCouldReadIsNarrowedOnLoad) {
  TempFolder folder;
  FileCredentialBackend backend(folder.path());
  ASSERT_TRUE(backend.save("anna", "hunter2"));
  ::chmod(backend.path().c_str(), 0644);
  // The login is still returned although the mode was 0644; the load tightens the file rather than
  // rejecting it.
  EXPECT_EQ(backend.load(), Credential("anna", "hunter2"));
  EXPECT_EQ(modeOf(backend.path()), 0600u);
}

// Records what reaches it; save can be made to fail.
class FakeBackend final : public CredentialBackend {
 public:
  explicit FakeBackend(const char* name, bool saves = true) : name_(name), saves_(saves) {}
  const char* name() const override { return name_; }
  bool save(const std::string& user, const std::string& pass) override {
    ++saveCalls;
    if (!saves_) return false;
    held = Credential(user, pass);
    return true;
  }
  std::optional<Credential> load() override { return held; }
  bool clear() override {
    ++clearCalls;
    held.reset();
    return true;
  }

  // Public so that a test can plant a login without going through save, which would raise the call
  // count.
  std::optional<Credential> held;
  int saveCalls = 0;
  int clearCalls = 0;

 private:
  const char* name_;
  bool saves_;
};

// The store owns both fakes; the raw pointers let a test look inside them and are valid only while
// the store lives.
struct Backends {
  FakeBackend* primary;
  FakeBackend* fallback;
  std::unique_ptr<CredentialStore> store;
};

Backends makeStore(bool primarySaves) {
  auto primary = std::make_unique<FakeBackend>("keyring", primarySaves);
  auto fallback = std::make_unique<FakeBackend>("file");
  // The raw pointers must be taken here, before the moves below leave both unique_ptrs null.
  Backends b{primary.get(), fallback.get(), nullptr};
  b.store = std::make_unique<CredentialStore>(std::move(primary), std::move(fallback));
  return b;
}

TEST(CredentialStoreTest, SavesInThePrimaryAndDropsAStaleFallbackCopy) {
  auto b = makeStore(true);
  b.fallback->held = Credential("old", "old-pass");
  ASSERT_TRUE(b.store->save("anna", "hunter2"));
  EXPECT_EQ(b.primary->held, Credential("anna", "hunter2"));
  // A leftover copy would otherwise keep an outdated password in the second place after the new
  // one was saved.
  EXPECT_EQ(b.fallback->held, std::nullopt);
  EXPECT_EQ(b.store->load(), Credential("anna", "hunter2"));
  EXPECT_STREQ(b.store->backendName(), "keyring");
}

TEST(CredentialStoreTest, FallsBackWhenThePrimaryCannotSave) {
  auto b = makeStore(false);
  ASSERT_TRUE(b.store->save("anna", "hunter2"));
  // The fake refuses before storing anything, so the login that load returns has to come from the
  // fallback.
  EXPECT_EQ(b.primary->held, std::nullopt);
  EXPECT_EQ(b.fallback->held, Credential("anna", "hunter2"));
  EXPECT_EQ(b.store->load(), Credential("anna", "hunter2"));
}

TEST(CredentialStoreTest, ClearEmptiesBothPlaces) {
  auto b = makeStore(true);
  b.primary->held = Credential("a", "1");
  b.fallback->held = Credential("b", "2");
  EXPECT_TRUE(b.store->clear());
  EXPECT_EQ(b.store->load(), std::nullopt);
  // Counts are checked as well as contents, since clear must reach both backends and not stop
  // after the first one succeeds.
  EXPECT_EQ(b.primary->clearCalls, 1);
  EXPECT_EQ(b.fallback->clearCalls, 1);
}

TEST(CredentialStoreTest, WithoutASessionBusTheFileIsUsed) {
  // Both variables are removed so that no session bus looks reachable, even on a desktop; the
  // assertion below confirms this before Auto gets to choose a backend.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  ASSERT_FALSE(SecretServiceBackend::sessionBusLikely());
  TempFolder folder;
  CredentialStore store(folder.path(), CredentialStore::Backing::Auto);
  EXPECT_STREQ(store.backendName(), "file");
  ASSERT_TRUE(store.save("anna", "hunter2"));
  EXPECT_EQ(modeOf(folder / FileCredentialBackend::FILE_NAME), 0600u);
  // A second store on the same folder has to read the login from disk, and finds it in the file
  // that Auto chose.
  EXPECT_EQ(CredentialStore(folder.path(), CredentialStore::Backing::FileOnly).load(),
            Credential("anna", "hunter2"));
}

TEST(CredentialStoreTest, ALegacyPasswordMovesOutOfTheSettingsStore) {
  TempFolder folder;
  // Written before the SettingsStore is constructed, so that the old password is already in the
  // folder when the settings open.
  std::ofstream(folder / "tessalandSettings.json")
      << R"({"username":"anna","password":"hunter2","rememberMeNew":true,"id":12})";
  SettingsStore settings(folder.path());
  CredentialStore credentials(folder.path(), CredentialStore::Backing::FileOnly);

  ASSERT_TRUE(credentials.adoptLegacyPassword(settings));
  EXPECT_EQ(credentials.load(), Credential("anna", "hunter2"));
  EXPECT_FALSE(settings.has(SettingsStore::PASSWORD));
  EXPECT_TRUE(settings.getBool(SettingsStore::REMEMBER_ME_NEW));
  // Searches the file itself, because a password gone from memory could still be on disk.
  EXPECT_EQ(readText(settings.path()).find("hunter2"), std::string::npos);
  // Nothing is left to move the second time, which is reported as false.
  EXPECT_FALSE(credentials.adoptLegacyPassword(settings));
}

TEST(SecretServiceBackendTest, FindsEveryFunctionWhereTheLibraryIsInstalled) {
  // Probes for the library separately, so a machine without it skips the test, while an installed
  // library with a function that cannot be found still fails it.
  void* probe = ::dlopen(SecretServiceBackend::LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (probe == nullptr) GTEST_SKIP() << "libsecret is not installed here";
  SecretServiceBackend backend;
  EXPECT_TRUE(backend.loaded());
}

}  // namespace
}  // namespace tessaland
