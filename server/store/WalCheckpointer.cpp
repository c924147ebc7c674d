#include "server/store/WalCheckpointer.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace tessaland::server {

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

} // namespace

WalCheckpointer::WalCheckpointer(const std::filesystem::path &file, sqlite3 *committing) : committing_(committing) {
  db_ = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE, BUSY_TIMEOUT_MS);
  // The copy syncs the log before and the file after, as every commit does.
  db_->exec("PRAGMA synchronous = FULL");
  thread_ = std::thread([this] { work(); });
  // In place of SQLite's own hook, which copies inside the commit.
  sqlite3_wal_hook(committing_, &WalCheckpointer::committed, this);
}

WalCheckpointer::~WalCheckpointer() {
  sqlite3_wal_autocheckpoint(committing_, CHECKPOINT_PAGES);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

int WalCheckpointer::committed(void *self, sqlite3 *db, const char *schema, int pages) {
  auto *checkpointer = static_cast<WalCheckpointer *>(self);
  if (pages >= HARD_LIMIT_PAGES) {
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (pages >= CHECKPOINT_PAGES) {
    {
      std::lock_guard lock(checkpointer->mutex_);
      checkpointer->wanted_ = true;
    }
    checkpointer->wake_.notify_one();
  }
  return SQLITE_OK;
}

void WalCheckpointer::work() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || wanted_; });
      if (stopping_) {
        return;
      }
      wanted_ = false;
    }
    // Passive: commits go on while it copies; what they add is copied the
    // next time. A failure (the file busy) waits for the next request.
    sqlite3_wal_checkpoint_v2(db_->getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

} // namespace tessaland::server
