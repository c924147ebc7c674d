/*
 * Checks on real files how the data folder is chosen and created, and how a file is read and
 * replaced as a whole. The tests of DataFolder::resolve pass in a lookup function, so the settings
 * of the machine do not matter. The others work in a temporary folder of their own and look at
 * modes, contents and folder entries afterwards. Where the mode is what counts, ScopedUmask fixes
 * the umask first, since it would otherwise depend on who runs the tests.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app_shell/TempFolder.h"
#include "shell/AtomicFile.h"
#include "shell/DataFolder.h"

namespace tessaland {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Sets the umask for one scope.
class ScopedUmask {
 public:
  // umask() sets the new mask and returns the former one, which is kept for the destructor. The
  // mask belongs to the whole process, not to one thread.
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

mode_t modeOf(const fs::path& path) {
  // Starts zeroed, so if stat() fails the mode comes out as 0, which none of the tests expect.
  struct stat info {};
  ::stat(path.c_str(), &info);
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100600 becomes 0600.
  return info.st_mode & 07777;
}

TEST(DataFolderTest, ResolvesFromOverrideThenXdgThenHome) {
  struct Case {
    const char* what;
    std::optional<fs::path> overrideDir;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
  };
  // An override is used as it is, only normalised: the double slash goes and the closing one
  // stays. The other sources get the app's own folder name added. A relative or empty XDG value
  // falls through to HOME.
  const std::vector<Case> cases = {
      {"override wins", fs::path("/srv/play//data/"), "/x", "/home/u", "/srv/play/data/"},
      {"xdg", std::nullopt, "/xdg/data", "/home/u", "/xdg/data/tessaland"},
      {"relative xdg is ignored", std::nullopt, "rel/data", "/home/u",
       "/home/u/.local/share/tessaland"},
      {"empty xdg is ignored", std::nullopt, "", "/home/u", "/home/u/.local/share/tessaland"},
      {"home only", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/tessaland"},
      {"empty override is no override", fs::path(), "/xdg", "/home/u", "/xdg/tessaland"},
  };
  for (const auto& c : cases) {
    // Answers from the case instead of the real environment. No value means that the variable is
    // unset, which is a different case from an empty one.
    auto env = [&c](const std::string& name) -> std::optional<std::string> {
      if (name == "XDG_DATA_HOME") return c.xdg;
      if (name == "HOME") return c.home;
      return std::nullopt;
    };
    EXPECT_EQ(DataFolder::resolve(c.overrideDir, env), c.expected) << c.what;
  }
}

TEST(DataFolderTest, ARelativeOverrideIsMadeAbsolute) {
  auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  const fs::path resolved = DataFolder::resolve(fs::path("some/data"), none);
  EXPECT_TRUE(resolved.is_absolute());
  EXPECT_EQ(resolved, (fs::current_path() / "some/data").lexically_normal());
}

TEST(DataFolderTest, EnsureMakesEveryMissingLevelPrivate) {
  TempFolder folder;
  // A umask of 0 takes no bits away, so the 0700 below can only come from ensure() itself.
  ScopedUmask open(0);
  const fs::path deep = folder / "one" / "two" / "three";
  ASSERT_TRUE(DataFolder::ensure(deep));
  // The levels in between must be private too, not just the last one.
  EXPECT_EQ(modeOf(folder / "one"), 0700u);
  EXPECT_EQ(modeOf(deep), 0700u);
  // A folder that is already there counts as success.
  EXPECT_TRUE(DataFolder::ensure(deep));

  // A plain file in the way is a failure, both as the folder itself and as a level above it.
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(DataFolder::ensure(folder / "file"));
  EXPECT_FALSE(DataFolder::ensure(folder / "file" / "below"));
}

TEST(AtomicFileTest, ReadTellsMissingFromUnreadable) {
  TempFolder folder;
  std::ofstream(folder / "ok") << "hello";
  std::ofstream(folder / "big") << std::string(100, 'x');
  fs::create_directory(folder / "dir");

  struct Case {
    const char* name;
    std::size_t limit;
    AtomicFile::ReadStatus status;
    std::string contents;
  };
  // The limit is inclusive: 100 bytes pass with a limit of 100 and are refused with 99. A refused
  // file yields no contents at all, not its first 99 bytes.
  const std::vector<Case> cases = {
      {"ok", AtomicFile::MAX_READ_BYTES, AtomicFile::ReadStatus::Ok, "hello"},
      {"absent", AtomicFile::MAX_READ_BYTES, AtomicFile::ReadStatus::Missing, ""},
      {"dir", AtomicFile::MAX_READ_BYTES, AtomicFile::ReadStatus::Unreadable, ""},
      {"big", 99, AtomicFile::ReadStatus::Unreadable, ""},
      {"big", 100, AtomicFile::ReadStatus::Ok, std::string(100, 'x')},
  };
  for (const auto& c : cases) {
    const auto result = AtomicFile::read(folder / c.name, c.limit);
    EXPECT_EQ(result.status, c.status) << c.name << " " << c.limit;
    EXPECT_EQ(result.contents, c.contents) << c.name << " " << c.limit;
  }
}

TEST(AtomicFileTest, WriteSetsTheModeWhateverTheUmask) {
  TempFolder folder;
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  // With a umask of 077, creating a file with 0644 would normally leave 0600, yet 0644 is
  // expected.
  const std::vector<Case> cases = {{0, 0600}, {022, 0600}, {0, 0644}, {077, 0644}};
  for (const auto& c : cases) {
    ScopedUmask mask(c.umask);
    // The same file is written each time, so the later cases also cover replacing a file that has
    // another mode.
    const fs::path target = folder / "f";
    ASSERT_TRUE(AtomicFile::write(target, "data", c.mode));
    EXPECT_EQ(modeOf(target), c.mode) << std::oct << c.umask << " " << c.mode;
  }
}

TEST(AtomicFileTest, WriteReplacesTheWholeFile) {
  TempFolder folder;
  const fs::path target = folder / "f";
  ASSERT_TRUE(AtomicFile::write(target, std::string(10000, 'a')));
  // Nothing of the 10000 bytes may remain behind the shorter text.
  ASSERT_TRUE(AtomicFile::write(target, "short"));
  EXPECT_EQ(AtomicFile::read(target).contents, "short");
  ASSERT_TRUE(AtomicFile::write(target, ""));
  // An empty file reads as Ok, unlike one that is missing.
  EXPECT_EQ(AtomicFile::read(target).status, AtomicFile::ReadStatus::Ok);
  EXPECT_EQ(AtomicFile::read(target).contents, "");
  // The target is the only entry, so no temporary file was left beside it.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"f"});
}

TEST(AtomicFileTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  TempFolder folder;
  // rename() cannot put a file over a folder, so the last step fails.
  const fs::path target = folder / "target";
  fs::create_directory(target);
  std::ofstream(target / "inside") << "keep";
  EXPECT_FALSE(AtomicFile::write(target, "new"));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"target"});

  // Writing does not create missing parent folders.
  EXPECT_FALSE(AtomicFile::write(folder / "no-such-folder" / "f", "x"));
}

}  // namespace
}  // namespace tessaland
