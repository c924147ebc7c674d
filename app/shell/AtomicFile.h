#pragma once
// Whole-file reads and crash-safe whole-file replacement. A file written here
// is either the old one or the new one after a crash, never torn or empty.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaland {

class AtomicFile {
 public:
  enum class ReadStatus { Ok, Missing, Unreadable };

  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string contents;
  };

  // Files the app reads are small; anything bigger is treated as unreadable.
  static constexpr std::size_t MAX_READ_BYTES = 16 * 1024 * 1024;

  AtomicFile() = delete;

  // Reads a regular file whole. Missing when nothing is at the path;
  // Unreadable for a folder, a file that cannot be opened or read, or one
  // larger than maxBytes.
  static ReadResult read(const std::filesystem::path& path, std::size_t maxBytes = MAX_READ_BYTES);

  // Replaces target with contents: a new file is made beside it (created
  // exclusively, so it is never shared with another writer), written, synced
  // and renamed over target; then the folder is synced so the rename itself
  // survives a power cut. The new file gets mode before anything is written.
  // On failure target is left as it was, the partial file is removed, and
  // false is returned.
  static bool write(const std::filesystem::path& target, std::string_view contents,
                    mode_t mode = 0600);
};

}  // namespace tessaland
