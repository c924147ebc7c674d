#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaland::server {

struct AccountRecord {
  int64_t id = 0;
  std::string nickname;
  std::string email;
  std::string passwordHash;
  std::string firstName;
  std::string lastName;
  std::string avatarThumb;
  int64_t coins = 0;
  int64_t eloPoints = 0;
  // "YYYY-MM-DD HH:MM:SS" while the account has VIP; empty otherwise.
  std::string vipExpiration;
  int64_t createdAtMs = 0;
};

struct NewAccount {
  std::string nickname;
  std::string email;
  std::string passwordHash;
  int64_t createdAtMs = 0;
};

enum class CreateAccountOutcome { Created, NicknameTaken, EmailTaken };

// Failures counted against one throttling key (a name or an address).
struct ThrottleState {
  int failures = 0;
  int64_t lastFailureMs = 0;
  int64_t refusedUntilMs = 0;
};

struct NewReport {
  int64_t createdAtMs = 0;
  std::string address;
  std::string username;
  std::string game;
  std::string gameId;
  std::string version;
  std::string subject;
  std::string msg;
  // A file name the server made in the screenshot folder; empty for none.
  std::string screenshotFile;
};

struct ReportRecord : NewReport {
  int64_t id = 0;
};

enum class ResetOutcome { Done, Unknown, Used, Expired };

// A seat of a game room as kept: who sits there and whether they left.
struct RoomSeatRecord {
  int seat = 0;
  int playerId = 0;
  // 0 for a robot.
  int64_t accountId = 0;
  std::string nickname;
  bool robot = false;
  bool left = false;
};

// One finished turn: the move as placed (JSON), or "{}" for a turn whose
// tile was lost; who played it ("person", "client robot", "server robot").
struct RoomMoveRecord {
  int turn = 0;
  int playerId = 0;
  std::string move;
  std::string playedBy;
  int64_t atMs = 0;
};

// A finished turn as the room hands it to be kept. An empty state leaves
// the stored game record as it was: the moves since it are played again on
// resume.
struct TurnRecord {
  int64_t roomId = 0;
  int turn = 0;
  std::string state;
  std::vector<RoomSeatRecord> seats;
  RoomMoveRecord move;
  bool finished = false;
  // The game begins (turn 0): the seats are stored with the first record,
  // at move.atMs; there is no move.
  bool starts = false;
};

// A room's status: "waiting" (a table filling up), "running", "finished",
// or "abandoned" (closed before its game began).
struct StoredRoom {
  int64_t id = 0;
  std::string status;
  // The table's settings and a game record, both JSON; the record is of the
  // game after turn stateTurn, and the moves after it lead to turn `turn`.
  std::string settings;
  std::string state;
  int turn = 0;
  int stateTurn = 0;
  int64_t createdAtMs = 0;
  std::vector<RoomSeatRecord> seats;
};

// Everything the service keeps, behind one interface so that the handlers
// never see SQL and another database can take SQLite's place. Names and
// e-mail addresses compare without regard to (ASCII) case. Tokens come in
// as their digests only. Every method is one transaction and may be called
// from any thread; a failing database throws std::runtime_error.
class Store {
public:
  virtual ~Store() = default;

  virtual std::optional<AccountRecord> accountByNickname(const std::string &nickname) = 0;
  virtual std::optional<AccountRecord> accountByEmail(const std::string &email) = 0;
  virtual std::optional<AccountRecord> accountById(int64_t id) = 0;
  // On Created, *id holds the new account's id.
  virtual CreateAccountOutcome createAccount(const NewAccount &account, int64_t *id) = 0;

  // Adds a token, in place of the token replacedDigest when that is not
  // empty, and keeps only the newest keepPerAccount tokens of the account.
  virtual void addRememberToken(int64_t accountId, const std::string &digest, int64_t expiresAtMs,
                                int keepPerAccount, const std::string &replacedDigest) = 0;
  // The account of a token that has not expired at nowMs.
  virtual std::optional<int64_t> rememberTokenAccount(const std::string &digest, int64_t nowMs) = 0;

  virtual void addResetToken(int64_t accountId, const std::string &digest, int64_t expiresAtMs) = 0;
  // Whether a reset link could still be used (for showing its page).
  virtual ResetOutcome checkResetToken(const std::string &digest, int64_t nowMs) = 0;
  // Uses the link once: sets the new password hash, spends every reset link
  // of the account and revokes all its remember tokens, in one transaction.
  virtual ResetOutcome useResetToken(const std::string &digest, int64_t nowMs, const std::string &passwordHash,
                                     int64_t *accountId) = 0;

  virtual ThrottleState throttleState(const std::string &key) = 0;
  virtual void saveThrottleState(const std::string &key, const ThrottleState &state) = 0;
  virtual void clearThrottleState(const std::string &key) = 0;

  virtual int64_t addReport(const NewReport &report) = 0;
  // The newest reports first.
  virtual std::vector<ReportRecord> reports(int limit) = 0;

  // A new waiting room; its id is never used again.
  virtual int64_t createRoom(const std::string &settings, int64_t createdAtMs) = 0;
  // A waiting room closed without a game.
  virtual void abandonRoom(int64_t id, int64_t atMs) = 0;
  // Waiting rooms of a previous run: their players are gone.
  virtual void abandonWaitingRooms(int64_t atMs) = 0;
  // The game begins: its seats and first record.
  virtual void startRoom(int64_t id, const std::vector<RoomSeatRecord> &seats, const std::string &state,
                         int64_t atMs) = 0;
  // A finished turn, in one transaction: the record, the seats' left marks,
  // the move; finished when it was the game's last.
  virtual void saveTurn(int64_t id, int turn, const std::string &state, const std::vector<RoomSeatRecord> &seats,
                        const RoomMoveRecord &move, bool finished) = 0;
  // Finished turns (and games' starts) of any rooms, in order, in one
  // transaction: one commit (and one sync to disk) for the lot.
  virtual void saveTurns(const std::vector<TurnRecord> &turns) = 0;
  // A person left the game for good (they stay seated, marked).
  virtual void markSeatLeft(int64_t id, int seat) = 0;
  // Running rooms, oldest first, with their seats.
  virtual std::vector<StoredRoom> runningRooms() = 0;
  virtual std::optional<StoredRoom> room(int64_t id) = 0;
  // Every move of the room in turn order.
  virtual std::vector<RoomMoveRecord> roomMoves(int64_t id) = 0;

  // Drops expired tokens and throttling records older than keepThrottleMs.
  virtual void pruneExpired(int64_t nowMs, int64_t keepThrottleMs) = 0;
};

} // namespace tessaland::server
