// The tessaland program run headless from a script, as tests and outside
// checks drive it: no display is needed.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/AppTestSupport.h"

namespace tessaland {
namespace {

using test::TempDir;

// status is the exit code, or -1 if the command could not be started or its shell did not exit
// normally.
struct Outcome {
  int status = -1;
  std::string errors;
};

// A file that cannot be opened gives an empty string, not an error. json::parse() throws on that,
// so a dump that was not written still fails its test.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program on `script` with the given extra arguments, with no
// display in the environment.
Outcome runHeadless(const TempDir& dir, const std::string& script, const std::string& extra = {}) {
  // All files live in dir, so a second run with the same dir overwrites the script and the error
  // text.
  const auto scriptFile = dir.path / "script.txt";
  std::ofstream(scriptFile) << script;
  const auto errFile = dir.path / "stderr.txt";
  std::ostringstream cmd;
  // Paths are quoted for the shell, but extra is not, so that "--size 640x400" splits into two
  // arguments.
  cmd << "env -u DISPLAY -u WAYLAND_DISPLAY '" << TESSALAND_APP_EXE << "' --headless --script '"
      << scriptFile.string() << "' --out '" << (dir.path / "out").string() << "' --data-dir '"
      << (dir.path / "data").string() << "' " << extra << " 2> '" << errFile.string() << "'";
  const int raw = std::system(cmd.str().c_str());
  Outcome r;
  // system() returns a wait status, not the exit code: an exit with 3 arrives as 768 and
  // WEXITSTATUS turns it back into 3.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.errors = readFile(errFile);
  return r;
}

// Whether any node below `node` has that text.
bool hasNodeNamed(const nlohmann::json& node, const std::string& name) {
  // The node itself counts as well, and one without a name reads as the empty string.
  if (node.value("name", std::string{}) == name) return true;
  // On a const object operator[] has no fallback for a missing key, so each node needs a children
  // entry, if just an empty array.
  for (const auto& c : node["children"]) {
    if (hasNodeNamed(c, name)) return true;
  }
  return false;
}

TEST(HeadlessRunTest, WaitsDumpsAndShootsAtTheWindowSize) {
  struct Case {
    const char* size;
    int w, h;
  };
  // The row with no size option checks the default window, 1280 by 800.
  for (const Case c : {Case{"", 1280, 800}, Case{"--size 640x400", 640, 400}}) {
    SCOPED_TRACE(c.size);
    TempDir dir;
    const Outcome r = runHeadless(dir, "{\"wait\":700}\n{\"dump\":\"scene.json\"}\n{\"shot\":\"intro.png\"}\n", c.size);
    ASSERT_EQ(r.status, 0) << r.errors;

    const auto dump = nlohmann::json::parse(readFile(dir.path / "out" / "scene.json"));
    EXPECT_EQ(dump["type"], "Stage");
    EXPECT_EQ(dump["bounds"], nlohmann::json({0, 0, c.w, c.h}));
    // An assertion on the exact count, because with no children the loop below would check nothing
    // and pass.
    ASSERT_EQ(dump["children"].size(), 3u);
    for (const auto& root : dump["children"]) {
      for (const char* field : {"name", "type", "visible", "alpha", "bounds", "children"}) {
        EXPECT_TRUE(root.contains(field)) << field;
      }
    }
    // Past the 500 ms splash the intro screen shows.
    EXPECT_TRUE(hasNodeNamed(dump, "IntroClass"));

    SurfacePtr png(IMG_Load((dir.path / "out" / "intro.png").string().c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, c.w);
    EXPECT_EQ(png->h, c.h);
  }
}

TEST(HeadlessRunTest, WritesTheStoreAndStopsAtTheScriptsEnd) {
  TempDir dir;
  const Outcome r = runHeadless(dir, "{\"store\":\"store.json\"}\n", "--seed 7");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(nlohmann::json::parse(readFile(dir.path / "out" / "store.json")).is_object());
}

TEST(HeadlessRunTest, ABadScriptExitsWithStatusThreeNamingTheLine) {
  struct Case {
    const char* script;
    const char* prefix;
  };
  const Case cases[] = {
      {"{\"wait\":10}\n{\"wait\":\n", "script:2: "},
      {"{\"wait\":10}\n\n{\"tapNode\":\"no_such_button\"}\n", "script:3: no visible node \"no_such_button\""},
      {"{\"until\":\"no_such_node\",\"max\":200}\n", "script:1: no visible node \"no_such_node\" after 200 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir dir;
    const Outcome r = runHeadless(dir, c.script);
    EXPECT_EQ(r.status, 3);
    // Searching backwards from position 0 can match at the very start only, so this means "starts
    // with".
    EXPECT_EQ(r.errors.rfind(c.prefix, 0), 0u) << r.errors;
  }
}

TEST(HeadlessRunTest, TimingPrintsTheStartUpMilestonesInOrder) {
  TempDir dir;
  const Outcome r = runHeadless(dir, "{\"wait\":600}\n", "--timing --draw-frames");
  ASSERT_EQ(r.status, 0) << r.errors;
  double last = 0;
  std::size_t from = 0;
  for (const char* milestone : {"window open", "first frame", "textures made", "intro interactive"}) {
    SCOPED_TRACE(milestone);
    const std::string line = std::string(" ms ") + milestone + " (peak ";
    // Each search begins at the previous match, so the milestones must be in order in the text as
    // well as in time.
    const auto at = r.errors.find(line, from);
    ASSERT_NE(at, std::string::npos) << r.errors;
    // Looks back from the match to the nearest "timing: ", which begins the same entry.
    const auto begin = r.errors.rfind("timing: ", at);
    ASSERT_NE(begin, std::string::npos);
    // The 8 is the length of "timing: ". In "timing: 41.5 ms window open (peak " begin is 0 and at
    // is 12, which leaves the 4 characters "41.5".
    const double ms = std::stod(r.errors.substr(begin + 8, at - begin - 8));
    EXPECT_GE(ms, last);
    last = ms;
    from = at;
  }
}

TEST(HeadlessRunTest, UsageErrorsAreNotScriptErrors) {
  std::ostringstream cmd;
  cmd << "'" << TESSALAND_APP_EXE << "' --headless --script nothing.txt 2>/dev/null";
  const int raw = std::system(cmd.str().c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  // Status 2 keeps a wrong command line apart from the 3 of a script that fails.
  EXPECT_EQ(WEXITSTATUS(raw), 2);
}

// Runs the program with `args` under `env` changes (as `env` takes them),
// stopped after 30 s (status 124 then).
Outcome runProgram(const TempDir& dir, const std::string& env, const std::string& args) {
  // env and args reach the shell as they are, so callers quote their own paths. Unlike
  // runHeadless(), this adds no options to the program, which lets a test leave out --headless or
  // --data-dir.
  const auto errFile = dir.path / "stderr.txt";
  std::ostringstream cmd;
  cmd << "env " << env << " timeout 30 '" << TESSALAND_APP_EXE << "' " << args << " 2> '" << errFile.string()
      << "'";
  const int raw = std::system(cmd.str().c_str());
  Outcome r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.errors = readFile(errFile);
  return r;
}

// Makes a path one shell word. The path itself must hold no single quote, as that would end the
// word early.
std::string quoted(const std::filesystem::path& p) {
  std::string q(1, '\'');
  q += p.string();
  q += '\'';
  return q;
}

TEST(HeadlessRunTest, WithoutADisplayTheWindowedAppSaysSoInOneLineAndStops) {
  // env takes the unsettings before the settings.
  for (const auto& [unset, set] : {std::pair<std::string, std::string>{"-u DISPLAY", ""}, {"", "DISPLAY=:97"}}) {
    // The first round has no DISPLAY at all; the second names a display that must have no server
    // behind it.
    SCOPED_TRACE(unset + set);
    TempDir dir;
    const auto started = std::chrono::steady_clock::now();
    // An empty runtime folder: no desktop's Wayland socket is found there.
    const Outcome r = runProgram(dir,
                                 unset + " -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + quoted(dir.path) +
                                     " " + set,
                                 "--data-dir " + quoted(dir.path / "data"));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.status, 1) << r.errors;
    // Well under the 30 s at which timeout steps in, so a slow give-up fails here and not just a
    // hang.
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_NE(r.errors.find("no display: set DISPLAY or run with --headless"), std::string::npos) << r.errors;
  }
}

TEST(HeadlessRunTest, WithoutADataDirTheAppKeepsItsSettingsWhereTheReadmeSays) {
  struct Case {
    const char* what;
    std::string xdg;  // "-u XDG_DATA_HOME" or an assignment; env takes it first
    std::filesystem::path folder;
  };
  // Both rows share one HOME, so the second shows that XDG_DATA_HOME wins over it. Their expected
  // folders differ, so the first run's file cannot satisfy the second.
  TempDir dir;
  const std::vector<Case> cases = {
      {"home", "-u XDG_DATA_HOME", dir.path / "home" / ".local" / "share" / "tessaland"},
      {"xdg", "XDG_DATA_HOME=" + quoted(dir.path / "xdg"), dir.path / "xdg" / "tessaland"},
  };
  const auto script = dir.path / "script.txt";
  // The waits let the language button appear before the tap and give the app time after it. The
  // tap puts a known value, "EN", into the settings file.
  std::ofstream(script) << "{\"wait\":1500}\n{\"tapNode\":\"english_btn\"}\n{\"wait\":300}\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome r = runProgram(dir, c.xdg + " HOME=" + quoted(dir.path / "home"),
                                 "--headless --script " + quoted(script) + " --out " + quoted(dir.path / "out"));
    ASSERT_EQ(r.status, 0) << r.errors;
    const auto store = nlohmann::json::parse(readFile(c.folder / "tessalandSettings.json"));
    EXPECT_EQ(store["selectedLang"], "EN");
  }
}

TEST(HeadlessRunTest, AnExceptionThatReachesMainIsReportedAndAskedAboutAtTheNextStart) {
  TempDir dir;
  const auto data = dir.path / "data";
  const auto script = dir.path / "crash.txt";
  std::ofstream(script) << "{\"wait\":1500}\n";
  // Both runs get the same data folder, which is how the second start finds the report of the
  // first.
  const std::string common = "--headless --out " + quoted(dir.path / "out") + " --data-dir " + quoted(data);
  const Outcome crashed = runProgram(dir, "-u DISPLAY", common + " --script " + quoted(script) + " --crash-test");
  // Ended as a crash, by SIGABRT (the shell reports 128 + 6), not by a plain exit.
  EXPECT_EQ(crashed.status, 128 + SIGABRT) << crashed.errors;
  EXPECT_NE(crashed.errors.find("crash test"), std::string::npos) << crashed.errors;
  ASSERT_TRUE(std::filesystem::exists(data / "crash-report.txt")) << crashed.errors;

  // Opening the stream again empties the old script. The dump comes before the tap, since the
  // question has to be on screen when it is taken.
  std::ofstream(script) << "{\"wait\":1500}\n{\"dump\":\"asked.json\"}\n{\"tapNode\":\"no_btn\"}\n{\"wait\":200}\n";
  const Outcome next = runProgram(dir, "-u DISPLAY", common + " --script " + quoted(script));
  ASSERT_EQ(next.status, 0) << next.errors;
  // Searched as plain text, so it does not matter which node of the dump holds the question.
  const std::string asked = readFile(dir.path / "out" / "asked.json");
  EXPECT_NE(asked.find("The game closed unexpectedly last time. Send a report to help us fix it?"), std::string::npos);
  // Answering no removes the report as well, so it is not there for a third start to find.
  EXPECT_FALSE(std::filesystem::exists(data / "crash-report.txt"));
}

}  // namespace
}  // namespace tessaland
