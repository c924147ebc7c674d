/*
 * Keeps one login as a small JSON object in a file and reads it back only when the file passes
 * checks on kind, owner and size. Saving ensures the folder exists, then hands the text to
 * AtomicFile; loading goes through readOwnPrivateFile, then parses the text and requires both
 * fields to be strings. Both overwrite their text buffer once it has been used. load answers
 * nullopt alike for a missing, refused or malformed file.
 */
#include "app/platform/FileCredentialBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/platform/AtomicFile.h"
#include "app/platform/DataFolder.h"
#include "core/model/serialization/RecordError.h"
#include "core/model/serialization/RecordReader.h"

namespace tessaland {

namespace fs = std::filesystem;
using nlohmann::json;

void wipeSecret(std::string& text) {
  // Writing through volatile keeps the compiler from dropping the zeroing as dead stores. It must
  // come before clear(), which sets size() to 0 and would leave the loop nothing to do.
  volatile char* bytes = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = '\0';
  text.clear();
}

namespace {

// A login is a few dozen bytes; anything near this is not ours.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

std::optional<std::string> readOwnPrivateFile(const fs::path& path) {
  // Only a regular file is opened (a device may act on being opened), and
  // without blocking, should a pipe take its place in between.
  struct stat seen {};
  if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> result;
  struct stat info {};
  // Checked again on the open descriptor, because the path may have come to name another file
  // since lstat.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      static_cast<std::size_t>(info.st_size) <= MAX_FILE_BYTES) {
    if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // A file that shrank meanwhile ends the loop early with n == 0; the part already read is wiped
    // and nothing is returned.
    if (got == text.size()) {
      result = std::move(text);
    } else {
      wipeSecret(text);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

FileCredentialBackend::FileCredentialBackend(fs::path folder)
    : folder_(std::move(folder)), path_(folder_ / FILE_NAME) {}

bool FileCredentialBackend::save(const std::string& username, const std::string& password) {
  if (!DataFolder::ensure(folder_)) return false;
  std::string text = json{{USERNAME_FIELD, username}, {PASSWORD_FIELD, password}}.dump();
  const bool ok = AtomicFile::write(path_, text, 0600);
  wipeSecret(text);
  return ok;
}

std::optional<Credential> FileCredentialBackend::load() {
  std::optional<std::string> text = readOwnPrivateFile(path_);
  if (!text) return std::nullopt;
  std::optional<Credential> result;
  json parsed;
  try {
    parsed = record::parseRecordText(*text);
  } catch (const RecordError&) {
    // Null is not an object, so malformed text still reaches the wipe below and then gives an
    // empty result.
    parsed = nullptr;
  }
  wipeSecret(*text);
  if (parsed.is_object()) {
    auto user = parsed.find(USERNAME_FIELD);
    auto pass = parsed.find(PASSWORD_FIELD);
    if (user != parsed.end() && user->is_string() && pass != parsed.end() && pass->is_string()) {
      result = Credential(user->get<std::string>(), pass->get<std::string>());
    }
  }
  return result;
}

bool FileCredentialBackend::clear() {
  // A file that is already gone counts as cleared.
  return ::unlink(path_.c_str()) == 0 || errno == ENOENT;
}

}  // namespace tessaland
