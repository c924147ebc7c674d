/*
 * Runs the operator's one-shot commands for adding a user and listing reports. Both open their own
 * service context with a discarded log, do one piece of work on the accounts or the store, and
 * write the result to out and failures to err. They return 0 on success and 2 on a start error;
 * adding a user also returns 1 when the input is refused.
 */
#include "server/admin/OperatorCommands.h"

#include "server/log/UtcText.h"
#include "server/process/DataFolder.h"
#include "server/process/ServiceContext.h"

#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <sstream>

namespace tessaland::server {

namespace {

// Reads one line from the terminal with echo off, restoring it after.
std::string readHidden(std::istream &in, std::ostream &prompt, const char *text) {
  prompt << text << std::flush;
  termios saved{};
  // tcgetattr fails when standard input is no terminal; the settings are then neither changed nor
  // restored.
  bool restore = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (restore) {
    termios quiet = saved;
    // Only the echo bit is cleared, so line editing still works. TCSAFLUSH also drops input typed
    // before the prompt.
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  std::getline(in, line);
  if (restore) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  }
  // The Enter key was not echoed either, so the cursor is moved to the next line here.
  prompt << "\n";
  return line;
}

// Values without a case of their own get the general text, so the result is never null.
const char *explain(AccountCheck check) {
  switch (check) {
  case AccountCheck::TooShort: return "the name and the password need at least 4 characters";
  case AccountCheck::BadName: return "the name must be 4 to 16 letters, digits or _";
  case AccountCheck::BadEmail: return "that is not an e-mail address the service accepts";
  case AccountCheck::BadPassword: return "the password must be valid UTF-8 of at most 256 bytes";
  case AccountCheck::NameTaken: return "the name is taken (names compare without regard to case)";
  case AccountCheck::EmailTaken: return "the e-mail address is taken";
  default: return "the account could not be made";
  }
}

} // namespace

int addUserCommand(const ServerOptions &options, std::istream &in, bool inIsTerminal, std::ostream &out,
                   std::ostream &err) {
  std::string password;
  if (inIsTerminal) {
    // The prompts go to err, which leaves out for the command's result.
    password = readHidden(in, err, "Password: ");
    if (readHidden(in, err, "The password again: ") != password) {
      err << "tessaland-server: the two passwords are not the same\n";
      return 1;
    }
  } else {
    std::getline(in, password);
    // A line piped in with CRLF ends keeps its CR after getline, and it would otherwise become
    // part of the password.
    if (!password.empty() && password.back() == '\r') {
      password.pop_back();
    }
  }
  std::ostringstream discarded;
  Log log(discarded);
  try {
    ServiceContext context(options, log);
    AccountCheck check = context.accounts->addUser(options.newName, password, options.newEmail);
    if (check != AccountCheck::Created) {
      err << "tessaland-server: " << explain(check) << "\n";
      return 1;
    }
  } catch (const StartError &error) {
    err << "tessaland-server: " << error.what() << "\n";
    return 2;
  }
  out << "added " << options.newName << "\n";
  return 0;
}

int reportsCommand(const ServerOptions &options, std::ostream &out, std::ostream &err) {
  std::ostringstream discarded;
  Log log(discarded);
  try {
    ServiceContext context(options, log);
    for (const ReportRecord &report : context.store->reports(options.reportLimit)) {
      // Texts that came with the report pass through Log::clean before they reach the terminal,
      // and the message itself is shown only by its size.
      out << "#" << report.id << " " << utcText(report.createdAtMs, "%Y-%m-%d %H:%M:%SZ") << " from "
          << Log::clean(report.address)
          << " user " << (report.username.empty() ? "-" : Log::clean(report.username)) << " version "
          << (report.version.empty() ? "-" : Log::clean(report.version)) << "\n";
      out << "  subject: " << Log::clean(report.subject, 200) << "\n";
      out << "  message: " << report.msg.size() << " bytes\n";
      if (!report.screenshotFile.empty()) {
        out << "  screenshot: " << (options.screenshotFolder() / report.screenshotFile).string() << "\n";
      }
    }
  } catch (const StartError &error) {
    err << "tessaland-server: " << error.what() << "\n";
    return 2;
  }
  return 0;
}

} // namespace tessaland::server
