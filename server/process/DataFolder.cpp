/*
 * Makes the server's folders where missing and throws StartError when one cannot be used.
 */
#include "server/process/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessaland::server {

namespace {

void prepare(const std::filesystem::path &folder) {
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw StartError("cannot make the data folder " + folder.string() + ": " + error.message());
    }
    ::chmod(folder.c_str(), 0700);
  }
  // A plain file of that name passes the exists() test and is caught here.
  if (!std::filesystem::is_directory(folder, error)) {
    throw StartError("the data folder " + folder.string() + " is not a folder");
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw StartError("cannot write into the data folder " + folder.string() + ": " + std::strerror(errno));
  }
}

} // namespace

void prepareDataFolder(const ServerOptions &options) {
  // Goes first: made as a parent of the outbox, it would miss the chmod to 0700.
  prepare(options.dataDir);
  prepare(options.outboxFolder());
  prepare(options.screenshotFolder());
}

} // namespace tessaland::server
