/*
 * Runs the data folder and atomic file helpers on real files and checks modes, folder entries and
 * contents afterwards. Tests build their state in a TempFolder of their own, call the helper, then
 * look at the disk or read the file back. The umask and the thread's capabilities outlast a call,
 * so scope guards change them and put them back. The last test lets child processes die in the
 * middle of a write, to get the leftovers that the clean-up has to find.
 */
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/platform/AtomicFile.h"
#include "app/platform/DataFolder.h"
#include "tests/app/platform/FileFaults.h"
#include "tests/app/platform/TempFolder.h"

namespace tessaland {
namespace {

namespace fs = std::filesystem;
using testing::BoundSocket;
using testing::finishesPromptly;
using testing::TempFolder;
using testing::WithoutFileOverride;

// Sets the umask for one scope.
class ScopedUmask {
 public:
  // umask() returns the mask it replaces, which is what the destructor puts back. The mask belongs
  // to the whole process, so other threads see the change too.
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// Drops the file type bits and keeps permissions, set-id and sticky bits: a regular file's 0100644
// gives 0644. stat() follows links, so a link reports its target's mode.
mode_t modeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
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
  // Paths compare element by element: the doubled slash in the first row makes no difference to
  // the comparison, but a trailing slash counts as an empty last element, so the expected path
  // must keep it.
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
    // Answers from the row alone, so the HOME and XDG_DATA_HOME of whoever runs the tests play no
    // part.
    auto env = [&c](const std::string& name) -> std::optional<std::string> {
      if (name == "XDG_DATA_HOME") return c.xdg;
      if (name == "HOME") return c.home;
      return std::nullopt;
    };
    EXPECT_EQ(DataFolder::resolve(c.overrideDir, env), c.expected) << c.what;
  }
}

TEST(DataFolderTest, ARelativeOverrideIsMadeAbsolute) {
  // With no variable set, the result can come from the override alone.
  auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  const fs::path resolved = DataFolder::resolve(fs::path("some/data"), none);
  EXPECT_TRUE(resolved.is_absolute());
  EXPECT_EQ(resolved, (fs::current_path() / "some/data").lexically_normal());
}

TEST(DataFolderTest, EnsureMakesEveryMissingLevelPrivate) {
  TempFolder folder;
  // With a mask of 0 nothing is stripped from the mode that ensure() asks for, so 0700 has to be
  // its own doing. Under a mask of 077 even a request for 0777 would end as 0700 and the test
  // would prove nothing.
  ScopedUmask open(0);
  const fs::path deep = folder / "one" / "two" / "three";
  ASSERT_TRUE(DataFolder::ensure(deep));
  EXPECT_EQ(modeOf(folder / "one"), 0700u);
  EXPECT_EQ(modeOf(deep), 0700u);
  // A folder that is already there counts as success.
  EXPECT_TRUE(DataFolder::ensure(deep));

  // A plain file blocks the path both as its last part and as a parent of it.
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(DataFolder::ensure(folder / "file"));
  EXPECT_FALSE(DataFolder::ensure(folder / "file" / "below"));
}

TEST(AtomicFileTest, ReadTellsWhyAFileCannotBeRead) {
  TempFolder folder;
  std::ofstream(folder / "ok") << "hello";
  std::ofstream(folder / "big") << std::string(100, 'x');
  std::ofstream(folder / "locked") << "private";
  fs::permissions(folder / "locked", fs::perms::none);
  fs::create_directory(folder / "dir");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  const BoundSocket socket(folder / "socket");
  // /dev/zero never ends, so a reader that skipped the type check would fill up to the limit and
  // not report NotAFile.
  fs::create_symlink("/dev/zero", folder / "device");
  fs::create_symlink(folder / "ok", folder / "link");

  using Status = AtomicFile::ReadStatus;
  using Links = AtomicFile::Links;
  struct Case {
    const char* name;
    std::size_t limit;
    Links links;
    Status status;
    std::string contents;
  };
  const std::size_t max = AtomicFile::MAX_READ_BYTES;
  // The limit is inclusive: the 100-byte file passes at 100 and is TooLarge at 99. A failed read
  // leaves contents empty, with no partial data.
  const std::vector<Case> cases = {
      {"ok", max, Links::Follow, Status::Ok, "hello"},
      {"absent", max, Links::Follow, Status::Missing, ""},
      {"locked", max, Links::Follow, Status::Unreadable, ""},
      {"dir", max, Links::Follow, Status::NotAFile, ""},
      {"fifo", max, Links::Follow, Status::NotAFile, ""},
      {"socket", max, Links::Follow, Status::NotAFile, ""},
      {"device", max, Links::Follow, Status::NotAFile, ""},
      {"link", max, Links::Follow, Status::Ok, "hello"},
      {"link", max, Links::Refuse, Status::NotAFile, ""},
      {"big", 99, Links::Follow, Status::TooLarge, ""},
      {"big", 100, Links::Follow, Status::Ok, std::string(100, 'x')},
  };
  // Comes after the set-up, just before the reads. On Linux a new thread starts with its creator's
  // capabilities, so the reading thread started by finishesPromptly() is held to the file modes
  // too.
  const WithoutFileOverride asAnyUser;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    AtomicFile::ReadResult result;
    // A pipe with no writer must not hold the reader up.
    const auto read = [&] { result = AtomicFile::read(folder / c.name, c.limit, c.links); };
    // The FIFO is passed for each row, so a reader stuck on it is released and the test fails
    // instead of hanging. The thread has been joined by the time result is looked at.
    ASSERT_TRUE(finishesPromptly(read, folder / "fifo"));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.contents, c.contents);
  }
}

TEST(AtomicFileTest, WriteSetsTheModeWhateverTheUmask) {
  TempFolder folder;
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  // The rows share one target, so the third must turn an existing 0600 file into 0644. In the
  // last, a plain open() with 0644 under mask 077 would give 0600.
  const std::vector<Case> cases = {{0, 0600}, {022, 0600}, {0, 0644}, {077, 0644}};
  for (const auto& c : cases) {
    ScopedUmask mask(c.umask);
    const fs::path target = folder / "f";
    ASSERT_TRUE(AtomicFile::write(target, "data", c.mode));
    EXPECT_EQ(modeOf(target), c.mode) << std::oct << c.umask << " " << c.mode;
  }
}

TEST(AtomicFileTest, WriteReplacesTheWholeFile) {
  TempFolder folder;
  const fs::path target = folder / "f";
  // Long first, then short: writing over the old bytes in place would leave 9995 of them behind
  // "short".
  ASSERT_TRUE(AtomicFile::write(target, std::string(10000, 'a')));
  ASSERT_TRUE(AtomicFile::write(target, "short"));
  EXPECT_EQ(AtomicFile::read(target).contents, "short");
  ASSERT_TRUE(AtomicFile::write(target, ""));
  EXPECT_EQ(AtomicFile::read(target).status, AtomicFile::ReadStatus::Ok);
  EXPECT_EQ(AtomicFile::read(target).contents, "");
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

  // write() does not make missing parent folders.
  EXPECT_FALSE(AtomicFile::write(folder / "no-such-folder" / "f", "x"));
}

// Writes the file and is killed in the middle: the file size limit stops it
// with SIGXFSZ while its temporary file is being filled.
void killedWhileWriting(const fs::path& target) {
  // SIGXFSZ dumps core by default; a limit of 0 keeps the repeated kills from leaving core files.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  // The text is 1048576 bytes, 256 times this limit, so the write cannot complete. The limits stay
  // for the life of the process, so call this in a child process only.
  const rlimit small{4096, 4096};
  ::setrlimit(RLIMIT_FSIZE, &small);
  AtomicFile::write(target, std::string(1 << 20, 'x'));
  // Reached if the signal did not come. An ordinary exit is not a kill by SIGXFSZ, so EXPECT_EXIT
  // then fails.
  std::_Exit(0);
}

TEST(AtomicFileDeathTest, TemporariesOfKilledWritersAreRemovedAndNothingElse) {
  // The fast style forks and goes straight on in the child, which therefore writes into this same
  // folder. The threadsafe style would run the test again from its start, with another TempFolder.
  GTEST_FLAG_SET(death_test_style, "fast");
  TempFolder folder;
  const fs::path target = folder / "tessalandSettings.json";
  ASSERT_TRUE(AtomicFile::write(target, "{}"));
  for (int i = 0; i < 20; ++i) EXPECT_EXIT(killedWhileWriting(target), ::testing::KilledBySignal(SIGXFSZ), "");
  // 20 leftovers plus the settings file: no killed writer reused or removed an earlier one's
  // temporary.
  ASSERT_EQ(folder.entries().size(), 21u);

  // Another program's file, and the temporary of a writer still at work,
  // which holds a lock on it as write() does.
  std::ofstream(folder / "notes.tmp-abcdef") << "not ours";
  const fs::path live = folder / ".credentials.json.tmp-Ab12Cd";
  const int liveFd = ::open(live.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(liveFd, 0);
  // A flock belongs to the open file, not to the process, so it also blocks a second open of the
  // same file from within this test.
  ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

  EXPECT_EQ(AtomicFile::removeStaleTemporaries(folder.path()), 20u);
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{".credentials.json.tmp-Ab12Cd", "notes.tmp-abcdef", "tessalandSettings.json"}));
  EXPECT_EQ(AtomicFile::read(target).contents, "{}");
  ::close(liveFd);
  // Closing the descriptor gave up the lock, and the same file now counts as stale: the lock was
  // all that kept it.
  EXPECT_EQ(AtomicFile::removeStaleTemporaries(folder.path()), 1u);
}

}  // namespace
}  // namespace tessaland
