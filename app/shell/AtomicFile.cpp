/*
 * Reads files whole and replaces them through a temporary file in the same folder. write finishes
 * and syncs the temporary file before renaming it over the target, and that order keeps the old
 * contents in place until the new ones are complete. Descriptor closes the file on every early
 * return.
 */
#include "shell/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tessaland {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor once; closeChecked() reports the result for writes,
// where a failing close can mean lost data.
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
  // Gives up the descriptor before closing it, so the destructor cannot close the same number
  // again after another file has been given it.
  bool closeChecked() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// write may take fewer bytes than offered: if 60 of 100 are taken, the loop goes on with the last
// 40. An interrupted call is repeated.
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

// Best effort: the rename has already happened, so a failure here is not reported.
void syncFolder(const fs::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

AtomicFile::ReadResult AtomicFile::read(const fs::path& path, std::size_t maxBytes) {
  ReadResult result;
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file.valid()) {
    result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > maxBytes) {
    result.status = ReadStatus::Unreadable;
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
    result.contents.append(buffer.data(), static_cast<std::size_t>(n));
    // The fstat size is only a first test; a file can grow while it is read, so the limit is
    // applied again to what arrived.
    if (result.contents.size() > maxBytes) {
      result.status = ReadStatus::Unreadable;
      result.contents.clear();
      return result;
    }
  }
  result.status = ReadStatus::Ok;
  return result;
}

bool AtomicFile::write(const fs::path& target, std::string_view contents, mode_t mode) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // A dot name keeps the half-made file out of casual listings.
  std::string leaf = target.filename().string();
  // "config.json" becomes ".config.json.tmp-XXXXXX". mkostemp overwrites the six X's in place,
  // hence the writable, null-terminated copy below.
  leaf.insert(leaf.begin(), '.');
  leaf.append(".tmp-XXXXXX");
  const std::string pattern = (folder / leaf).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  // mkstemp opens with O_CREAT | O_EXCL and mode 0600.
  Descriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (!file.valid()) return false;
  const fs::path temporary(name.data());

  const bool written = ::fchmod(file.get(), mode) == 0 && writeAll(file.get(), contents) &&
                       ::fsync(file.get()) == 0 && file.closeChecked();
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

}  // namespace tessaland
