#pragma once
// The report of a crash: an uncaught exception or a fatal signal (SIGSEGV,
// SIGABRT, SIGFPE, SIGILL, SIGBUS). Its text is "[maker | OS | version]",
// the message, "|", the stack, " | TRACES:\n" and the end of the trace log.
//
// A signal handler may only do what is async-signal-safe, so the report is
// not sent from the dying process: reportError writes it to a file in the
// data folder with plain write(2) calls, from parts formatted ahead of time
// (the head at install, who plays where at refreshSession), and the next
// start takes it up. An uncaught exception goes the same way, so there is one
// path to test. A crash while a report is being made ends the process with
// no second report. After the report the signal's default action ends the
// process.
//
// The next start asks the player before anything is sent: the file stays
// until takePending, which deletes it whatever the answer, before anything
// is sent, so a report whose sending fails or crashes is never sent again.
// The report as taken up names the user's home folder "~".
//
// Sending is the web client's part (BugReport in net); this class needs
// neither network nor display.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tessaland {

// Who plays where, as error reports name it.
struct ReportSession {
  int roomID = 0;
  // The account id as text; "0" without a player record.
  std::string playerID = "0";
  // None when the player record has no nickname (before a login).
  std::optional<std::string> nickname;

  // From the global model's room id and logged-in player's record.
  static ReportSession of(int roomID, const nlohmann::json& selfPlayerInfo);

  nlohmann::json toJson() const;
  // Missing or unusable members keep their defaults.
  static ReportSession fromJson(const nlohmann::json& record);
};

class CrashReport {
 public:
  static constexpr const char* FILE_NAME = "crash-report.txt";
  static constexpr std::size_t TRACE_TAIL_CHARS = 12000;
  // A report whose text holds this (in any case) is not sent: it came from
  // the reporting itself.
  static constexpr const char* NOT_SENT_MARK = "reporterror";

  struct Settings {
    std::filesystem::path dataDir;
    std::string versionLabel;
    // Read by refreshSession and by the exception path; never from a signal.
    std::function<ReportSession()> session;
    // Empty: read from the system.
    std::string maker;
    std::string os;
    // Written as "~" in the report taken up; empty: the user's home.
    std::filesystem::path homeFolder;
  };

  // What the last run left, as the web service gets it.
  struct Report {
    std::string text;
    // The whole trace log at the crash.
    std::string traces;
    ReportSession session;
  };

  CrashReport() = delete;

  // Installs the terminate handler and the signal handlers (replacing an
  // earlier install) and takes up the report a crashed run left in dataDir.
  // A file that holds no whole report, or one not to be sent, is deleted;
  // anything but a regular file there is left alone. The calling thread
  // gets a stack for the signal handlers unless it has one already.
  static void install(Settings settings);
  // Restores the handlers install replaced; takes the stack back when called
  // on the thread that install gave it to.
  static void uninstall();
  static bool installed();

  // Formats the session for a crash to come; cheap when nothing changed.
  static void refreshSession();

  // Whether the last run left a report to ask about.
  static bool hasPending();
  // The report the last run left, once, its file deleted; none when it
  // left none, when its file was cut short, or when its text holds
  // NOT_SENT_MARK.
  static std::optional<Report> takePending();

  // Writes the report of message to the file (async-signal-safe). Both
  // handlers call it; the first call wins and later calls write nothing.
  static void reportError(const char* message);

  // The last TRACE_TAIL_CHARS characters (UTF-8 code points) of traces.
  static std::string traceTail(const std::string& traces);
  // "[" maker " | " os " | " version "]".
  static std::string head(const std::string& maker, const std::string& os, const std::string& versionLabel);

  // Reads a report file's contents; none when it is not a whole report.
  static std::optional<Report> parse(const std::string& contents);
  // text with every path that starts at home written from "~" on.
  static std::string withoutHome(const std::string& text, const std::filesystem::path& home);
};

}  // namespace tessaland
