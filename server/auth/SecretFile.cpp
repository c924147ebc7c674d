/*
 * Loads the signing secret from its file, or creates the file when there is none. An existing file
 * is opened first and then inspected through the same descriptor, so the checks and the read
 * concern the same file. Both paths yield a text line that goes through one decoding and length
 * check. Failures are thrown as SecretFileError.
 */
#include "server/auth/SecretFile.h"

#include "server/auth/Crypto.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace tessaland::server {

namespace {

// Reads errno, so it must be called before anything else can change it.
std::string describeErrno(const std::filesystem::path &path, const char *what) {
  return std::string("cannot ") + what + " the secret file " + path.string() + ": " + std::strerror(errno);
}

// Owns one descriptor and closes it on every way out, including exceptions. A negative value
// stands for a failed open and is not closed.
class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

std::string create(const std::filesystem::path &path) {
  // O_EXCL makes this fail when the file has appeared since the first open, so an existing secret
  // is never overwritten.
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    throw SecretFileError(describeErrno(path, "create"));
  }
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  std::string line = crypto::base64UrlEncode(std::string_view(reinterpret_cast<const char *>(raw), sizeof raw)) + "\n";
  sodium_memzero(raw, sizeof raw);
  if (::fchmod(fd.get(), 0600) != 0 || ::write(fd.get(), line.data(), line.size()) != ssize_t(line.size()) ||
      ::fsync(fd.get()) != 0) {
    // unlink may change errno, so the cause of the failed write is kept for the message. Removing
    // the file keeps a partial secret from being refused at the next start.
    int saved = errno;
    ::unlink(path.c_str());
    errno = saved;
    throw SecretFileError(describeErrno(path, "write"));
  }
  return line;
}

} // namespace

std::string loadOrCreateSecret(const std::filesystem::path &path) {
  crypto::init();
  std::string text;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) {
    // Only a missing file leads to a new secret. Other failures are reported, among them a
    // symbolic link, which O_NOFOLLOW rejects.
    if (errno != ENOENT) {
      throw SecretFileError(describeErrno(path, "open"));
    }
    text = create(path);
  } else {
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
      throw SecretFileError(describeErrno(path, "inspect"));
    }
    if (!S_ISREG(info.st_mode)) {
      throw SecretFileError("the secret file " + path.string() + " is not a regular file");
    }
    // The mask covers the group and other bits: mode 0640 leaves 040 and is refused, 0600 leaves
    // 0.
    if ((info.st_mode & 077) != 0) {
      std::ostringstream mode;
      mode << std::oct << (info.st_mode & 0777);
      throw SecretFileError("the secret file " + path.string() + " is open to other users (mode 0" + mode.str() +
                            "); make it 0600 (chmod 600) or remove it to make a new one");
    }
    if (info.st_uid != ::geteuid()) {
      throw SecretFileError("the secret file " + path.string() + " belongs to another user");
    }
    char buffer[256];
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      throw SecretFileError(describeErrno(path, "read"));
    }
    text.assign(buffer, size_t(n));
    sodium_memzero(buffer, sizeof buffer);
  }
  // The decoder accepts no line breaks, so the newline that create writes has to go first.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  auto secret = crypto::base64UrlDecode(text);
  if (!secret || secret->size() != 32) {
    throw SecretFileError("the secret file " + path.string() + " does not hold a secret of this service");
  }
  return *secret;
}

} // namespace tessaland::server
