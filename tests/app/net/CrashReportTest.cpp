/*
 * Checks the crash reporter across two lives of a program: a forked child installs the handlers
 * and dies, then the parent installs as the next start would and takes the report left on disk.
 * The report file in the data directory carries the result from one life to the other. Other tests
 * play both parts in one process through reportError, or feed parse, traceTail and the session
 * conversions directly. The installed handlers, Config, the trace log and the two session
 * variables belong to the whole process, so tests put them back before the next one runs.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/net/BugReport.h"
#include "app/net/HttpClient.h"
#include "app/platform/CrashReport.h"
#include "app/shell/Config.h"
#include "core/util/UtilsAPI.h"
#include "tests/app/net/NetTestSupport.h"

namespace tessaland {
namespace {

// What the session callback reads; the dying child changes it.
std::atomic<int> liveRoom{7};
// While true, reading the session raises SIGSEGV, which plays a second crash inside the reporter's
// own work. Atomic, like the room, because the callback may run on the thread that threw rather
// than on the one that set the value.
std::atomic<bool> sessionCrashes{false};

ReportSession liveSession() {
  if (sessionCrashes) std::raise(SIGSEGV);
  ReportSession s;
  s.roomID = liveRoom;
  s.playerID = "12";
  s.nickname = "anna";
  return s;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Keeps the deliberately killed children from leaving core files. It is called in the child only,
// so the limits of the test process stay as they are.
void noCoreFile() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

// An exception that leaves a thread's function calls std::terminate, so the process ends here and
// join does not return.
void throwInAThread(const std::string& message) {
  std::thread([message] { throw std::runtime_error(message); }).join();
}

// Each test lets a forked child crash with the handlers installed, then plays
// the next start in this process. Death tests run before the others, while
// this process has no other threads.
class CrashReportDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The "fast" style forks without starting the test binary again, so the child inherits the
    // temporary directory, the case being run and the trace log exactly as the parent prepared
    // them.
    GTEST_FLAG_SET(death_test_style, "fast");
    liveRoom = 7;
    sessionCrashes = false;
    UtilsAPI::clearTraces();
    UtilsAPI::traceText("connected", false);
  }

  void TearDown() override {
    CrashReport::uninstall();
    Config::install(Config{});
    UtilsAPI::clearTraces();
  }

  // The child and the parent's later install use the same settings: dataDir is where the one
  // writes the report and the other looks for it.
  CrashReport::Settings settings() const {
    CrashReport::Settings s;
    s.dataDir = dir.path;
    s.versionLabel = "2.4.1";
    s.maker = "Acme";
    s.os = "Linux 6.1";
    s.session = liveSession;
    return s;
  }

  // In the child: install, move the room on after a refresh and once more
  // without one, then crash.
  void crashChild(const std::function<void()>& crash) {
    noCoreFile();
    CrashReport::install(settings());
    // The room is 7 at install, 8 at the refresh and 9 at the crash, so the roomID in the report
    // tells which moment its session was read.
    liveRoom = 8;
    CrashReport::refreshSession();
    liveRoom = 9;
    // Traced after the last refresh, so finding it in the report shows that the log does not
    // depend on refreshSession.
    UtilsAPI::traceText("before the crash", false);
    crash();
  }

  std::filesystem::path file() const { return dir.path / CrashReport::FILE_NAME; }

  test::TempDir dir;
};

// Each case is a full round: the child dies, the parent checks the file, installs, takes the
// report and uninstalls. The next child is therefore forked from a process without handlers and
// finds no old file.
TEST_F(CrashReportDeathTest, EachFatalErrorLeavesAReportForTheNextStart) {
  struct Case {
    const char* name;
    std::function<void()> crash;
    int signal;
    std::string message;
    // A signal handler sees the session of the last refresh; the exception path reads it fresh.
    int roomID;
  };
  const std::vector<Case> cases = {
      {"segv", [] { std::raise(SIGSEGV); }, SIGSEGV, "Fatal signal SIGSEGV", 8},
      {"fpe", [] { std::raise(SIGFPE); }, SIGFPE, "Fatal signal SIGFPE", 8},
      {"abort", [] { std::abort(); }, SIGABRT, "Fatal signal SIGABRT", 8},
      {"exception", [] { throwInAThread("board out of sync"); }, SIGABRT, "board out of sync", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The child's log starts as a copy of this one, so the report's traces have to begin with it.
    const std::string tracesBefore = UtilsAPI::traces();
    // KilledBySignal needs the child to die of the signal itself; a handler that wrote the report
    // and then left through exit would fail here. The empty pattern accepts whatever the child
    // printed.
    EXPECT_EXIT(crashChild(c.crash), ::testing::KilledBySignal(c.signal), "");
    ASSERT_TRUE(std::filesystem::exists(file()));

    // A report cut short anywhere does not count.
    const std::string contents = readFile(file());
    EXPECT_TRUE(CrashReport::parse(contents));
    EXPECT_FALSE(CrashReport::parse(contents.substr(0, contents.size() - 1)));
    // Only the byte at offset 10 is missing and the end of the file is intact, so parse has to
    // compare the lengths and not just look for the closing line.
    EXPECT_FALSE(CrashReport::parse(contents.substr(0, 10) + contents.substr(11)));

    // From here this process plays the next start.
    CrashReport::install(settings());
    // Kept until the player has answered whether to send it.
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_TRUE(CrashReport::hasPending());
    // Taking the report also removes the file, so a second take finds nothing.
    const auto report = CrashReport::takePending();
    ASSERT_TRUE(report);
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_FALSE(CrashReport::hasPending());
    EXPECT_FALSE(CrashReport::takePending());

    const std::string head = "[Acme | Linux 6.1 | 2.4.1]" + c.message + "|";
    EXPECT_EQ(report->text.substr(0, head.size()), head);
    // The marker is 11 characters long, which is the 11 added below to reach the first character
    // of the traces.
    const std::size_t traces = report->text.find(" | TRACES:\n");
    ASSERT_NE(traces, std::string::npos);
    // The stack sits between the message and the traces.
    EXPECT_GT(traces, head.size());
    EXPECT_EQ(report->text.substr(traces + 11), report->traces);
    // A check of the beginning only: the rest is cut from the report itself, so the two sides can
    // differ just in the part that tracesBefore covers.
    EXPECT_EQ(report->traces, tracesBefore + report->traces.substr(tracesBefore.size()));
    EXPECT_NE(report->traces.find("]before the crash<br />\n"), std::string::npos);
    EXPECT_EQ(report->session.roomID, c.roomID);
    EXPECT_EQ(report->session.playerID, "12");
    EXPECT_EQ(report->session.nickname, "anna");
    CrashReport::uninstall();
  }
}

TEST_F(CrashReportDeathTest, TheReportIsPostedOnceAndItsFileIsGoneBeforeSending) {
  EXPECT_EXIT(crashChild([] { throwInAThread("lost the tile"); }), ::testing::KilledBySignal(SIGABRT), "");

  test::TestHttpServer server;
  Config config;
  config.webServiceUrl = server.url();
  Config::install(config);
  HttpClient client;
  CrashReport::install(settings());
  const auto report = CrashReport::takePending();
  ASSERT_TRUE(report);
  // Already gone before sendCrashReport is called, so a post that fails or a crash while sending
  // cannot make the same report come up at each start.
  EXPECT_FALSE(std::filesystem::exists(file()));
  BugReport::sendCrashReport(client, *report);
  ASSERT_TRUE(test::pollUntil(client, [&] { return client.pending() == 0; }));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/Help/gameerr");
  EXPECT_EQ(requests[0].header("content-type"), "application/x-www-form-urlencoded");
  auto fields = test::formMap(requests[0].body);
  const std::string text = fields["subject"];
  EXPECT_EQ(text.rfind("[Acme | Linux 6.1 | 2.4.1]lost the tile|", 0), 0u);
  EXPECT_EQ(fields["game"], "tessaland");
  // For a crash the version field carries the whole report text, unlike a player's report, which
  // sends the version label there.
  EXPECT_EQ(fields["version"], text);
  EXPECT_EQ(fields["username"], "anna");
  const std::string tail = " [TRACES]:";
  const std::string& msg = fields["msg"];
  // Room 9 and not 8, because this child died of an exception and the session was read at that
  // moment.
  ASSERT_EQ(msg.rfind(text + "roomID:9 plrID:12" + tail, 0), 0u);
  // The report text ends with the traces and so has a "connected" line of its own; searching from
  // its end finds only the log that follows the [TRACES]: heading.
  EXPECT_NE(msg.find("connected<br />\n", text.size()), std::string::npos);

  // Nothing is left for the start after.
  CrashReport::install(settings());
  EXPECT_FALSE(CrashReport::hasPending());
  EXPECT_EQ(server.requests().size(), 1u);
}

// The exception would normally end in SIGABRT. Reading the session for the report raises SIGSEGV
// instead, and the process has to die of that at once, without a loop or a hang and without
// leaving a partial file.
TEST_F(CrashReportDeathTest, ACrashWhileReportingEndsTheProcessWithNoReport) {
  EXPECT_EXIT(
      {
        sessionCrashes = false;
        noCoreFile();
        CrashReport::install(settings());
        sessionCrashes = true;
        throwInAThread("first failure");
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_FALSE(std::filesystem::exists(file()));
  CrashReport::install(settings());
  EXPECT_FALSE(CrashReport::takePending());
}

// The child still writes its file; it is the next install that recognises these messages and
// deletes the report, so a failing reporter does not go on reporting itself.
TEST_F(CrashReportDeathTest, AReportAboutReportingIsNotSent) {
  for (const char* message : {"failed in reporterror", "at CrashReport::reportError"}) {
    SCOPED_TRACE(message);
    EXPECT_EXIT(crashChild([message] { throwInAThread(message); }), ::testing::KilledBySignal(SIGABRT), "");
    ASSERT_TRUE(std::filesystem::exists(file()));
    CrashReport::install(settings());
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_FALSE(CrashReport::hasPending());
    EXPECT_FALSE(CrashReport::takePending());
    CrashReport::uninstall();
  }
}

TEST(CrashReportTest, AnUnreadableLeftoverIsDeletedAndNotSent) {
  test::TempDir dir;
  const auto file = dir.path / CrashReport::FILE_NAME;
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // install looks for it. It lacks the closing line with the lengths.
  std::ofstream(file) << "half a report, the process died wri";
  CrashReport::Settings s;
  s.dataDir = dir.path;
  CrashReport::install(s);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(CrashReport::takePending());
  CrashReport::uninstall();
}

TEST(CrashReportTest, TraceTailKeepsTheLastTwelveThousandCharacters) {
  EXPECT_EQ(CrashReport::traceTail("short log"), "short log");
  std::string log = "start";
  for (int i = 0; i < 13000; ++i) log += "\xC3\xA9";  // é, two bytes each
  const std::string tail = CrashReport::traceTail(log);
  // The tail is counted in characters, not bytes. The log holds 13000 é of two bytes each, so the
  // tail is twice TRACE_TAIL_CHARS bytes long and has to start on a whole é, not on the second
  // half of one.
  EXPECT_EQ(tail.size(), 2u * CrashReport::TRACE_TAIL_CHARS);
  EXPECT_EQ(tail.substr(0, 2), "\xC3\xA9");
}

TEST(CrashReportTest, SessionComesFromTheGlobalModelsRecord) {
  struct Case {
    nlohmann::json record;
    std::string playerID;
    std::optional<std::string> nickname;
  };
  // An id may be text or a whole number, and 41.0 counts as 41. A fraction, a number too large for
  // an integer or a missing id gives "0". An empty nickname, or one that is not text, counts as
  // none.
  const std::vector<Case> cases = {
      {nlohmann::json::object(), "0", std::nullopt},
      {nullptr, "0", std::nullopt},
      {{{"id", 12}, {"nickname", "anna"}}, "12", "anna"},
      {{{"id", "u7"}, {"nickname", ""}}, "u7", std::nullopt},
      {{{"nickname", 5}}, "0", std::nullopt},
      {{{"id", 41.0}}, "41", std::nullopt},
      {{{"id", 1e30}}, "0", std::nullopt},
      {{{"id", -1e30}}, "0", std::nullopt},
      {{{"id", 2.5}}, "0", std::nullopt},
  };
  for (const Case& c : cases) {
    const ReportSession s = ReportSession::of(3, c.record);
    EXPECT_EQ(s.roomID, 3);
    EXPECT_EQ(s.playerID, c.playerID) << c.record.dump();
    EXPECT_EQ(s.nickname, c.nickname) << c.record.dump();
    // The session has to survive the way through the report file, including a nickname that is
    // absent.
    const ReportSession back = ReportSession::fromJson(s.toJson());
    EXPECT_EQ(back.playerID, s.playerID);
    EXPECT_EQ(back.nickname, s.nickname);
  }
  // A room id read back from a report file is a whole int or nothing.
  for (const nlohmann::json& room : {nlohmann::json(1e10), nlohmann::json(4294967297LL), nlohmann::json(2.5)}) {
    // 4294967297 is 2^32 + 1 and would turn into room 1 if it were cut to 32 bits; 1e10 does not
    // fit an int and 2.5 is not whole. All three leave the default room.
    EXPECT_EQ(ReportSession::fromJson({{"roomID", room}, {"plrID", "9"}}).roomID, ReportSession{}.roomID) << room;
  }
  EXPECT_EQ(ReportSession::fromJson({{"roomID", 77}}).roomID, 77);
}

// The report file as reportError writes it, made in this process: install,
// trace, report (the first report of an install is written; nothing dies).
CrashReport::Settings reportingTo(const std::filesystem::path& dir, const std::filesystem::path& home) {
  CrashReport::Settings s;
  s.dataDir = dir;
  s.versionLabel = "2.4.1";
  s.maker = "Acme";
  s.os = "Linux 6.1";
  s.homeFolder = home;
  return s;
}

TEST(CrashReportTest, TheReportNamesTheHomeFolderAsTilde) {
  test::TempDir dir;
  const std::string home = "/home/anna";
  UtilsAPI::clearTraces();
  // Two places must change and two must not: /home/annabel only shares the first letters, and
  // /mnt/home/anna has the folder in the middle of a path. The last one ends the text, with no
  // slash after it.
  UtilsAPI::traceText("opened " + home + "/games/a, /home/annabel/b, /mnt" + home + "/c, then " + home, false);
  // Given with a trailing slash here, which must not swallow the slash in ~/save.
  CrashReport::install(reportingTo(dir.path, home + "/"));
  CrashReport::reportError(("cannot open " + home + "/save").c_str());
  // The second install plays the next start and picks up the file that reportError has just
  // written.
  CrashReport::install(reportingTo(dir.path, home));
  const auto report = CrashReport::takePending();
  CrashReport::uninstall();
  UtilsAPI::clearTraces();
  ASSERT_TRUE(report);

  EXPECT_EQ(report->text.rfind("[Acme | Linux 6.1 | 2.4.1]cannot open ~/save|", 0), 0u) << report->text;
  // Only the folder itself, where a path starts with it.
  EXPECT_NE(report->traces.find("opened ~/games/a, /home/annabel/b, /mnt/home/anna/c, then ~<br />"),
            std::string::npos)
      << report->traces;
  EXPECT_EQ(report->text.substr(report->text.size() - report->traces.size()), report->traces);
}

TEST(CrashReportTest, LengthsThatWrapAroundAreRefused) {
  // 2^63 + 2^63 + 3 is 3 again in 64 bits: the three parts seem to fill the three bytes.
  const std::string wrapped = "abc\nTESSALAND-CRASH 9223372036854775808 9223372036854775808 3\n";
  // The second length is above 2^64 and cannot be held in 64 bits at all, so reading the number
  // already has to fail.
  const std::string tooLong = "abc\nTESSALAND-CRASH 1 99999999999999999999 0\n";
  // The closing line gives the lengths of the parts before it: one byte of text, two of traces and
  // an empty third part, so "abc" splits into "a" and "bc".
  const std::string fine = "abc\nTESSALAND-CRASH 1 2 0\n";
  EXPECT_FALSE(CrashReport::parse(wrapped));
  EXPECT_FALSE(CrashReport::parse(tooLong));
  const auto report = CrashReport::parse(fine);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->text, "a");
  EXPECT_EQ(report->traces, "bc");

  test::TempDir dir;
  std::ofstream(dir.path / CrashReport::FILE_NAME) << wrapped;
  // The same bytes as a leftover file: a damaged report must not stop the program from starting,
  // so install drops it without throwing.
  EXPECT_NO_THROW(CrashReport::install(reportingTo(dir.path, "/home/anna")));
  EXPECT_FALSE(CrashReport::hasPending());
  EXPECT_FALSE(std::filesystem::exists(dir.path / CrashReport::FILE_NAME));
  CrashReport::uninstall();
}

// Opening a pipe normally blocks until the other end is opened too. Both the read at install and
// the write in reportError could hang on it, so they run on a thread of their own and the test
// waits for a limited time.
TEST(CrashReportTest, APipeInPlaceOfTheFileHoldsUpNeitherTheStartNorTheReport) {
  test::TempDir dir;
  const auto fifo = dir.path / CrashReport::FILE_NAME;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread run([&] {
    CrashReport::install(reportingTo(dir.path, "/home/anna"));
    CrashReport::reportError("after the pipe");
    done.set_value();
  });
  const bool prompt = finished.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  if (!prompt) {
    // Let a blocked open of either end return, so the thread can be joined.
    for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
      const int fd = ::open(fifo.c_str(), flags);
      if (fd >= 0) ::close(fd);
    }
  }
  run.join();
  CrashReport::uninstall();
  EXPECT_TRUE(prompt);
  EXPECT_FALSE(CrashReport::hasPending());
  // The pipe is still in place: it was neither deleted as an unreadable report nor replaced by a
  // new file.
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
}

// The calling thread's stack for signals; null when it has none.
const void* signalStack() {
  stack_t now{};
  ::sigaltstack(nullptr, &now);
  // The address has no meaning while SS_DISABLE is set, so that case is turned into null.
  return (now.ss_flags & SS_DISABLE) ? nullptr : now.ss_sp;
}

// A null sp switches the calling thread's signal stack off. The setting belongs to the thread, so
// this has to run on the thread under test.
void setSignalStack(void* sp, std::size_t size) {
  stack_t alt{};
  alt.ss_sp = sp;
  alt.ss_size = size;
  alt.ss_flags = sp ? 0 : SS_DISABLE;
  ASSERT_EQ(::sigaltstack(&alt, nullptr), 0);
}

// A thread's signal stack may be another's to free when the thread ends (the
// sanitizers' run time gives every thread one): the reporter keeps off it,
// and takes back only its own, from the thread it gave it to.
TEST(CrashReportTest, AThreadsOwnSignalStackIsKeptAndOnlyTheReportersIsTakenBack) {
  test::TempDir dir;
  // Static, so the memory outlives the thread that registers it as its signal stack.
  alignas(16) static std::array<char, 64 * 1024> own;
  const void* mainBefore = signalStack();
  std::thread([&] {
    stack_t original{};
    ::sigaltstack(nullptr, &original);
    // The stack the thread began with was saved above and is put back before the thread ends, so
    // whoever provided it finds it again.
    setSignalStack(own.data(), own.size());
    CrashReport::install(reportingTo(dir.path, "/home/anna"));
    EXPECT_EQ(signalStack(), own.data());
    ::sigaltstack(&original, nullptr);
  }).join();
  // Called on another thread, uninstall leaves that thread's stack as it was.
  CrashReport::uninstall();
  // The reporter was installed on a thread that has ended; taking a stack away here would hit the
  // wrong thread.
  EXPECT_EQ(signalStack(), mainBefore);

  std::thread([&] {
    stack_t original{};
    ::sigaltstack(nullptr, &original);
    // Switches off any stack the run time gave this thread, so install finds none and has to
    // supply its own.
    setSignalStack(nullptr, 0);
    CrashReport::install(reportingTo(dir.path, "/home/anna"));
    EXPECT_NE(signalStack(), nullptr);
    CrashReport::uninstall();
    EXPECT_EQ(signalStack(), nullptr);
    ::sigaltstack(&original, nullptr);
  }).join();
}

}  // namespace
}  // namespace tessaland
