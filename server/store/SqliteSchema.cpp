#include "server/store/SqliteSchema.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <stdexcept>
#include <string>

namespace tessaland::server {

namespace {

// Step n takes the schema from version n to n + 1. Steps are never edited
// once released; a change is a new step.
const char *const STEPS[] = {
    R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  nickname TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  first_name TEXT NOT NULL DEFAULT '',
  last_name TEXT NOT NULL DEFAULT '',
  avatar_thumb TEXT NOT NULL DEFAULT '',
  coins INTEGER NOT NULL DEFAULT 0,
  elo_points INTEGER NOT NULL DEFAULT 1000,
  vip_expiration TEXT,
  created_at INTEGER NOT NULL
);
CREATE TABLE remember_tokens (
  digest BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX remember_tokens_account ON remember_tokens(account_id, expires_at);
CREATE TABLE reset_tokens (
  digest BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL,
  used_at INTEGER
);
CREATE INDEX reset_tokens_account ON reset_tokens(account_id);
CREATE TABLE throttle (
  key TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  last_failure INTEGER NOT NULL,
  refused_until INTEGER NOT NULL
);
CREATE TABLE reports (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  created_at INTEGER NOT NULL,
  address TEXT NOT NULL,
  username TEXT NOT NULL,
  game TEXT NOT NULL,
  game_id TEXT NOT NULL,
  version TEXT NOT NULL,
  subject TEXT NOT NULL,
  msg TEXT NOT NULL,
  screenshot_file TEXT NOT NULL
);
)sql",
    // The game server's rooms, their seats and every move.
    R"sql(
CREATE TABLE rooms (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  status TEXT NOT NULL,
  settings TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  started_at INTEGER,
  ended_at INTEGER,
  turn INTEGER NOT NULL DEFAULT 0,
  state TEXT NOT NULL DEFAULT ''
);
CREATE INDEX rooms_status ON rooms(status, id);
CREATE TABLE room_seats (
  room_id INTEGER NOT NULL REFERENCES rooms(id) ON DELETE CASCADE,
  seat INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  account_id INTEGER NOT NULL,
  nickname TEXT NOT NULL,
  robot INTEGER NOT NULL,
  left_game INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (room_id, seat)
);
CREATE TABLE room_moves (
  room_id INTEGER NOT NULL REFERENCES rooms(id) ON DELETE CASCADE,
  turn INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  move TEXT NOT NULL,
  played_by TEXT NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (room_id, turn)
);
)sql",
    // The game record is written now and then, not every turn: the turn it
    // was written after, so that the moves since are played again on resume.
    R"sql(
ALTER TABLE rooms ADD COLUMN state_turn INTEGER NOT NULL DEFAULT 0;
UPDATE rooms SET state_turn = turn;
)sql",
    // The game record (kilobytes) leaves the room's row, which every turn
    // updates: updating a row reads and compares all of it.
    R"sql(
CREATE TABLE room_records (
  room_id INTEGER PRIMARY KEY REFERENCES rooms(id) ON DELETE CASCADE,
  state TEXT NOT NULL,
  state_turn INTEGER NOT NULL
);
INSERT INTO room_records (room_id, state, state_turn) SELECT id, state, state_turn FROM rooms WHERE state <> '';
ALTER TABLE rooms DROP COLUMN state;
ALTER TABLE rooms DROP COLUMN state_turn;
)sql",
};

constexpr int STEP_COUNT = int(sizeof STEPS / sizeof STEPS[0]);
static_assert(STEP_COUNT == SCHEMA_VERSION);

int userVersion(SQLite::Database &db) { return db.execAndGet("PRAGMA user_version").getInt(); }

} // namespace

void migrateSchema(SQLite::Database &db) {
  int version = userVersion(db);
  if (version > SCHEMA_VERSION) {
    throw std::runtime_error("the database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(SCHEMA_VERSION));
  }
  while (version < SCHEMA_VERSION) {
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    // Another process may have migrated while this one waited for the lock.
    version = userVersion(db);
    if (version >= SCHEMA_VERSION) {
      break;
    }
    db.exec(STEPS[version]);
    db.exec("PRAGMA user_version = " + std::to_string(version + 1));
    transaction.commit();
    ++version;
  }
}

} // namespace tessaland::server
