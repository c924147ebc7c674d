#include "app/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tessaland {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor once.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

constexpr const char* TEMPORARY_MARK = ".tmp-";
constexpr std::size_t TEMPORARY_SUFFIX_CHARS = 6;  // mkstemp's XXXXXX

// "." + name + ".tmp-" + six letters or digits: what write() makes.
bool isTemporaryName(const std::string& leaf) {
  const std::size_t mark = leaf.rfind(TEMPORARY_MARK);
  if (leaf.size() < 2 || leaf[0] != '.' || mark == std::string::npos || mark < 2) return false;
  const std::size_t suffix = mark + std::strlen(TEMPORARY_MARK);
  if (leaf.size() - suffix != TEMPORARY_SUFFIX_CHARS) return false;
  for (std::size_t i = suffix; i < leaf.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(leaf[i]))) return false;
  }
  return true;
}

void syncFolder(const fs::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

AtomicFile::ReadResult AtomicFile::read(const fs::path& path, std::size_t maxBytes, Links links) {
  ReadResult result;
  // Opening a device can do things of its own (a modem hangs up, a tape
  // rewinds): only a regular file is opened. The check is made again on
  // what was opened, as the path may change in between.
  struct stat seen {};
  const int looked = links == Links::Follow ? ::stat(path.c_str(), &seen) : ::lstat(path.c_str(), &seen);
  if (looked == 0 && !S_ISREG(seen.st_mode)) {
    result.status = ReadStatus::NotAFile;
    return result;
  }
  // Non-blocking, so that a pipe put there after the check does not hold
  // the app up; it changes nothing for a regular file.
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (links == Links::Refuse) flags |= O_NOFOLLOW;
  Descriptor file(::open(path.c_str(), flags));
  if (!file.valid()) {
    switch (errno) {
      case ENOENT: result.status = ReadStatus::Missing; break;
      // A socket (ENXIO), a link refused (ELOOP), a device without its driver.
      case ENXIO: case ELOOP: case ENODEV: result.status = ReadStatus::NotAFile; break;
      default: result.status = ReadStatus::Unreadable; break;
    }
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    result.status = ReadStatus::Unreadable;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = ReadStatus::NotAFile;
    return result;
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    result.status = ReadStatus::TooLarge;
    return result;
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::Unreadable;
      result.contents.clear();
      return result;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (result.contents.size() + static_cast<std::size_t>(n) > maxBytes) {
      result.status = ReadStatus::TooLarge;
      result.contents.clear();
      return result;
    }
    result.contents.append(buffer.data(), static_cast<std::size_t>(n));
  }
  result.status = ReadStatus::Ok;
  return result;
}

bool AtomicFile::write(const fs::path& target, std::string_view contents, mode_t mode) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // A dot name keeps the half-made file out of casual listings.
  std::string leaf = target.filename().string();
  leaf.insert(leaf.begin(), '.');
  leaf.append(".tmp-XXXXXX");
  const std::string pattern = (folder / leaf).string();

  // The lock tells removeStaleTemporaries that this writer lives, until the
  // rename; the system drops it when the process dies. Should a remover
  // have taken the new file between its making and the lock, it has no
  // name left (no links) and another is made.
  std::optional<Descriptor> file;
  fs::path temporary;
  for (int attempt = 0; attempt < 3 && !file; ++attempt) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp opens with O_CREAT | O_EXCL and mode 0600.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    file.emplace(fd);
    // A file system without locks: the file stays, unguarded, as removers
    // cannot lock it either.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      file.reset();
      continue;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_nlink == 0) {
      file.reset();
      continue;
    }
    temporary = name.data();
  }
  if (!file) return false;

  // Synced before the rename; close only after it, so the lock covers it.
  const bool written = ::fchmod(file->get(), mode) == 0 && writeAll(file->get(), contents) && ::fsync(file->get()) == 0;
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  file.reset();
  syncFolder(folder);
  return true;
}

std::size_t AtomicFile::removeStaleTemporaries(const fs::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (!isTemporaryName(path.filename().string())) continue;
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // Held by a writer at work (in this process or another): not stale.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace tessaland
