#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace SQLite {
class Database;
}

namespace tessaland::server {

// Copies a database's write-ahead log back into the file on a thread and a
// connection of its own, so that no commit waits for that copy (a thousand
// pages and a sync of the file: milliseconds, several times a second when
// many rooms play). Attached to the connection that commits, it hears the
// log's length after each commit. Should the thread fall far behind, that
// commit copies the log itself, as SQLite does by default, so the log stays
// bounded.
class WalCheckpointer {
public:
  // The log is copied back once it holds this many pages (SQLite's own
  // default), and by the committing connection itself at the hard limit.
  static constexpr int CHECKPOINT_PAGES = 1000;
  static constexpr int HARD_LIMIT_PAGES = 20'000;

  // Opens its own connection to the file, which must be in WAL mode.
  WalCheckpointer(const std::filesystem::path &file, sqlite3 *committing);
  // Detaches from the committing connection and stops the thread.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer &) = delete;
  WalCheckpointer &operator=(const WalCheckpointer &) = delete;

private:
  static int committed(void *self, sqlite3 *db, const char *schema, int pages);
  void work();

  sqlite3 *committing_;
  std::unique_ptr<SQLite::Database> db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace tessaland::server
