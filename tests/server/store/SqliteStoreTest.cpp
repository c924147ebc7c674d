/*
 * Exercises the account side of SqliteStore, along with its schema check, pruning and write-ahead
 * log. Times are plain numbers handed in by the caller, so expiry is tested by passing a chosen
 * "now" instead of waiting. Only the log test sleeps, as it watches the database file grow. Where
 * the file itself matters, a second SQLite connection inspects or alters it after the store's
 * scope has closed.
 */
#include "tests/server/TempFolder.h"

#include "server/store/SqliteSchema.h"
#include "server/store/SqliteStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace tessaland::server;

namespace {

// Checks the outcome and returns the id, which starts at 0; callers that expect a refusal ignore
// it.
int64_t create(Store &store, const std::string &name, const std::string &email, CreateAccountOutcome expected) {
  int64_t id = 0;
  EXPECT_EQ(store.createAccount({name, email, "hash", 1}, &id), expected) << name << " " << email;
  return id;
}

} // namespace

TEST(SqliteStore, MakesItsSchemaOnceAndRefusesANewerOne) {
  TempFolder folder;
  auto file = folder.path() / "t.db";
  {
    SqliteStore store(file);
    create(store, "Anna", "anna@example.com", CreateAccountOutcome::Created);
  }
  {
    SqliteStore again(file);
    EXPECT_TRUE(again.accountByNickname("Anna"));
    EXPECT_EQ(again.integrityCheck(), "ok");
  }
  {
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), SCHEMA_VERSION);
    EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "wal");
    db.exec("PRAGMA user_version = 99");
  }
  // The braces matter: SqliteStore(file) as a statement would declare a new variable called file
  // instead of opening the database.
  EXPECT_THROW(SqliteStore{file}, std::runtime_error);
}

TEST(SqliteStore, NamesAndAddressesAreUniqueWhateverTheirCase) {
  TempFolder folder;
  SqliteStore store(folder.path() / "t.db");
  int64_t anna = create(store, "Anna", "Anna@Example.com", CreateAccountOutcome::Created);
  create(store, "aNNA", "other@example.com", CreateAccountOutcome::NicknameTaken);
  create(store, "Bert", "anna@example.COM", CreateAccountOutcome::EmailTaken);
  // Bert's name is still free, because the attempt refused for its address left no account behind.
  int64_t bert = create(store, "Bert", "bert@example.com", CreateAccountOutcome::Created);
  EXPECT_NE(anna, bert);
  ASSERT_TRUE(store.accountByNickname("ANNA"));
  // Lookup ignores case, but the nickname comes back as it was first written.
  EXPECT_EQ(store.accountByNickname("ANNA")->nickname, "Anna");
  EXPECT_EQ(store.accountByEmail("anna@example.com")->id, anna);
  EXPECT_FALSE(store.accountByNickname("Ann"));
}

TEST(SqliteStore, RememberTokensExpireAndOnlyTheNewestAreKept) {
  TempFolder folder;
  SqliteStore store(folder.path() / "t.db");
  int64_t id = create(store, "Anna", "anna@example.com", CreateAccountOutcome::Created);
  for (int i = 0; i < 5; ++i) {
    // At most 3 tokens are kept per call, so after the fifth only digest2, digest3 and digest4
    // remain, expiring at 1002, 1003 and 1004.
    store.addRememberToken(id, "digest" + std::to_string(i), 1000 + i, 3, {});
  }
  // Asked at time 0, when nothing has expired, so a miss can only mean the token was dropped for
  // newer ones.
  EXPECT_FALSE(store.rememberTokenAccount("digest0", 0));
  EXPECT_FALSE(store.rememberTokenAccount("digest1", 0));
  EXPECT_EQ(store.rememberTokenAccount("digest2", 0), id);
  EXPECT_EQ(store.rememberTokenAccount("digest4", 1003), id);
  // A token is already dead at the very moment it expires: 1003 is still good for digest4, 1004 is
  // not.
  EXPECT_FALSE(store.rememberTokenAccount("digest4", 1004));
  EXPECT_FALSE(store.rememberTokenAccount("unknown", 0));
}

TEST(SqliteStore, AFailingStatementThrowsAndLeavesTheStoreUsable) {
  TempFolder folder;
  SqliteStore store(folder.path() / "t.db");
  int64_t id = create(store, "Anna", "anna@example.com", CreateAccountOutcome::Created);
  store.addRememberToken(id, "same", 1000, 5, {});
  EXPECT_THROW(store.addRememberToken(id, "same", 2000, 5, {}), std::runtime_error);
  store.addResetToken(id, "reset", 1000);
  EXPECT_THROW(store.addResetToken(id, "reset", 1000), std::runtime_error);
  EXPECT_EQ(store.rememberTokenAccount("same", 0), id);
  // The same call that has just thrown must work again with a fresh digest.
  store.addRememberToken(id, "other", 1000, 5, {});
  EXPECT_EQ(store.checkResetToken("reset", 0), ResetOutcome::Done);
  EXPECT_EQ(store.integrityCheck(), "ok");
}

TEST(SqliteStore, PruningDropsOnlyWhatHasExpired) {
  TempFolder folder;
  SqliteStore store(folder.path() / "t.db");
  int64_t id = create(store, "Anna", "anna@example.com", CreateAccountOutcome::Created);
  // The 64-bit start keeps the sums wide: 100 days are 8,640,000,000 ms, more than 32 bits hold.
  const int64_t day = int64_t{24} * 3600 * 1000, now = 100 * day;
  store.addRememberToken(id, "expired", now, 10, {});
  store.addRememberToken(id, "live", now + 1, 10, {});
  // Reset tokens outlive their expiry by the day passed to pruneExpired: this one is exactly a day
  // past and goes, the next is 1 ms past and stays.
  store.addResetToken(id, "reset-old", now - day);
  store.addResetToken(id, "reset-recent", now - 1);
  store.saveThrottleState("quiet", {3, now - 2 * day, now - 2 * day});
  // As old as "quiet" by its second value, but its third lies 1,000 ms ahead, which alone must
  // keep it.
  store.saveThrottleState("shut", {30, now - 2 * day, now + 1000});
  store.saveThrottleState("recent", {2, now - 1000, 0});
  store.pruneExpired(now, day);
  // Time 0 rules out expiry as the reason for the miss, so the row itself must be gone.
  EXPECT_FALSE(store.rememberTokenAccount("expired", 0));
  EXPECT_EQ(store.rememberTokenAccount("live", 0), id);
  EXPECT_EQ(store.checkResetToken("reset-old", now), ResetOutcome::Unknown);
  // A recently expired link still says so on its page.
  EXPECT_EQ(store.checkResetToken("reset-recent", now), ResetOutcome::Expired);
  // A pruned key reads as one with no failures.
  EXPECT_EQ(store.throttleState("quiet").failures, 0);
  EXPECT_EQ(store.throttleState("shut").failures, 30);
  EXPECT_EQ(store.throttleState("recent").failures, 2);
}

TEST(SqliteStore, TheLogIsCopiedBackIntoTheFileAsItGrows) {
  TempFolder folder;
  auto file = folder.path() / "t.db";
  // Stays open throughout: closing the last connection makes SQLite copy the log back anyway,
  // which would hide whether it happens during use.
  SqliteStore store(file);
  const auto before = std::filesystem::file_size(file);
  int64_t room = store.createRoom("{}", 1);
  store.startRoom(room, {RoomSeatRecord{0, 7, 7, "anna", false, false}}, "{}", 2);
  // A page of move a commit: 1,500 commits are past the log's length for a
  // copy, and their moves grow the file itself only once copied.
  const std::string move(4000, 'm');
  for (int turn = 1; turn <= 1500; ++turn) {
    store.saveTurns({TurnRecord{room, turn, "", {}, RoomMoveRecord{turn, 7, move, "person", turn}, false}});
  }
  // The moves come to 1,500 × 4,000 = 6,000,000 bytes. Asking for half of that leaves room for
  // turns still only in the log.
  const auto copied = before + 3'000'000;
  // Waits up to 100 × 50 ms, about 5 seconds, so the copy need not be done when the last save
  // returns.
  for (int i = 0; i < 100 && std::filesystem::file_size(file) < copied; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_GE(std::filesystem::file_size(file), copied);
  // All turns are readable, whether they are in the file already or still in the log.
  EXPECT_EQ(store.roomMoves(room).size(), 1500u);
}
