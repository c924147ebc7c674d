// What the shell makes at start of what earlier runs left in the data folder:
// a settings store it cannot read or write, a password in the plain store,
// half-written files and a crash report.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/platform/CrashReport.h"
#include "app/platform/FileCredentialBackend.h"
#include "app/shell/Alerts.h"
#include "app/widgets/Button.h"
#include "tests/app/platform/FileFaults.h"
#include "tests/app/shell/ScreensTestSupport.h"

namespace tessaland::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* READ_FAILED = "Your settings could not be read. The game starts with the default settings.";
constexpr const char* WRITE_FAILED = "Your game and settings cannot be saved on this device.";
constexpr const char* CRASH_QUESTION = "The game closed unexpectedly last time. Send a report to help us fix it?";

// Tests need the bare path to plant contents that the store class itself would not write.
fs::path storeFile(const fs::path& dataDir) {
  return dataDir / (std::string(SettingsStore::STORE_NAME) + SettingsStore::FILE_EXTENSION);
}

// A report as a crashed run leaves it: text, traces, session, lengths.
void leaveCrashReport(const fs::path& dataDir, const std::string& text) {
  const std::string traces = "[NOW 1.1.2025 10:00:00] connected<br />\n";
  const std::string session = R"({"plrID":"0","roomID":0})";
  // The last line gives the byte lengths of the three parts, so they can be cut apart whatever
  // line breaks they hold. The text used below gives 54, 40 and 24; the line break before the
  // marker belongs to none of them. The temporary stream closes at the end of the statement, so
  // the file is complete on return.
  std::ofstream(dataDir / CrashReport::FILE_NAME, std::ios::binary)
      << text << traces << session << "\nTESSALAND-CRASH " << text.size() << ' ' << traces.size() << ' '
      << session.size() << '\n';
}

class StartupTest : public ScreensTest {
 protected:
  void TearDown() override {
    // The handlers set by the tests refer to a local vector, and resetRunState does not clear
    // them. One left in place would write to a vector that no longer exists.
    Tessaland::sendCrashReport = nullptr;
    ScreensTest::TearDown();
  }

  // A folder below the scratch one, so a case can wipe it or change its permissions while scripts
  // and output beside it stay.
  fs::path data() const { return dir.path / "data"; }

  // The OK alert's title and text while it shows; empty when it does not.
  static std::vector<std::string> okAlert() {
    Alert* a = Game::alert();
    if (!a || !a->showing()) return {};
    return {a->title().text(), a->text().text()};
  }
};

TEST_F(StartupTest, SettingsThatCannotBeReadAreToldOnceAndLeftWhereTheyAre) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
    // True when the file is expected to be renamed with the ending .broken-1 and replaced by a new
    // store; false when it must stay untouched.
    bool setAside;
  };
  const std::vector<Case> cases = {
      {"a folder in its place", [](const fs::path& f) { fs::create_directories(f); }, false},
      {"a pipe in its place", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, false},
      {"not JSON", [](const fs::path& f) { std::ofstream(f) << "{\"selectedLang\": \"D"; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one test, so the class-wide state is reset here as SetUp does between tests.
    resetRunState();
    fs::remove_all(data());
    fs::create_directories(data());
    const fs::path file = storeFile(data());
    c.make(file);
    // Reads the type without opening the file; opening a pipe for reading would block, as nothing
    // writes to it. Comparing types later also catches a pipe replaced by an ordinary file, which
    // a check for existence would miss.
    const auto type = fs::symlink_status(file).type();
    {
      ScreensRig rig(data());
      rig.advance(1500);
      EXPECT_EQ(okAlert(), (std::vector<std::string>{"Warning", READ_FAILED}));
      ASSERT_TRUE(rig.tap(Alert::OK_BUTTON));
      rig.advance(100);
      EXPECT_EQ(okAlert(), std::vector<std::string>{});

      // The run goes on with the defaults: the language step, in memory only
      // when the store is left alone, and no second alert.
      ASSERT_TRUE(rig.tap("german_btn"));
      rig.advance(1000);
      // Counts how often the alert has opened, so one that came and went during the last second
      // would be noticed too.
      EXPECT_EQ(Game::alert()->shows(), 1u);
      EXPECT_EQ(rig.store().getString(SettingsStore::SELECTED_LANG), "DE");
    }
    if (c.setAside) {
      EXPECT_TRUE(fs::exists(file.string() + ".broken-1"));
      EXPECT_EQ(storeOnDisk(data())[SettingsStore::SELECTED_LANG], "DE");
    } else {
      EXPECT_EQ(fs::symlink_status(file).type(), type);
      EXPECT_FALSE(fs::exists(file.string() + ".broken-1"));
    }
  }
}

TEST_F(StartupTest, AStoreThatCannotBeWrittenIsToldOnceInThePlayersLanguage) {
  struct Case {
    const char* lang;
    const char* title;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"DE", "Achtung", "Dein Spiel und deine Einstellungen können auf diesem Gerät nicht gespeichert werden."},
      {"EN", "Warning", WRITE_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    resetRunState();
    fs::remove_all(data());
    fs::create_directories(data());
    {
      SettingsStore preset(data());
      preset.setString(SettingsStore::SELECTED_LANG, c.lang);
      preset.setBool(SettingsStore::RULES_ASKED, true);
      ASSERT_TRUE(preset.flush());
    }
    // Without write permission no file can be created or renamed in the folder, but the store can
    // still be read. That is how the alert knows the player's language.
    fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec);
    {
      // Permission bits alone do not stop a process running as root. Declared before the rig, the
      // guard is destroyed after it and so covers its shutdown.
      const testing::WithoutFileOverride asAnyUser;
      ScreensRig rig(data());
      rig.advance(1500);
      // The intro writes the language it starts in; that write fails.
      ASSERT_NE(Game::alert(), nullptr);
      EXPECT_EQ(okAlert(), (std::vector<std::string>{c.title, c.text}));
      ASSERT_TRUE(rig.tap(Alert::OK_BUTTON));
      rig.advance(100);
      for (int i = 0; i < 3; ++i) {
        // A new number each time gives every flush something to write. All three fail and report
        // it, yet the alert must not open again.
        rig.store().setNumber("count", i);
        EXPECT_FALSE(rig.store().flush());
      }
      rig.advance(100);
      EXPECT_EQ(Game::alert()->shows(), 1u);
      EXPECT_EQ(okAlert(), std::vector<std::string>{});
    }
    // Gives back write access, which the next case and the scratch folder's cleanup need to delete
    // the contents.
    fs::permissions(data(), fs::perms::owner_all);
  }
}

TEST_F(StartupTest, APasswordLeftInThePlainStoreMovesToTheCredentialStore) {
  fs::create_directories(data());
  // Written as raw text, because the point is a file from an earlier run with the password still
  // among the settings.
  std::ofstream(storeFile(data())) << R"({"username":"anna","password":"hunter2","rememberMeNew":true})";
  {
    ScreensRig rig(data());
    EXPECT_FALSE(rig.store().has(SettingsStore::PASSWORD));
    EXPECT_TRUE(rig.store().getBool(SettingsStore::REMEMBER_ME_NEW));
  }
  // Searches the whole file, not just the password key, so the secret may not survive under
  // another name either.
  EXPECT_EQ(readFile(storeFile(data())).find("hunter2"), std::string::npos);
  EXPECT_EQ(storeOnDisk(data())[SettingsStore::USERNAME], "anna");
  // The credential store receives the name along with the password, while the name also stays in
  // the settings.
  EXPECT_EQ(FileCredentialBackend(data()).load(), Credential("anna", "hunter2"));
}

TEST_F(StartupTest, HalfWrittenFilesOfKilledRunsAreRemoved) {
  fs::create_directories(data());
  std::ofstream(storeFile(data())) << R"({"selectedLang":"FR"})";
  // Leftovers are named with a leading dot, the final file name, then .tmp- and six characters.
  // Both the settings and the credentials can leave them.
  for (const char* leftover : {".tessalandSettings.json.tmp-a1B2c3", ".tessalandSettings.json.tmp-Zz9yX8",
                               ".credentials.json.tmp-000000"}) {
    std::ofstream(data() / leftover) << "{\"sel";
  }
  ScreensRig rig(data());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(data())) names.push_back(entry.path().filename().string());
  // Looked at without moving the clock, so the removal must happen during start. The exact list
  // also proves that the real store was kept.
  EXPECT_EQ(names, std::vector<std::string>{"tessalandSettings.json"});
  EXPECT_EQ(rig.store().getString(SettingsStore::SELECTED_LANG), "FR");
}

TEST_F(StartupTest, TheCrashReportIsSentOnlyWhenThePlayerSaysYes) {
  struct Case {
    const char* lang;
    const char* answer;
    const char* title;
    const char* question;
    std::size_t sent;
  };
  const std::vector<Case> cases = {
      {"EN", YesNoAlert::YES_BUTTON, "Report a bug", CRASH_QUESTION, 1},
      {"EN", YesNoAlert::NO_BUTTON, "Report a bug", CRASH_QUESTION, 0},
      {"FR", YesNoAlert::NO_BUTTON, "Signaler un bug",
       "Le jeu s'est fermé de façon inattendue la dernière fois. Envoyer un rapport pour nous aider à corriger le "
       "problème ?",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.answer);
    resetRunState();
    fs::remove_all(data());
    fs::create_directories(data());
    {
      SettingsStore preset(data());
      preset.setString(SettingsStore::SELECTED_LANG, c.lang);
      preset.setBool(SettingsStore::RULES_ASKED, true);
      ASSERT_TRUE(preset.flush());
    }
    leaveCrashReport(data(), "[Acme | Linux | 1.0]board out of sync|stack | TRACES:\n");
    std::vector<CrashReport::Report> sent;
    // The vector is declared before both rigs of this case and so outlives them; the handler stays
    // set for the second start as well.
    Tessaland::sendCrashReport = [&sent](const CrashReport::Report& r) { sent.push_back(r); };
    {
      ScreensRig rig(data());
      rig.advance(1500);
      YesNoAlert* question = Game::yesNoAlert();
      ASSERT_NE(question, nullptr);
      ASSERT_TRUE(question->showing());
      EXPECT_EQ(question->title().text(), Texts::inst().get("Report a bug"));
      // The line above compares with the language table in use, this one with fixed words. A table
      // that had not switched to French would pass the first and fail here.
      EXPECT_EQ(question->title().text(), c.title);
      EXPECT_EQ(question->text().text(), c.question);
      EXPECT_TRUE(sent.empty());
      ASSERT_TRUE(rig.tap(c.answer));
      rig.advance(100);
      EXPECT_FALSE(question->showing());
      ASSERT_EQ(sent.size(), c.sent);
      if (c.sent > 0) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; the rest of the text is left open.
        EXPECT_EQ(sent[0].text.rfind("[Acme | Linux | 1.0]board out of sync|", 0), 0u);
      }
      // Deleted after either answer, so a refusal is final too.
      EXPECT_FALSE(fs::exists(data() / CrashReport::FILE_NAME));
    }
    // Asked once: the next start has nothing to ask.
    resetRunState();
    ScreensRig again(data());
    again.advance(1500);
    EXPECT_FALSE(Game::yesNoAlert()->showing());
    // The count must not grow either: a report sent without asking would show up here.
    EXPECT_EQ(sent.size(), c.sent);
  }
}

// HOME for one scope.
class ScopedHome {
 public:
  explicit ScopedHome(const fs::path& home) {
    // Copies the value, as the pointer from getenv may not outlast the setenv below. Staying empty
    // when HOME is unset lets the destructor tell that from an empty HOME and remove the variable
    // again.
    if (const char* old = std::getenv("HOME")) old_ = old;
    ::setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() {
    if (old_) {
      ::setenv("HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST_F(StartupTest, TheReportOfARealCrashNamesTheHomeFolderAsTilde) {
  // The program, started by its full path from below the home folder, as a
  // desktop launcher starts it, ends on an uncaught exception.
  const fs::path exe = TESSALAND_APP_EXE;
  // Two levels up from the program: for /a/b/tessaland the home is /a, and the report should then
  // name ~/b/tessaland.
  const fs::path home = exe.parent_path().parent_path();
  const fs::path script = dir.path / "crash.txt";
  std::ofstream(script) << "{\"wait\":1500}\n";
  std::ostringstream cmd;
  // Single quotes keep paths with spaces whole, and DISPLAY is removed for the child alone. Its
  // error output goes to a file that is printed if no report appears.
  cmd << "env -u DISPLAY HOME='" << home.string() << "' '" << exe.string() << "' --headless --script '"
      << script.string() << "' --out '" << (dir.path / "out").string() << "' --data-dir '" << data().string()
      << "' --crash-test 2> '" << (dir.path / "crash.err").string() << "'";
  // The exit status is not looked at, since the program is meant to die; the report it leaves is
  // the evidence.
  std::system(cmd.str().c_str());
  const fs::path file = data() / CrashReport::FILE_NAME;
  ASSERT_TRUE(fs::exists(file)) << readFile(dir.path / "crash.err");
  // The dying process wrote the paths as they were.
  ASSERT_NE(readFile(file).find(exe.string() + "("), std::string::npos);

  // The file still holds full paths, so the shortening happens in this process and needs the same
  // HOME as the crashed one. Declared before the rig, it lasts until the rig is gone.
  const ScopedHome sameHome(home);
  std::vector<CrashReport::Report> sent;
  Tessaland::sendCrashReport = [&sent](const CrashReport::Report& r) { sent.push_back(r); };
  ScreensRig rig(data());
  rig.advance(1500);
  ASSERT_TRUE(rig.tap(YesNoAlert::YES_BUTTON));
  ASSERT_EQ(sent.size(), 1u);
  const std::string& text = sent[0].text;
  EXPECT_NE(text.find("]crash test|"), std::string::npos) << text;
  EXPECT_NE(text.find("~/" + exe.parent_path().filename().string() + "/tessaland("), std::string::npos) << text;
  // The trailing slash limits the search to paths inside the home folder, so a neighbouring folder
  // whose name merely begins the same way does not count.
  EXPECT_EQ(text.find(home.string() + "/"), std::string::npos) << text;
  EXPECT_EQ(sent[0].traces.find(home.string() + "/"), std::string::npos);
}

}  // namespace
}  // namespace tessaland::test
