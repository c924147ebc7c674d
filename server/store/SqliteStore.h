#pragma once

#include "server/store/Store.h"
#include "server/store/WalCheckpointer.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace SQLite {
class Database;
class Statement;
}

namespace tessaland::server {

// The store in one SQLite file: WAL journal, synchronous FULL (a commit is on
// disk before the answer goes out), a busy timeout so that the operators'
// commands and the server can share the file. One connection, used by one
// thread at a time; every statement is prepared with bound parameters. The
// log is copied back into the file on a thread of its own.
class SqliteStore final : public Store {
public:
  // Opens or creates the file and migrates its schema; throws
  // std::runtime_error when the file cannot be used.
  explicit SqliteStore(const std::filesystem::path &file);
  ~SqliteStore() override;

  std::optional<AccountRecord> accountByNickname(const std::string &nickname) override;
  std::optional<AccountRecord> accountByEmail(const std::string &email) override;
  std::optional<AccountRecord> accountById(int64_t id) override;
  CreateAccountOutcome createAccount(const NewAccount &account, int64_t *id) override;

  void addRememberToken(int64_t accountId, const std::string &digest, int64_t expiresAtMs, int keepPerAccount,
                        const std::string &replacedDigest) override;
  std::optional<int64_t> rememberTokenAccount(const std::string &digest, int64_t nowMs) override;

  void addResetToken(int64_t accountId, const std::string &digest, int64_t expiresAtMs) override;
  ResetOutcome checkResetToken(const std::string &digest, int64_t nowMs) override;
  ResetOutcome useResetToken(const std::string &digest, int64_t nowMs, const std::string &passwordHash,
                             int64_t *accountId) override;

  ThrottleState throttleState(const std::string &key) override;
  void saveThrottleState(const std::string &key, const ThrottleState &state) override;
  void clearThrottleState(const std::string &key) override;

  int64_t addReport(const NewReport &report) override;
  std::vector<ReportRecord> reports(int limit) override;

  int64_t createRoom(const std::string &settings, int64_t createdAtMs) override;
  void abandonRoom(int64_t id, int64_t atMs) override;
  void abandonWaitingRooms(int64_t atMs) override;
  void startRoom(int64_t id, const std::vector<RoomSeatRecord> &seats, const std::string &state,
                 int64_t atMs) override;
  void saveTurn(int64_t id, int turn, const std::string &state, const std::vector<RoomSeatRecord> &seats,
                const RoomMoveRecord &move, bool finished) override;
  void saveTurns(const std::vector<TurnRecord> &turns) override;
  void markSeatLeft(int64_t id, int seat) override;
  std::vector<StoredRoom> runningRooms() override;
  std::optional<StoredRoom> room(int64_t id) override;
  std::vector<RoomMoveRecord> roomMoves(int64_t id) override;

  void pruneExpired(int64_t nowMs, int64_t keepThrottleMs) override;

  // "ok" when SQLite finds the file sound, else its first complaint.
  std::string integrityCheck();

private:
  // A cached prepared statement, reset and unbound when the use ends.
  class Prepared {
  public:
    explicit Prepared(SQLite::Statement &statement) : statement_(statement) {}
    ~Prepared();
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    SQLite::Statement *operator->() { return &statement_; }
    SQLite::Statement &operator*() { return statement_; }

  private:
    SQLite::Statement &statement_;
  };

  // Called with the mutex held.
  Prepared prepare(const std::string &sql);
  std::optional<AccountRecord> accountWhere(const char *sql, const std::string *text, int64_t number);
  std::vector<RoomSeatRecord> seatsOf(int64_t roomId);
  // Called with the mutex held, inside a transaction.
  // The room's game record, written after turn.
  void writeRecord(int64_t roomId, const std::string &state, int turn);
  void writeTurn(const TurnRecord &turn);
  void writeStart(int64_t id, const std::vector<RoomSeatRecord> &seats, const std::string &state, int64_t atMs);
  ResetOutcome resetState(const std::string &digest, int64_t nowMs, int64_t *accountId);

  std::mutex mutex_;
  std::unique_ptr<SQLite::Database> db_;
  std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
  // After the connection it is attached to, so that it goes first.
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

} // namespace tessaland::server
