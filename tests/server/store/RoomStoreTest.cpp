/*
 * Exercises how a SqliteStore keeps rooms, their seats and their moves: opening files with an
 * older layout, saving turns one at a time, and saving a batch that begins with the game's start.
 * Where a restart matters, one store goes out of scope and a second opens the same file, so what
 * is read back came from disk. Older layouts are made by opening the current schema and undoing
 * parts of it with raw SQL. Each test has its own TempFolder, so no test sees another's rows.
 */
#include "tests/server/TempFolder.h"

#include "server/store/SqliteSchema.h"
#include "server/store/SqliteStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

using namespace tessaland::server;

namespace {

// A person in seat 0 and a robot in seat 1. The two flags are robot, then left.
std::vector<RoomSeatRecord> twoSeats() {
  return {RoomSeatRecord{0, 7, 7, "anna", false, false}, RoomSeatRecord{1, -1, 0, "Robot 1", true, false}};
}

} // namespace

TEST(RoomStore, AnAccountsOnlyDatabaseGainsTheRoomTablesAndKeepsItsAccounts) {
  TempFolder folder;
  auto file = folder.path() / "t.db";
  {
    SqliteStore store(file);
    int64_t id = 0;
    store.createAccount({"Anna", "anna@example.com", "hash", 1}, &id);
  }
  {
    // As the first release left it: schema 1, no rooms.
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    // The version number has to go back together with the tables, because opening a file goes by
    // user_version to tell which layout it holds.
    db.exec("DROP TABLE room_records; DROP TABLE room_moves; DROP TABLE room_seats; DROP TABLE rooms; "
            "PRAGMA user_version = 1");
  }
  SqliteStore store(file);
  EXPECT_TRUE(store.accountByNickname("anna"));
  EXPECT_GT(store.createRoom("{}", 5), 0);
  SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), SCHEMA_VERSION);
}

TEST(RoomStore, ARunningRoomOfTheLastSchemaKeepsItsRecordWhenTheRecordMovesToItsOwnTable) {
  TempFolder folder;
  auto file = folder.path() / "t.db";
  { SqliteStore store(file); }
  {
    // As schema 3 left it: the record and its turn in the room's row.
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    // Room 5 is at turn 12 while its record dates from turn 10, and room 6 has no record yet. The
    // gap between the two turns shows whether the upgrade mixes them up.
    db.exec("DROP TABLE room_records; ALTER TABLE rooms ADD COLUMN state TEXT NOT NULL DEFAULT ''; "
            "ALTER TABLE rooms ADD COLUMN state_turn INTEGER NOT NULL DEFAULT 0; PRAGMA user_version = 3; "
            "INSERT INTO rooms (id, status, settings, created_at, turn, state, state_turn) "
            "VALUES (5, 'running', '{}', 1, 12, 'record10', 10), (6, 'waiting', '{}', 2, 0, '', 0); "
            "INSERT INTO room_seats VALUES (5, 0, 7, 7, 'anna', 0, 0)");
  }
  SqliteStore store(file);
  std::vector<StoredRoom> running = store.runningRooms();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].id, 5);
  EXPECT_EQ(running[0].state, "record10");
  // Must stay 10 and not become 12: a resume starts from the record and plays the moves stored
  // after it, here those of turns 11 and 12.
  EXPECT_EQ(running[0].stateTurn, 10);
  EXPECT_EQ(running[0].turn, 12);
  ASSERT_EQ(running[0].seats.size(), 1u);
  std::optional<StoredRoom> waiting = store.room(6);
  ASSERT_TRUE(waiting);
  // A room that never started reads back with an empty record.
  EXPECT_EQ(waiting->state, "");
}

TEST(RoomStore, KeepsEachTurnAndOnlyRunningRoomsComeBack) {
  TempFolder folder;
  auto file = folder.path() / "t.db";
  int64_t running = 0, finished = 0, waiting = 0, abandoned = 0;
  {
    SqliteStore store(file);
    running = store.createRoom(R"({"numPlayers":2})", 10);
    finished = store.createRoom("{}", 11);
    waiting = store.createRoom("{}", 12);
    abandoned = store.createRoom("{}", 13);
    EXPECT_LT(running, finished);
    store.startRoom(running, twoSeats(), "state0", 20);
    store.startRoom(finished, twoSeats(), "state0", 20);
    // The last argument says whether this turn ends the game; true, as for the finished room
    // below, moves its status to "finished".
    store.saveTurn(running, 1, "state1", twoSeats(), RoomMoveRecord{1, 7, R"({"x":1})", "person", 30}, false);
    auto left = twoSeats();
    left[0].left = true;
    store.saveTurn(running, 2, "state2", left, RoomMoveRecord{2, -1, "{}", "server robot", 31}, false);
    store.saveTurn(finished, 1, "end", twoSeats(), RoomMoveRecord{1, 7, "{}", "person", 32}, true);
    store.abandonRoom(abandoned, 40);
    // A turn stored twice is refused and changes nothing.
    EXPECT_THROW(store.saveTurn(running, 2, "other", twoSeats(), RoomMoveRecord{2, 7, "{}", "person", 33}, false),
                 std::exception);
  }
  SqliteStore store(file);
  // Touches only rooms still waiting: the started one must come through it and be listed as
  // running.
  store.abandonWaitingRooms(50);
  auto rooms = store.runningRooms();
  ASSERT_EQ(rooms.size(), 1u);
  const StoredRoom &room = rooms[0];
  EXPECT_EQ(room.id, running);
  // "state2" and not "other" shows that the refused second save of turn 2 was undone as a whole.
  EXPECT_EQ(room.state, "state2");
  EXPECT_EQ(room.turn, 2);
  EXPECT_EQ(room.settings, R"({"numPlayers":2})");
  EXPECT_EQ(room.createdAtMs, 10);
  ASSERT_EQ(room.seats.size(), 2u);
  // The seats given with turn 2 replaced those of turn 1.
  EXPECT_TRUE(room.seats[0].left);
  EXPECT_EQ(room.seats[1].nickname, "Robot 1");
  EXPECT_TRUE(room.seats[1].robot);
  auto moves = store.roomMoves(running);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].move, R"({"x":1})");
  EXPECT_EQ(moves[1].playedBy, "server robot");
  EXPECT_EQ(store.room(finished)->status, "finished");
  EXPECT_EQ(store.room(waiting)->status, "abandoned");
  EXPECT_EQ(store.room(abandoned)->status, "abandoned");
  // The 1 is a seat number, not a player id: the ids at this table are 7 and -1.
  store.markSeatLeft(running, 1);
  EXPECT_TRUE(store.room(running)->seats[1].left);
  // Ids go on from the highest ever given.
  EXPECT_GT(store.createRoom("{}", 60), abandoned);
  EXPECT_FALSE(store.room(abandoned + 100));
}

TEST(RoomStore, AGameStartHandedOverWithTurnsIsStoredAheadOfThemInOneCommit) {
  TempFolder folder;
  SqliteStore store(folder.path() / "t.db");
  int64_t id = store.createRoom("{}", 1);
  TurnRecord start;
  start.roomId = id;
  start.state = "record0";
  start.seats = twoSeats();
  // The start has no move of its own; this record only carries its time.
  start.move.atMs = 20;
  start.starts = true;
  // An empty state and an empty seat list mean nothing new to store, so the record and seats
  // written by the start must survive this turn.
  TurnRecord first{id, 1, "", {}, RoomMoveRecord{1, 7, R"({"x":1})", "person", 30}, false};
  store.saveTurns({start, first});
  std::vector<StoredRoom> running = store.runningRooms();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].state, "record0");
  // The record is still the start's, while the room itself is at turn 1.
  EXPECT_EQ(running[0].stateTurn, 0);
  EXPECT_EQ(running[0].turn, 1);
  ASSERT_EQ(running[0].seats.size(), 2u);
  EXPECT_EQ(running[0].seats[1].nickname, "Robot 1");
  // Only the turn added a move; the start left none.
  EXPECT_EQ(store.roomMoves(id).size(), 1u);
}
