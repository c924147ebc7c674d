/*
 * Keeps accounts, login and reset tokens, throttling, reports and game rooms in one SQLite
 * database. Public calls take mutex_, borrow cached statements through prepare, and group related
 * writes in a transaction that rolls back unless commit is reached. The helpers resetState,
 * seatsOf, writeStart, writeTurn and writeRecord take no lock, so their callers must hold it
 * already. A room begins as waiting, becomes running with its seats and game record, and then
 * gains one move per saved turn; runningRooms, room and roomMoves read back what is needed to
 * resume it.
 */
#include "server/store/SqliteStore.h"

#include "server/store/SqliteSchema.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

namespace tessaland::server {

namespace {

// How long SQLite waits for a lock held by another connection before the call fails as busy.
constexpr int BUSY_TIMEOUT_MS = 5000;

// accountWhere reads these columns by position, so a change of order here must be made there too.
// The trailing space lets a WHERE clause follow directly.
const char *const ACCOUNT_COLUMNS = "SELECT id, nickname, email, password_hash, first_name, last_name, avatar_thumb, "
                                    "coins, elo_points, vip_expiration, created_at FROM accounts ";

// Digests must be bound as blobs. SQLite does not consider a text value equal to a blob, so a
// digest bound as text would not match the stored one.
void bindBlob(SQLite::Statement &statement, int index, const std::string &bytes) {
  statement.bind(index, bytes.data(), int(bytes.size()));
}

} // namespace

SqliteStore::SqliteStore(const std::filesystem::path &file) {
  db_ = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                           BUSY_TIMEOUT_MS);
  std::string mode = db_->execAndGet("PRAGMA journal_mode = WAL").getString();
  if (mode != "wal") {
    throw std::runtime_error("the database " + file.string() + " cannot use a write-ahead log");
  }
  // In write-ahead mode, FULL syncs the log at each commit, so a committed turn is meant to
  // survive a power cut and not just a crash of the process.
  db_->exec("PRAGMA synchronous = FULL");
  // SQLite sets this per connection and usually has it off by default. Without it the schema's
  // REFERENCES and ON DELETE CASCADE clauses would have no effect.
  db_->exec("PRAGMA foreign_keys = ON");
  // The tables must be up to date before the first prepare, because statements are compiled
  // against them.
  migrateSchema(*db_);
  checkpointer_ = std::make_unique<WalCheckpointer>(file, db_->getHandle());
}

SqliteStore::~SqliteStore() {
  // The checkpointer was given this connection's handle, so it goes while the connection is still
  // open.
  checkpointer_.reset();
  // Statements go before the connection they belong to.
  statements_.clear();
}

// Statements are compiled once and cached by their SQL text. Two Prepared objects for the same
// text share one statement, so the first must be gone before the second is used; loops here get
// this by declaring theirs inside the body. Call it with mutex_ held.
SqliteStore::Prepared SqliteStore::prepare(const std::string &sql) {
  // The first use of a text creates an empty entry. If compiling then throws, the entry stays
  // empty and the next call tries again.
  auto &statement = statements_[sql];
  if (!statement) {
    statement = std::make_unique<SQLite::Statement>(*db_, sql);
  }
  return Prepared(*statement);
}

SqliteStore::Prepared::~Prepared() {
  // A statement left stepping would hold its read transaction open. After
  // a failed step the reset reports that failure again: it was thrown once
  // already, and a destructor must not throw.
  statement_.tryReset();
  // A reset keeps the bound values in SQLite. They are cleared so that a later user who forgets a
  // parameter gets NULL and not a value from the previous call.
  try {
    statement_.clearBindings();
  } catch (...) {
  }
}

// Binds the text when the pointer is given and the number otherwise. The clause is pasted into the
// SQL, so it must be a fixed string with one placeholder; values belong in the binding.
std::optional<AccountRecord> SqliteStore::accountWhere(const char *where, const std::string *text, int64_t number) {
  std::lock_guard lock(mutex_);
  Prepared query = prepare(std::string(ACCOUNT_COLUMNS) + where);
  if (text) {
    query->bind(1, *text);
  } else {
    query->bind(1, number);
  }
  // One step is enough, since nickname, email and id are each unique in the table.
  if (!query->executeStep()) {
    return std::nullopt;
  }
  AccountRecord account;
  account.id = query->getColumn(0).getInt64();
  account.nickname = query->getColumn(1).getString();
  account.email = query->getColumn(2).getString();
  account.passwordHash = query->getColumn(3).getString();
  account.firstName = query->getColumn(4).getString();
  account.lastName = query->getColumn(5).getString();
  account.avatarThumb = query->getColumn(6).getString();
  account.coins = query->getColumn(7).getInt64();
  account.eloPoints = query->getColumn(8).getInt64();
  // A NULL expiration is handed out as an empty string, so callers see no difference between the
  // two.
  account.vipExpiration = query->getColumn(9).isNull() ? std::string() : query->getColumn(9).getString();
  account.createdAtMs = query->getColumn(10).getInt64();
  return account;
}

// The column is declared NOCASE, so "Anna" also finds "anna". SQLite folds ASCII letters only, so
// accented letters must match exactly.
std::optional<AccountRecord> SqliteStore::accountByNickname(const std::string &nickname) {
  return accountWhere("WHERE nickname = ?", &nickname, 0);
}

std::optional<AccountRecord> SqliteStore::accountByEmail(const std::string &email) {
  return accountWhere("WHERE email = ?", &email, 0);
}

std::optional<AccountRecord> SqliteStore::accountById(int64_t id) { return accountWhere("WHERE id = ?", nullptr, id); }

CreateAccountOutcome SqliteStore::createAccount(const NewAccount &account, int64_t *id) {
  std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock at the start, so the checks and the insert see the same
  // accounts. The early returns below leave without a commit, which rolls back.
  SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
  Prepared nickname = prepare("SELECT 1 FROM accounts WHERE nickname = ?");
  nickname->bind(1, account.nickname);
  if (nickname->executeStep()) {
    return CreateAccountOutcome::NicknameTaken;
  }
  Prepared email = prepare("SELECT 1 FROM accounts WHERE email = ?");
  email->bind(1, account.email);
  if (email->executeStep()) {
    return CreateAccountOutcome::EmailTaken;
  }
  Prepared insert = prepare(
      "INSERT INTO accounts (nickname, email, password_hash, created_at) VALUES (?, ?, ?, ?)");
  insert->bind(1, account.nickname);
  insert->bind(2, account.email);
  insert->bind(3, account.passwordHash);
  insert->bind(4, account.createdAtMs);
  try {
    insert->exec();
  } catch (const SQLite::Exception &error) {
    // Another process (an operator's adduser) may have taken the name or
    // address between the checks and the insert.
    if (error.getExtendedErrorCode() != SQLITE_CONSTRAINT_UNIQUE) {
      throw;
    }
    // SQLite's message names the column that clashed, as in "UNIQUE constraint failed:
    // accounts.nickname", and that tells the two outcomes apart.
    return std::string(error.what()).find("nickname") != std::string::npos ? CreateAccountOutcome::NicknameTaken
                                                                           : CreateAccountOutcome::EmailTaken;
  }
  // The row id belongs to the connection's latest insert. It is read under the lock, before
  // another call could insert something else.
  int64_t newId = db_->getLastInsertRowid();
  transaction.commit();
  if (id) {
    *id = newId;
  }
  return CreateAccountOutcome::Created;
}

void SqliteStore::addRememberToken(int64_t accountId, const std::string &digest, int64_t expiresAtMs,
                                   int keepPerAccount, const std::string &replacedDigest) {
  std::lock_guard lock(mutex_);
  SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
  // Deleting the old token and adding the new one share a transaction, so a failure does not lose
  // the old login. The account condition keeps a digest that belongs to another account from being
  // deleted.
  if (!replacedDigest.empty()) {
    Prepared replaced = prepare("DELETE FROM remember_tokens WHERE digest = ? AND account_id = ?");
    bindBlob(*replaced, 1, replacedDigest);
    replaced->bind(2, accountId);
    replaced->exec();
  }
  Prepared insert = prepare("INSERT INTO remember_tokens (digest, account_id, expires_at) VALUES (?, ?, ?)");
  bindBlob(*insert, 1, digest);
  insert->bind(2, accountId);
  insert->bind(3, expiresAtMs);
  insert->exec();
  // Keeps the tokens that expire last, the new one included in the count. With a limit of 3 and
  // expiries 10, 20, 30 and a new 40, the token expiring at 10 goes. A limit of 0 would delete the
  // new token as well, and a negative one means no limit in SQLite.
  Prepared trim = prepare("DELETE FROM remember_tokens WHERE account_id = ?1 AND digest NOT IN "
                               "(SELECT digest FROM remember_tokens WHERE account_id = ?1 "
                               "ORDER BY expires_at DESC LIMIT ?2)");
  trim->bind(1, accountId);
  trim->bind(2, keepPerAccount);
  trim->exec();
  transaction.commit();
}

std::optional<int64_t> SqliteStore::rememberTokenAccount(const std::string &digest, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  // A token whose expiry equals nowMs has already expired, which agrees with the <= in
  // pruneExpired.
  Prepared query = prepare("SELECT account_id FROM remember_tokens WHERE digest = ? AND expires_at > ?");
  bindBlob(*query, 1, digest);
  query->bind(2, nowMs);
  if (!query->executeStep()) {
    return std::nullopt;
  }
  return query->getColumn(0).getInt64();
}

// Earlier reset tokens of the account stay usable; useResetToken spends them together. A digest
// that is already stored makes the insert throw, as it is the primary key.
void SqliteStore::addResetToken(int64_t accountId, const std::string &digest, int64_t expiresAtMs) {
  std::lock_guard lock(mutex_);
  Prepared insert = prepare("INSERT INTO reset_tokens (digest, account_id, expires_at) VALUES (?, ?, ?)");
  bindBlob(*insert, 1, digest);
  insert->bind(2, accountId);
  insert->bind(3, expiresAtMs);
  insert->exec();
}

// Done means here that the token can still be used; nothing is changed. The account id is filled
// in for a used or expired token too, so callers must look at the outcome first.
ResetOutcome SqliteStore::resetState(const std::string &digest, int64_t nowMs, int64_t *accountId) {
  Prepared query = prepare("SELECT account_id, expires_at, used_at FROM reset_tokens WHERE digest = ?");
  bindBlob(*query, 1, digest);
  if (!query->executeStep()) {
    return ResetOutcome::Unknown;
  }
  if (accountId) {
    *accountId = query->getColumn(0).getInt64();
  }
  // Use is tested before expiry, so a spent link is still reported as used after its time has run
  // out.
  if (!query->getColumn(2).isNull()) {
    return ResetOutcome::Used;
  }
  if (query->getColumn(1).getInt64() <= nowMs) {
    return ResetOutcome::Expired;
  }
  return ResetOutcome::Done;
}

ResetOutcome SqliteStore::checkResetToken(const std::string &digest, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  return resetState(digest, nowMs, nullptr);
}

ResetOutcome SqliteStore::useResetToken(const std::string &digest, int64_t nowMs, const std::string &passwordHash,
                                        int64_t *accountId) {
  std::lock_guard lock(mutex_);
  SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
  int64_t account = 0;
  // The token is checked inside the write transaction. Of two attempts with the same link, the
  // second waits and then finds it used.
  ResetOutcome state = resetState(digest, nowMs, &account);
  if (state != ResetOutcome::Done) {
    return state;
  }
  Prepared password = prepare("UPDATE accounts SET password_hash = ? WHERE id = ?");
  password->bind(1, passwordHash);
  password->bind(2, account);
  password->exec();
  // This spends the account's other open links too, so an older mail cannot change the password
  // again.
  Prepared spend = prepare("UPDATE reset_tokens SET used_at = ? WHERE account_id = ? AND used_at IS NULL");
  spend->bind(1, nowMs);
  spend->bind(2, account);
  spend->exec();
  // Logins remembered under the old password end here, in the same commit as the password change.
  Prepared revoke = prepare("DELETE FROM remember_tokens WHERE account_id = ?");
  revoke->bind(1, account);
  revoke->exec();
  transaction.commit();
  // Written after the commit, so the caller's variable is untouched when the token is refused or a
  // write throws.
  if (accountId) {
    *accountId = account;
  }
  return ResetOutcome::Done;
}

ThrottleState SqliteStore::throttleState(const std::string &key) {
  std::lock_guard lock(mutex_);
  Prepared query = prepare("SELECT failures, last_failure, refused_until FROM throttle WHERE key = ?");
  query->bind(1, key);
  // A key without a row gives a default ThrottleState, so callers need no separate case for a
  // first attempt.
  ThrottleState state;
  if (query->executeStep()) {
    state.failures = query->getColumn(0).getInt();
    state.lastFailureMs = query->getColumn(1).getInt64();
    state.refusedUntilMs = query->getColumn(2).getInt64();
  }
  return state;
}

void SqliteStore::saveThrottleState(const std::string &key, const ThrottleState &state) {
  std::lock_guard lock(mutex_);
  // The given state replaces the stored one completely; counting failures is left to the caller.
  Prepared upsert = prepare("INSERT INTO throttle (key, failures, last_failure, refused_until) "
                                 "VALUES (?, ?, ?, ?) ON CONFLICT(key) DO UPDATE SET failures = excluded.failures, "
                                 "last_failure = excluded.last_failure, refused_until = excluded.refused_until");
  upsert->bind(1, key);
  upsert->bind(2, state.failures);
  upsert->bind(3, state.lastFailureMs);
  upsert->bind(4, state.refusedUntilMs);
  upsert->exec();
}

void SqliteStore::clearThrottleState(const std::string &key) {
  std::lock_guard lock(mutex_);
  Prepared remove = prepare("DELETE FROM throttle WHERE key = ?");
  remove->bind(1, key);
  remove->exec();
}

int64_t SqliteStore::addReport(const NewReport &report) {
  std::lock_guard lock(mutex_);
  Prepared insert = prepare("INSERT INTO reports (created_at, address, username, game, game_id, version, "
                                 "subject, msg, screenshot_file) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert->bind(1, report.createdAtMs);
  insert->bind(2, report.address);
  insert->bind(3, report.username);
  insert->bind(4, report.game);
  insert->bind(5, report.gameId);
  insert->bind(6, report.version);
  insert->bind(7, report.subject);
  insert->bind(8, report.msg);
  insert->bind(9, report.screenshotFile);
  insert->exec();
  return db_->getLastInsertRowid();
}

std::vector<ReportRecord> SqliteStore::reports(int limit) {
  std::lock_guard lock(mutex_);
  // Newest first, as ids grow with each insert. A negative limit returns the whole table.
  Prepared query = prepare("SELECT id, created_at, address, username, game, game_id, version, subject, msg, "
                                "screenshot_file FROM reports ORDER BY id DESC LIMIT ?");
  query->bind(1, limit);
  std::vector<ReportRecord> out;
  while (query->executeStep()) {
    ReportRecord report;
    report.id = query->getColumn(0).getInt64();
    report.createdAtMs = query->getColumn(1).getInt64();
    report.address = query->getColumn(2).getString();
    report.username = query->getColumn(3).getString();
    report.game = query->getColumn(4).getString();
    report.gameId = query->getColumn(5).getString();
    report.version = query->getColumn(6).getString();
    report.subject = query->getColumn(7).getString();
    report.msg = query->getColumn(8).getString();
    report.screenshotFile = query->getColumn(9).getString();
    out.push_back(std::move(report));
  }
  return out;
}

// The room starts without seats or a game record; writeStart adds both when the game begins.
int64_t SqliteStore::createRoom(const std::string &settings, int64_t createdAtMs) {
  std::lock_guard lock(mutex_);
  Prepared insert = prepare("INSERT INTO rooms (status, settings, created_at) VALUES ('waiting', ?, ?)");
  insert->bind(1, settings);
  insert->bind(2, createdAtMs);
  insert->exec();
  return db_->getLastInsertRowid();
}

void SqliteStore::abandonRoom(int64_t id, int64_t atMs) {
  std::lock_guard lock(mutex_);
  // The status condition makes a late call harmless: a room that has started or ended keeps its
  // status and end time.
  Prepared update = prepare("UPDATE rooms SET status = 'abandoned', ended_at = ? WHERE id = ? AND status = 'waiting'");
  update->bind(1, atMs);
  update->bind(2, id);
  update->exec();
}

void SqliteStore::abandonWaitingRooms(int64_t atMs) {
  std::lock_guard lock(mutex_);
  Prepared update = prepare("UPDATE rooms SET status = 'abandoned', ended_at = ? WHERE status = 'waiting'");
  update->bind(1, atMs);
  update->exec();
}

void SqliteStore::startRoom(int64_t id, const std::vector<RoomSeatRecord> &seats, const std::string &state,
                            int64_t atMs) {
  std::lock_guard lock(mutex_);
  // Status, record and seats are committed together, so a room cannot be found running without the
  // data to resume it.
  SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
  writeStart(id, seats, state, atMs);
  transaction.commit();
}

// Needs the caller's lock and transaction. startRoom and saveTurns share it, so a start can be
// stored alone or in a batch.
void SqliteStore::writeStart(int64_t id, const std::vector<RoomSeatRecord> &seats, const std::string &state,
                             int64_t atMs) {
  Prepared update = prepare("UPDATE rooms SET status = 'running', started_at = ?, turn = 0 WHERE id = ?");
  update->bind(1, atMs);
  update->bind(2, id);
  update->exec();
  writeRecord(id, state, 0);
  for (const RoomSeatRecord &seat : seats) {
    // Replacing lets a start be written again for the same room and seat number, where a plain
    // insert would fail on the primary key.
    Prepared insert = prepare("INSERT OR REPLACE INTO room_seats (room_id, seat, player_id, account_id, nickname, "
                              "robot, left_game) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert->bind(1, id);
    insert->bind(2, seat.seat);
    insert->bind(3, seat.playerId);
    insert->bind(4, seat.accountId);
    insert->bind(5, seat.nickname);
    insert->bind(6, seat.robot ? 1 : 0);
    insert->bind(7, seat.left ? 1 : 0);
    insert->exec();
  }
}

void SqliteStore::saveTurn(int64_t id, int turn, const std::string &state, const std::vector<RoomSeatRecord> &seats,
                           const RoomMoveRecord &move, bool finished) {
  saveTurns({TurnRecord{id, turn, state, seats, move, finished}});
}

// Stores a batch with one commit, and so one wait for the disk, whatever the number of rooms. If
// one entry fails, the whole batch is rolled back. Entries are written in the given order, and a
// room's start must come before its turns because it sets the turn back to 0.
void SqliteStore::saveTurns(const std::vector<TurnRecord> &turns) {
  std::lock_guard lock(mutex_);
  SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
  for (const TurnRecord &turn : turns) {
    if (turn.starts) {
      writeStart(turn.roomId, turn.seats, turn.state, turn.move.atMs);
    } else {
      writeTurn(turn);
    }
  }
  transaction.commit();
}

void SqliteStore::writeTurn(const TurnRecord &turn) {
  const RoomMoveRecord &move = turn.move;
  Prepared update = prepare("UPDATE rooms SET turn = ?, status = ?, ended_at = ? WHERE id = ?");
  update->bind(1, turn.turn);
  update->bind(2, turn.finished ? "finished" : "running");
  if (turn.finished) {
    update->bind(3, move.atMs);
  } else {
    // Binding without a value stores NULL, so a game still running has no end time.
    update->bind(3);
  }
  update->bind(4, turn.roomId);
  update->exec();
  // An empty state means that no new record is due. If the last one was written at turn 10 and two
  // turns follow without one, the room has turn 12 and state_turn 10, and the moves in between
  // must be replayed on resume.
  if (!turn.state.empty()) {
    writeRecord(turn.roomId, turn.state, turn.turn);
  }
  // Just the left flag can change during a game; the other seat columns stay as writeStart stored
  // them.
  for (const RoomSeatRecord &seat : turn.seats) {
    Prepared left = prepare("UPDATE room_seats SET left_game = ? WHERE room_id = ? AND seat = ?");
    left->bind(1, seat.left ? 1 : 0);
    left->bind(2, turn.roomId);
    left->bind(3, seat.seat);
    left->exec();
  }
  // A plain insert on purpose: a second move for the same room and turn breaks the primary key,
  // throws and undoes the transaction instead of overwriting history.
  Prepared insert =
      prepare("INSERT INTO room_moves (room_id, turn, player_id, move, played_by, at) VALUES (?, ?, ?, ?, ?, ?)");
  insert->bind(1, turn.roomId);
  insert->bind(2, move.turn);
  insert->bind(3, move.playerId);
  insert->bind(4, move.move);
  insert->bind(5, move.playedBy);
  insert->bind(6, move.atMs);
  insert->exec();
}

// Keeps one record per room, the latest, with the turn it belongs to. State and turn must match,
// since the turn decides from where moves are replayed.
void SqliteStore::writeRecord(int64_t roomId, const std::string &state, int turn) {
  Prepared record = prepare("INSERT OR REPLACE INTO room_records (room_id, state, state_turn) VALUES (?, ?, ?)");
  record->bind(1, roomId);
  record->bind(2, state);
  record->bind(3, turn);
  record->exec();
}

// Records a departure right away, without waiting for the next turn to be saved.
void SqliteStore::markSeatLeft(int64_t id, int seat) {
  std::lock_guard lock(mutex_);
  Prepared left = prepare("UPDATE room_seats SET left_game = 1 WHERE room_id = ? AND seat = ?");
  left->bind(1, id);
  left->bind(2, seat);
  left->exec();
}

std::vector<RoomSeatRecord> SqliteStore::seatsOf(int64_t roomId) {
  Prepared query = prepare("SELECT seat, player_id, account_id, nickname, robot, left_game FROM room_seats "
                           "WHERE room_id = ? ORDER BY seat");
  query->bind(1, roomId);
  std::vector<RoomSeatRecord> seats;
  while (query->executeStep()) {
    RoomSeatRecord seat;
    seat.seat = query->getColumn(0).getInt();
    seat.playerId = query->getColumn(1).getInt();
    seat.accountId = query->getColumn(2).getInt64();
    seat.nickname = query->getColumn(3).getString();
    seat.robot = query->getColumn(4).getInt() != 0;
    seat.left = query->getColumn(5).getInt() != 0;
    seats.push_back(std::move(seat));
  }
  return seats;
}

namespace {

// The outer join keeps rooms that have no record yet, such as waiting ones; they come back with an
// empty state and state turn 0. roomRow relies on this column order.
const char *const ROOM_COLUMNS =
    "SELECT id, status, settings, COALESCE(room_records.state, ''), turn, created_at, "
    "COALESCE(room_records.state_turn, 0) FROM rooms LEFT JOIN room_records ON room_records.room_id = rooms.id ";

// Leaves the seats empty; runningRooms and room fill them with seatsOf.
StoredRoom roomRow(SQLite::Statement &query) {
  StoredRoom room;
  room.id = query.getColumn(0).getInt64();
  room.status = query.getColumn(1).getString();
  room.settings = query.getColumn(2).getString();
  room.state = query.getColumn(3).getString();
  room.turn = query.getColumn(4).getInt();
  room.createdAtMs = query.getColumn(5).getInt64();
  room.stateTurn = query.getColumn(6).getInt();
  return room;
}

} // namespace

std::vector<StoredRoom> SqliteStore::runningRooms() {
  std::lock_guard lock(mutex_);
  std::vector<StoredRoom> rooms;
  {
    // The inner block finishes this statement before seatsOf runs its own, so the room list is
    // complete and its read closed by then.
    Prepared query = prepare(std::string(ROOM_COLUMNS) + "WHERE status = 'running' ORDER BY id");
    while (query->executeStep()) {
      rooms.push_back(roomRow(*query));
    }
  }
  for (StoredRoom &room : rooms) {
    room.seats = seatsOf(room.id);
  }
  return rooms;
}

std::optional<StoredRoom> SqliteStore::room(int64_t id) {
  std::lock_guard lock(mutex_);
  std::optional<StoredRoom> room;
  {
    Prepared query = prepare(std::string(ROOM_COLUMNS) + "WHERE id = ?");
    query->bind(1, id);
    if (query->executeStep()) {
      room = roomRow(*query);
    }
  }
  if (room) {
    room->seats = seatsOf(id);
  }
  return room;
}

std::vector<RoomMoveRecord> SqliteStore::roomMoves(int64_t id) {
  std::lock_guard lock(mutex_);
  // Turn order matters because the moves are replayed on top of the stored record.
  Prepared query =
      prepare("SELECT turn, player_id, move, played_by, at FROM room_moves WHERE room_id = ? ORDER BY turn");
  query->bind(1, id);
  std::vector<RoomMoveRecord> moves;
  while (query->executeStep()) {
    RoomMoveRecord move;
    move.turn = query->getColumn(0).getInt();
    move.playerId = query->getColumn(1).getInt();
    move.move = query->getColumn(2).getString();
    move.playedBy = query->getColumn(3).getString();
    move.atMs = query->getColumn(4).getInt64();
    moves.push_back(std::move(move));
  }
  return moves;
}

void SqliteStore::pruneExpired(int64_t nowMs, int64_t keepThrottleMs) {
  std::lock_guard lock(mutex_);
  SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
  Prepared remember = prepare("DELETE FROM remember_tokens WHERE expires_at <= ?");
  remember->bind(1, nowMs);
  remember->exec();
  // Spent and expired reset links are kept a day, so that their page can
  // still say that the link was used rather than unknown.
  Prepared reset = prepare("DELETE FROM reset_tokens WHERE expires_at <= ?");
  reset->bind(1, nowMs - int64_t{24} * 3600 * 1000);
  reset->exec();
  // A row goes when its refusal is over and its last failure is old enough. With nowMs 100000 and
  // keepThrottleMs 60000, a last failure at 30000 can go, while one at 50000 stays so that its
  // count still matters.
  Prepared throttle = prepare("DELETE FROM throttle WHERE refused_until <= ?1 AND last_failure <= ?2");
  throttle->bind(1, nowMs);
  throttle->bind(2, nowMs - keepThrottleMs);
  throttle->exec();
  transaction.commit();
}

// Returns the first row of SQLite's answer: "ok" for a sound database, otherwise the first problem
// found. The lock is held throughout, so other calls on this store wait, which can take long on a
// large file.
std::string SqliteStore::integrityCheck() {
  std::lock_guard lock(mutex_);
  return db_->execAndGet("PRAGMA integrity_check").getString();
}

} // namespace tessaland::server
