/*
 * Exercises the settings store against real files in a temporary folder: which values it takes,
 * when they reach the disk, and what it does with a file it cannot use. Values live in memory
 * until flush() or the destructor writes them, so many tests close one store and open a second on
 * the same folder to see what was saved. On opening, the store reports one of several outcomes:
 * the file was read, a corrupt file was set aside under a numbered name, or an unreadable one was
 * left alone and the run stays in memory. The last tests cover write failures, dropped entries and
 * the spelling of built keys.
 */
#include "app/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/platform/FileFaults.h"
#include "tests/app/platform/TempFolder.h"

namespace tessaland {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::finishesPromptly;
using testing::TempFolder;
using testing::WithoutFileOverride;

// Reads raw bytes, so contents compare exactly. A file that cannot be opened gives an empty text
// rather than an error.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces any earlier contents. The temporary stream closes at the end of the statement, so the
// text is on disk before a store opens it.
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The three kinds of value the store keeps apart.
std::string kindOf(const json& value) {
  if (value.is_string()) return "text";
  if (value.is_number()) return "number";
  if (value.is_boolean()) return "boolean";
  return "other";
}

// Builds the path from the store's own constants; other tests spell out "tessalandSettings.json",
// so a renamed file is noticed there.
fs::path storeFile(const TempFolder& folder) {
  return folder / (std::string(SettingsStore::STORE_NAME) + SettingsStore::FILE_EXTENSION);
}

TEST(SettingsStoreTest, ValuesKeepTheirTypeAcrossARestart) {
  struct Case {
    const char* key;
    json value;
  };
  // The risky rows are texts that look like another type, such as "1" and "true", which must not
  // come back as a number or a boolean. The last row puts quotes, a line break and a non-ASCII
  // letter through the escaping.
  const std::vector<Case> cases = {
      {"selectedLang", "DE"},
      {"looksLikeNumber", "1"},
      {"looksLikeBool", "true"},
      {"emptyText", ""},
      {"id", 0},
      {"negative", -42},
      {"fraction", 2.5},
      {"rulesAsked", true},
      {"off", false},
      {"gameSave_solo", "{\"tiles\":[1,2],\"name\":\"Zoë \\\"the\\\" farmer\"}\nline two"},
  };
  TempFolder folder;
  {
    // The inner block destroys this store before the next one opens, so the values below can come
    // from nowhere but the file.
    SettingsStore store(folder.path());
    for (const auto& c : cases) ASSERT_TRUE(store.set(c.key, c.value)) << c.key;
    ASSERT_TRUE(store.flush());
  }
  SettingsStore reopened(folder.path());
  for (const auto& c : cases) {
    auto got = reopened.get(c.key);
    ASSERT_TRUE(got.has_value()) << c.key;
    // Integers and fractions count as one kind here, and nlohmann compares them by value as well.
    // How a number is represented is checked in WholeNumbersAreStoredWithoutAFraction.
    EXPECT_EQ(kindOf(*got), kindOf(c.value)) << c.key;
    EXPECT_EQ(*got, c.value) << c.key;
  }
}

TEST(SettingsStoreTest, TypedGettersGiveTheFallbackForAnotherType) {
  TempFolder folder;
  SettingsStore store(folder.path());
  store.setString("text", "1");
  store.setNumber("number", 1);
  store.setBool("flag", true);

  struct Case {
    const char* key;
    std::string asString;
    double asNumber;
    bool asBool;
  };
  // Fallbacks: "fb", -7, false.
  const std::vector<Case> cases = {
      {"text", "1", -7, false},
      {"number", "fb", 1, false},
      {"flag", "fb", -7, true},
      {"absent", "fb", -7, false},
  };
  // Each key is read through all three getters, so every row covers one match at most and two or
  // three fallbacks.
  for (const auto& c : cases) {
    EXPECT_EQ(store.getString(c.key, "fb"), c.asString) << c.key;
    EXPECT_EQ(store.getNumber(c.key, -7), c.asNumber) << c.key;
    EXPECT_EQ(store.getBool(c.key, false), c.asBool) << c.key;
  }
  // With false as the fallback, an absent key looks the same as a stored false; asking with true
  // shows that the caller's fallback is returned.
  EXPECT_TRUE(store.getBool("absent", true));
}

TEST(SettingsStoreTest, WholeNumbersAreStoredWithoutAFraction) {
  TempFolder folder;
  {
    SettingsStore store(folder.path());
    store.setNumber("id", 0);
    store.setNumber("big", 123456789);
    // nlohmann would write 7.0 as "7.0" and read it back as a fraction, so the store itself has to
    // turn it into an integer.
    store.set("asFloat", json(7.0));
    store.setNumber("half", 0.5);
    store.flush();
  }
  SettingsStore reopened(folder.path());
  EXPECT_TRUE(reopened.get("id")->is_number_integer());
  EXPECT_TRUE(reopened.get("big")->is_number_integer());
  EXPECT_TRUE(reopened.get("asFloat")->is_number_integer());
  EXPECT_TRUE(reopened.get("half")->is_number_float());
  EXPECT_EQ(reopened.getNumber("big"), 123456789);
}

TEST(SettingsStoreTest, RefusesValuesThatAreNotTextNumberOrBoolean) {
  TempFolder folder;
  SettingsStore store(folder.path());
  store.setString("kept", "x");
  // Leaves nothing pending, so the dirty() check at the end shows that refused values do not count
  // as changes.
  store.flush();

  // The last one is the value nlohmann hands back for text it could not parse when exceptions are
  // off.
  const std::vector<json> refused = {nullptr, json::array({1, 2}), json::object({{"a", 1}}),
                                     json::value_t::discarded};
  for (const auto& value : refused) {
    // Tried on an existing key and on a new one: a refusal must neither overwrite the old value
    // nor create an entry.
    EXPECT_FALSE(store.set("kept", value)) << value.dump();
    EXPECT_FALSE(store.set("other", value)) << value.dump();
  }
  // NaN has a number type but no JSON form, so a check of the type alone would let it through.
  EXPECT_FALSE(store.setNumber("nan", std::nan("")));
  EXPECT_EQ(store.getString("kept"), "x");
  EXPECT_FALSE(store.has("other"));
  EXPECT_FALSE(store.has("nan"));
  EXPECT_FALSE(store.dirty());
}

TEST(SettingsStoreTest, NeverStoresThePassword) {
  TempFolder folder;
  SettingsStore store(folder.path());
  // All four setters are tried, because the refusal must hold whichever way the value comes in.
  EXPECT_FALSE(store.setString(SettingsStore::PASSWORD, "secret-1"));
  EXPECT_FALSE(store.set(SettingsStore::PASSWORD, json("secret-2")));
  EXPECT_FALSE(store.setNumber(SettingsStore::PASSWORD, 1234));
  EXPECT_FALSE(store.setBool(SettingsStore::PASSWORD, true));
  EXPECT_FALSE(store.has(SettingsStore::PASSWORD));
  // Another value has to be stored first, so that the search below looks through a file with real
  // contents.
  store.setString(SettingsStore::USERNAME, "anna");
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(readText(store.path()).find("secret"), std::string::npos);
}

TEST(SettingsStoreTest, ALegacyPasswordCanBeReadAndRemovedButIsMaskedInDumps) {
  TempFolder folder;
  // Written by hand, since the store refuses to set a password itself.
  writeText(storeFile(folder), R"({"username":"anna","password":"hunter2","rememberMeNew":true})");
  SettingsStore store(folder.path());
  EXPECT_EQ(store.getString(SettingsStore::PASSWORD), "hunter2");
  // The dump hides the value but keeps the key, so a reader can still see that a password is
  // stored.
  EXPECT_EQ(store.toJson().dump().find("hunter2"), std::string::npos);
  EXPECT_EQ(store.toJson()["username"], "anna");
  EXPECT_TRUE(store.toJson().contains(SettingsStore::PASSWORD));

  EXPECT_TRUE(store.remove(SettingsStore::PASSWORD));
  // The second call finds nothing to remove, and the result says so.
  EXPECT_FALSE(store.remove(SettingsStore::PASSWORD));
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(readText(store.path()).find("hunter2"), std::string::npos);
}

TEST(SettingsStoreTest, ChangesReachTheDiskOnFlushOrWhenTheStoreCloses) {
  TempFolder folder;
  // Held by pointer so that the test can pick the moment at which the store closes.
  auto store = std::make_unique<SettingsStore>(folder.path());
  store->setString(SettingsStore::SELECTED_LANG, "FR");
  store->flush();
  store->setBool(SettingsStore::REMEMBER_ME_NEW, true);
  store->remove(SettingsStore::SELECTED_LANG);
  {
    // A second store on the same folder sees the disk and not the first store's memory: the
    // flushed "FR" is there, the later change and removal are not.
    SettingsStore onDisk(folder.path());
    EXPECT_EQ(onDisk.getString(SettingsStore::SELECTED_LANG), "FR");
    EXPECT_FALSE(onDisk.has(SettingsStore::REMEMBER_ME_NEW));
  }
  // The destructor has to write what is pending, the removal as well as the new value.
  store.reset();
  SettingsStore afterClose(folder.path());
  EXPECT_FALSE(afterClose.has(SettingsStore::SELECTED_LANG));
  EXPECT_TRUE(afterClose.getBool(SettingsStore::REMEMBER_ME_NEW));
}

TEST(SettingsStoreTest, AWriteLeavesOnlyTheStoreFileInTheFolder) {
  TempFolder folder;
  SettingsStore store(folder.path());
  for (int i = 0; i < 5; ++i) {
    store.setNumber("count", i);
    ASSERT_TRUE(store.flush());
  }
  // Writing five times must leave no temporary or backup file behind.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"tessalandSettings.json"});
  EXPECT_EQ(json::parse(readText(store.path()))["count"], 4);
}

TEST(SettingsStoreTest, AFailedFlushKeepsTheOldFileAndThePendingChanges) {
  TempFolder folder;
  SettingsStore store(folder.path());
  store.setString("a", "old");
  ASSERT_TRUE(store.flush());
  const std::string before = readText(store.path());

  store.setString("a", "new");
  // The argument is the free space the disk must have before anything is written, so the largest
  // possible value makes the flush fail without a full disk.
  EXPECT_FALSE(store.flush(static_cast<std::size_t>(-1)));  // more room than any disk has
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(readText(store.path()), before);
  // The change is still pending, so a later flush with a demand the disk can meet writes it
  // without setting it again.
  EXPECT_TRUE(store.flush(SettingsStore::LOGIN_FLUSH_MIN_BYTES));
  EXPECT_FALSE(store.dirty());
}

TEST(SettingsStoreTest, OpensInAFolderThatDoesNotExistYet) {
  TempFolder folder;
  // Three levels are missing, so creating the last folder alone would not be enough.
  const fs::path nested = folder / "a" / "b" / "tessaland";
  SettingsStore store(nested);
  store.setBool(SettingsStore::RULES_ASKED, true);
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(fs::is_regular_file(nested / "tessalandSettings.json"));
  // The folder must be open to its owner alone, mode 0700. The mask leaves out special bits such
  // as set-group-ID, which a folder can inherit from its parent.
  EXPECT_EQ(fs::status(nested).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(SettingsStoreTest, ACorruptStoreIsSetAsideAndTheAppStartsWithDefaults) {
  struct Case {
    const char* what;
    std::string contents;
  };
  // Valid JSON that is not an object, such as 5 or "DE", counts as corrupt too. The last row
  // passes its length of 4, because its first byte is zero and would otherwise end the text at
  // once.
  const std::vector<Case> cases = {
      {"bad JSON", "{\"selectedLang\": \"DE\""},
      {"torn write", "{\"selectedLang\": \"D"},
      {"empty file", ""},
      {"array", "[\"selectedLang\", \"DE\"]"},
      {"bare number", "5"},
      {"bare text", "\"DE\""},
      {"binary junk", std::string("\x00\xff\xfe{", 4)},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const fs::path file = storeFile(folder);
    writeText(file, c.contents);

    SettingsStore store(folder.path());
    const fs::path aside = fs::path(file.string() + ".broken-1");
    EXPECT_EQ(store.opening(), SettingsStore::Opening::SetAside) << c.what;
    ASSERT_TRUE(store.setAside().has_value()) << c.what;
    EXPECT_EQ(*store.setAside(), aside) << c.what;
    EXPECT_TRUE(store.toJson().empty()) << c.what;
    // The broken file is moved and not rewritten, so its bytes can still be looked at later.
    EXPECT_EQ(readText(aside), c.contents) << c.what;

    store.setString(SettingsStore::SELECTED_LANG, "EN");
    EXPECT_TRUE(store.flush()) << c.what;
    // With the bad file out of the way the next flush creates a fresh one, and a new start reads
    // it as a normal store.
    SettingsStore reopened(folder.path());
    EXPECT_EQ(reopened.opening(), SettingsStore::Opening::Read) << c.what;
    EXPECT_FALSE(reopened.setAside().has_value()) << c.what;
    EXPECT_EQ(reopened.getString(SettingsStore::SELECTED_LANG), "EN") << c.what;
  }
}

// What sits at the store's path when the store cannot read it; the test
// checks that it is still there, untouched, afterwards.
struct InTheWay {
  const char* what;
  std::function<void(const fs::path&)> make;
  // May change the file's permissions in order to look inside, so it is called last.
  std::function<bool(const fs::path&)> stillThere;
};

// Asks for the type without opening the path, since opening a pipe with no writer would block the
// test.
bool isFifo(const fs::path& p) { return fs::symlink_status(p).type() == fs::file_type::fifo; }

TEST(SettingsStoreTest, AStoreThatCannotBeReadIsLeftAsItIsForTheRun) {
  // The pipe and the link to /dev/zero would hang a store that simply opened and read them: the
  // first waits for a writer, the second has no end.
  const std::vector<InTheWay> cases = {
      {"no permission to read",
       [](const fs::path& p) {
         writeText(p, R"({"selectedLang":"DE"})");
         fs::permissions(p, fs::perms::none);
       },
       [](const fs::path& p) {
         fs::permissions(p, fs::perms::owner_read);
         return readText(p) == R"({"selectedLang":"DE"})";
       }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
      {"a pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, isFifo},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path file = storeFile(folder);
    c.make(file);
    int failures = 0;
    {
      // File modes do not hold back a privileged user, so the first row needs this guard. It is
      // declared before the store and therefore outlives it, which keeps it in force while the
      // store closes.
      const WithoutFileOverride asAnyUser;
      std::unique_ptr<SettingsStore> store;
      // The store is opened under a time limit, so one that blocks shows up as a failure.
      ASSERT_TRUE(finishesPromptly([&] { store = std::make_unique<SettingsStore>(folder.path()); }, file));
      store->onWriteFailure([&failures] { ++failures; });
      EXPECT_EQ(store->opening(), SettingsStore::Opening::LeftAlone);
      EXPECT_FALSE(store->setAside().has_value());
      EXPECT_TRUE(store->toJson().empty());
      // The run goes on with defaults, in memory only.
      EXPECT_TRUE(store->setString(SettingsStore::SELECTED_LANG, "FR"));
      EXPECT_EQ(store->getString(SettingsStore::SELECTED_LANG), "FR");
      EXPECT_FALSE(store->flush());
    }
    // The player was told at the start; the refused writes say nothing more.
    EXPECT_EQ(failures, 0);
    // No numbered copy and no temporary file has appeared beside the original.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{file.filename().string()});
    EXPECT_TRUE(c.stillThere(file));
  }
}

TEST(SettingsStoreTest, AStoreThatCannotBeWrittenSaysSoOncePerRun) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    // The free space asked of each flush. 0 leaves the folder's permissions as the cause of the
    // failure; the largest value makes the disk count as full.
    std::size_t minBytes;
  };
  const std::vector<Case> cases = {
      {"read-only folder", [](const fs::path& p) { fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec); },
       0},
      {"no room on the disk", [](const fs::path&) {}, static_cast<std::size_t>(-1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    {
      SettingsStore before(folder.path());
      before.setString(SettingsStore::SELECTED_LANG, "BG");
      ASSERT_TRUE(before.flush());
    }
    // Done after the first store has written and closed, so there is an intact file for the
    // failing run to read.
    c.spoil(folder.path());
    int failures = 0;
    ::testing::internal::CaptureStderr();
    {
      const WithoutFileOverride asAnyUser;
      SettingsStore store(folder.path());
      store.onWriteFailure([&failures] { ++failures; });
      EXPECT_EQ(store.opening(), SettingsStore::Opening::Read);
      for (int i = 0; i < 4; ++i) {
        store.setNumber("count", i);
        EXPECT_FALSE(store.flush(c.minBytes));
      }
      // Leaves a change pending, so that the destructor has something to write as well.
      store.setBool(SettingsStore::RULES_ASKED, true);
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Access is given back before the folder is read again and cleaned up.
    fs::permissions(folder.path(), fs::perms::owner_all);
    // One report for four failed flushes, and the closing of the store adds none.
    EXPECT_EQ(failures, 1);
    EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // The demand for space was passed to flush() alone, so in the other row the closing store may
    // still write. Only the read-only folder shows that the old contents stay.
    if (c.minBytes == 0) {
      SettingsStore after(folder.path());
      EXPECT_EQ(after.toJson(), json({{SettingsStore::SELECTED_LANG, "BG"}}));
    }
  }
}

TEST(SettingsStoreTest, EachBrokenStoreGetsItsOwnNumber) {
  TempFolder folder;
  const fs::path file = storeFile(folder);
  // Every round puts a new broken file at the store's path. The number n is both its contents and
  // the suffix expected, so round 2 must give ".broken-2" holding "not json 2".
  for (int n = 1; n <= 3; ++n) {
    writeText(file, "not json " + std::to_string(n));
    SettingsStore store(folder.path());
    ASSERT_TRUE(store.setAside().has_value());
    EXPECT_EQ(store.setAside()->filename().string(),
              "tessalandSettings.json.broken-" + std::to_string(n));
  }
  // The first copy still has its own text, so later ones did not overwrite it.
  EXPECT_EQ(readText(file.string() + ".broken-1"), "not json 1");
  EXPECT_EQ(readText(file.string() + ".broken-3"), "not json 3");
}

TEST(SettingsStoreTest, EntriesOfOtherKindsAreDroppedAndTheRestKept) {
  TempFolder folder;
  // The file as a whole is a proper object, so it is not set aside; the object, the list and the
  // null are dropped one by one.
  writeText(storeFile(folder),
            R"({"selectedLang":"BG","nested":{"a":1},"list":[1],"nothing":null,"id":3})");
  SettingsStore store(folder.path());
  EXPECT_FALSE(store.setAside().has_value());
  EXPECT_EQ(store.toJson(), json::parse(R"({"selectedLang":"BG","id":3})"));
}

TEST(SettingsStoreTest, KeysAreBuiltFromModeAndColour) {
  struct Case {
    std::string built;
    const char* expected;
  };
  // The expected keys are written out in full because they name entries in files already on
  // players' disks. A changed spelling would leave those saved values unfound.
  const std::vector<Case> cases = {
      {SettingsStore::gameSaveKey(SettingsStore::GAME_SAVE_SOLO), "gameSave_solo"},
      {SettingsStore::gameSaveKey(SettingsStore::GAME_SAVE_PASS), "gameSave_pass"},
      {SettingsStore::playerNameKey("blue"), "blue_player_name"},
      {SettingsStore::robotSelectedKey("green"), "green_robot_selected"},
      {SettingsStore::robotLevelKey("yellow"), "yellow_robot_lvl_setting"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
}  // namespace tessaland
