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
  enum class ReadStatus {
    Ok,
    Missing,
    // It exists but could not be opened or read: no permission, an I/O error.
    Unreadable,
    // A folder, pipe, socket or device; with Links::Refuse also a link.
    NotAFile,
    // A regular file larger than the limit; its contents are not returned.
    TooLarge,
  };
  enum class Links { Follow, Refuse };

  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string contents;
  };

  // Files the app reads are small; anything bigger is treated as unreadable.
  static constexpr std::size_t MAX_READ_BYTES = 16 * 1024 * 1024;

  AtomicFile() = delete;

  // Reads a regular file whole. Whatever else is at the path is only
  // looked at, never read: opening does not wait for a pipe's writer, and
  // a device is not read from.
  static ReadResult read(const std::filesystem::path& path, std::size_t maxBytes = MAX_READ_BYTES,
                         Links links = Links::Follow);

  // Replaces target with contents: a new file is made beside it (created
  // exclusively, so it is never shared with another writer), written, synced
  // and renamed over target; then the folder is synced so the rename itself
  // survives a power cut. The new file gets mode before anything is written.
  // On failure target is left as it was, the partial file is removed, and
  // false is returned. The new file is locked while it is being made.
  static bool write(const std::filesystem::path& target, std::string_view contents,
                    mode_t mode = 0600);

  // Removes the new files that writers in folder left when they were killed
  // mid-write: those named as write() names them ("." + name + ".tmp-" and
  // six characters) that no live writer holds locked. Returns how many.
  static std::size_t removeStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace tessaland
