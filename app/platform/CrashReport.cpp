#include "app/platform/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/platform/AtomicFile.h"
#include "app/platform/DataFolder.h"
#include "core/model/serialization/RecordReader.h"
#include "core/util/UtilsAPI.h"

namespace tessaland {

namespace {

constexpr const char* TRAILER_MARK = "\nTESSALAND-CRASH ";
constexpr const char* TRACES_SEPARATOR = " | TRACES:\n";
constexpr int MAX_FRAMES = 64;
constexpr std::array<int, 5> FATAL_SIGNALS = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// Everything the handlers read is made before a crash and left alone after.
struct State {
  bool installed = false;
  CrashReport::Settings settings;
  std::string headText;
  std::string filePath;
  // Two slots, so a handler never reads the one being rewritten.
  std::array<std::string, 2> sessionSlots;
  std::atomic<int> activeSlot{0};
  std::optional<ReportSession> lastSession;
  std::optional<CrashReport::Report> pending;
  std::terminate_handler previousTerminate = nullptr;
  std::array<struct sigaction, FATAL_SIGNALS.size()> previousActions{};
  // The thread given altStack by install, if install gave it one.
  std::optional<pthread_t> altStackThread;
};

State& state() {
  static State s;
  return s;
}

std::atomic<bool> reporting{false};

// A signal may come on a stack that has just overflowed.
alignas(16) std::array<char, 64 * 1024> altStack;

// An alternate stack is the calling thread's own. One the thread already has
// is its owner's, who may free it when the thread ends (the sanitizers' run
// time does): it is used as it is, never replaced.
void takeAltStack(State& s) {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0) return;
  if (!(current.ss_flags & SS_DISABLE) && current.ss_sp != altStack.data()) return;
  stack_t alt{};
  alt.ss_sp = altStack.data();
  alt.ss_size = altStack.size();
  if (::sigaltstack(&alt, nullptr) == 0) s.altStackThread = ::pthread_self();
}

// Only on the thread that took it: another thread's stack is out of reach.
// Left on that thread it does no harm, being static.
void giveBackAltStack(State& s) {
  if (!s.altStackThread || !::pthread_equal(*s.altStackThread, ::pthread_self())) return;
  s.altStackThread.reset();
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || current.ss_sp != altStack.data()) return;
  stack_t none{};
  none.ss_flags = SS_DISABLE;
  ::sigaltstack(&none, nullptr);
}

// ----- async-signal-safe helpers

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Appends the decimal digits of n to out; returns the new end.
char* putNumber(char* out, std::size_t n) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Where the last `chars` code points of data begin.
std::size_t tailStart(const char* data, std::size_t size, std::size_t chars) {
  std::size_t pos = size;
  std::size_t counted = 0;
  while (pos > 0 && counted < chars) {
    --pos;
    if ((static_cast<unsigned char>(data[pos]) & 0xC0) != 0x80) ++counted;
  }
  return pos;
}

const char* signalMessage(int sig) {
  switch (sig) {
    case SIGSEGV: return "Fatal signal SIGSEGV";
    case SIGABRT: return "Fatal signal SIGABRT";
    case SIGFPE: return "Fatal signal SIGFPE";
    case SIGILL: return "Fatal signal SIGILL";
    case SIGBUS: return "Fatal signal SIGBUS";
    default: return "Fatal signal";
  }
}

// The file: the text, the whole trace log, the session record, and a last
// line giving the three lengths. A report cut short by a second crash lacks
// that line and is thrown away.
void writeReport(const char* message) {
  State& s = state();
  if (s.filePath.empty()) return;
  // Only ever a regular file of ours: not through a link, and not into a
  // pipe, which would block the dying process until a reader came.
  const int fd =
      ::open(s.filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  writeAll(fd, s.headText.data(), s.headText.size());
  writeText(fd, message);
  writeText(fd, "|");
  void* frames[MAX_FRAMES];
  const int count = ::backtrace(frames, MAX_FRAMES);
  ::backtrace_symbols_fd(frames, count, fd);
  writeText(fd, TRACES_SEPARATOR);
  const std::string& traces = UtilsAPI::traces();
  const char* log = traces.data();
  const std::size_t logSize = traces.size();
  const std::size_t from = tailStart(log, logSize, CrashReport::TRACE_TAIL_CHARS);
  writeAll(fd, log + from, logSize - from);
  const off_t textSize = ::lseek(fd, 0, SEEK_CUR);
  writeAll(fd, log, logSize);
  const std::string& session = s.sessionSlots[static_cast<std::size_t>(s.activeSlot.load())];
  writeAll(fd, session.data(), session.size());
  if (textSize >= 0) {
    char trailer[96];
    char* end = trailer;
    for (const char* m = TRAILER_MARK; *m; ++m) *end++ = *m;
    end = putNumber(end, static_cast<std::size_t>(textSize));
    *end++ = ' ';
    end = putNumber(end, logSize);
    *end++ = ' ';
    end = putNumber(end, session.size());
    *end++ = '\n';
    writeAll(fd, trailer, static_cast<std::size_t>(end - trailer));
  }
  ::fsync(fd);
  ::close(fd);
}

void dieByDefault(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

void onSignal(int sig) {
  const int savedErrno = errno;
  if (!reporting.exchange(true)) writeReport(signalMessage(sig));
  errno = savedErrno;
  // Delivered once this handler returns, with the default action.
  dieByDefault(sig);
}

[[noreturn]] void onTerminate() {
  if (!reporting.exchange(true)) {
    std::string message = "terminate called without an exception";
    if (const std::exception_ptr e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        message = x.what();
      } catch (...) {
        message = "uncaught exception of unknown type";
      }
    }
    // Not a signal: the session can be read fresh. A crash in here is a
    // crash of the report, which the flag above keeps from being reported.
    try {
      CrashReport::refreshSession();
    } catch (...) {
    }
    writeReport(message.c_str());
    // The default handler would have said this; ours must not hide it.
    std::fprintf(stderr, "uncaught exception: %s\n", message.c_str());
  }
  dieByDefault(SIGABRT);
  std::abort();
}

std::string firstLineOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  const auto notSpace = line.find_last_not_of(" \t\r\n");
  return notSpace == std::string::npos ? std::string() : line.substr(0, notSpace + 1);
}

std::string systemMaker() {
  const std::string vendor = firstLineOf("/sys/class/dmi/id/sys_vendor");
  return vendor.empty() ? "unknown" : vendor;
}

std::string systemOs() {
  struct utsname u {};
  if (::uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release;
}

bool containsIgnoringCase(const std::string& text, const std::string& lowerNeedle) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find(lowerNeedle) != std::string::npos;
}

void takeUpFile(State& s) {
  s.pending.reset();
  if (s.filePath.empty()) return;
  const std::filesystem::path file(s.filePath);
  const AtomicFile::ReadResult read = AtomicFile::read(file, AtomicFile::MAX_READ_BYTES, AtomicFile::Links::Refuse);
  if (read.status == AtomicFile::ReadStatus::Missing || read.status == AtomicFile::ReadStatus::NotAFile) return;
  std::optional<CrashReport::Report> report;
  if (read.status == AtomicFile::ReadStatus::Ok) report = CrashReport::parse(read.contents);
  if (!report || containsIgnoringCase(report->text, CrashReport::NOT_SENT_MARK)) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return;
  }
  std::filesystem::path home = s.settings.homeFolder;
  if (home.empty()) home = DataFolder::home().value_or(std::filesystem::path());
  report->text = CrashReport::withoutHome(report->text, home);
  report->traces = CrashReport::withoutHome(report->traces, home);
  s.pending = std::move(report);
}

// What may stand in a file name, so that a home folder's name is only
// replaced where it is a whole leading part of a path.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '~' ||
         c == '+' || c == '@' || (static_cast<unsigned char>(c) & 0x80) != 0;
}

std::string replaceFolder(const std::string& text, const std::string& folder) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
    const std::size_t end = at + folder.size();
    const bool startsPath = at == 0 || (text[at - 1] != '/' && !isNameChar(text[at - 1]));
    const bool endsPart = end == text.size() || text[end] == '/' || !isNameChar(text[end]);
    if (at < from || !startsPath || !endsPart) continue;
    out.append(text, from, at - from);
    out += '~';
    from = end;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

// ----- ReportSession

ReportSession ReportSession::of(int roomID, const nlohmann::json& selfPlayerInfo) {
  ReportSession s;
  s.roomID = roomID;
  if (!selfPlayerInfo.is_object()) return s;
  if (const auto id = selfPlayerInfo.find("id"); id != selfPlayerInfo.end()) {
    if (id->is_number_unsigned()) {
      s.playerID = std::to_string(id->get<std::uint64_t>());
    } else if (id->is_number_integer()) {
      s.playerID = std::to_string(id->get<std::int64_t>());
    } else if (id->is_number_float()) {
      // Only a whole number inside int64's range converts; 1e30 or 2.5 is no id.
      const double v = id->get<double>();
      if (std::isfinite(v) && v == std::trunc(v) && v >= -9.2e18 && v <= 9.2e18) {
        s.playerID = std::to_string(static_cast<std::int64_t>(v));
      }
    } else if (id->is_string() && !id->get_ref<const std::string&>().empty()) {
      s.playerID = id->get<std::string>();
    }
  }
  if (const auto nick = selfPlayerInfo.find("nickname"); nick != selfPlayerInfo.end() && nick->is_string()) {
    if (!nick->get_ref<const std::string&>().empty()) s.nickname = nick->get<std::string>();
  }
  return s;
}

nlohmann::json ReportSession::toJson() const {
  nlohmann::json out = {{"roomID", roomID}, {"plrID", playerID}};
  if (nickname) out["nickname"] = *nickname;
  return out;
}

ReportSession ReportSession::fromJson(const nlohmann::json& record) {
  ReportSession s;
  if (!record.is_object()) return s;
  if (const auto it = record.find("roomID"); it != record.end() && it->is_number()) {
    if (const auto room = record::wholeInt(*it)) s.roomID = *room;
  }
  if (const auto it = record.find("plrID"); it != record.end() && it->is_string()) s.playerID = it->get<std::string>();
  if (const auto it = record.find("nickname"); it != record.end() && it->is_string()) {
    s.nickname = it->get<std::string>();
  }
  return s;
}

// ----- CrashReport

void CrashReport::install(Settings settings) {
  State& s = state();
  if (settings.maker.empty()) settings.maker = systemMaker();
  if (settings.os.empty()) settings.os = systemOs();
  s.headText = head(settings.maker, settings.os, settings.versionLabel);
  s.filePath = settings.dataDir.empty() ? std::string() : (settings.dataDir / FILE_NAME).string();
  s.settings = std::move(settings);
  s.lastSession.reset();
  s.sessionSlots[static_cast<std::size_t>(s.activeSlot.load())] = ReportSession{}.toJson().dump();
  refreshSession();
  takeUpFile(s);
  reporting = false;

  // backtrace() loads its unwinder on first use, which allocates: do it now.
  void* frame[1];
  ::backtrace(frame, 1);

  if (s.installed) return;
  takeAltStack(s);
  for (std::size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    ::sigaction(FATAL_SIGNALS[i], &action, &s.previousActions[i]);
  }
  s.previousTerminate = std::set_terminate(onTerminate);
  s.installed = true;
}

void CrashReport::uninstall() {
  State& s = state();
  if (!s.installed) return;
  std::set_terminate(s.previousTerminate);
  for (std::size_t i = 0; i < FATAL_SIGNALS.size(); ++i) ::sigaction(FATAL_SIGNALS[i], &s.previousActions[i], nullptr);
  giveBackAltStack(s);
  s.settings.session = nullptr;
  s.filePath.clear();
  s.installed = false;
}

bool CrashReport::installed() { return state().installed; }

void CrashReport::refreshSession() {
  State& s = state();
  if (!s.settings.session) return;
  ReportSession now = s.settings.session();
  if (s.lastSession && s.lastSession->roomID == now.roomID && s.lastSession->playerID == now.playerID &&
      s.lastSession->nickname == now.nickname) {
    return;
  }
  const int next = 1 - s.activeSlot.load();
  s.sessionSlots[static_cast<std::size_t>(next)] =
      now.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  s.activeSlot.store(next);
  s.lastSession = std::move(now);
}

bool CrashReport::hasPending() { return state().pending.has_value(); }

std::optional<CrashReport::Report> CrashReport::takePending() {
  State& s = state();
  std::optional<Report> report = std::exchange(s.pending, std::nullopt);
  if (report && !s.filePath.empty()) {
    std::error_code ec;
    std::filesystem::remove(s.filePath, ec);
  }
  return report;
}

void CrashReport::reportError(const char* message) {
  if (!reporting.exchange(true)) writeReport(message);
}

std::string CrashReport::traceTail(const std::string& traces) {
  return traces.substr(tailStart(traces.data(), traces.size(), TRACE_TAIL_CHARS));
}

std::string CrashReport::head(const std::string& maker, const std::string& os, const std::string& versionLabel) {
  return "[" + maker + " | " + os + " | " + versionLabel + "]";
}

std::optional<CrashReport::Report> CrashReport::parse(const std::string& contents) {
  const std::size_t mark = contents.rfind(TRAILER_MARK);
  if (mark == std::string::npos || contents.empty() || contents.back() != '\n') return std::nullopt;
  // Each length is at most what stands before the trailer, and so is their
  // sum, taken step by step: nothing can wrap around.
  std::size_t sizes[3] = {0, 0, 0};
  std::size_t total = 0;
  std::size_t pos = mark + std::strlen(TRAILER_MARK);
  for (int i = 0; i < 3; ++i) {
    const std::size_t start = pos;
    while (pos < contents.size() && contents[pos] >= '0' && contents[pos] <= '9') {
      const auto digit = static_cast<std::size_t>(contents[pos] - '0');
      if (digit > mark || sizes[i] > (mark - digit) / 10) return std::nullopt;
      sizes[i] = sizes[i] * 10 + digit;
      ++pos;
    }
    if (pos == start || pos >= contents.size()) return std::nullopt;
    const char expected = i < 2 ? ' ' : '\n';
    if (contents[pos] != expected) return std::nullopt;
    ++pos;
    if (sizes[i] > mark - total) return std::nullopt;
    total += sizes[i];
  }
  if (pos != contents.size() || total != mark) return std::nullopt;
  Report report;
  report.text = contents.substr(0, sizes[0]);
  report.traces = contents.substr(sizes[0], sizes[1]);
  report.session = ReportSession::fromJson(
      nlohmann::json::parse(contents.substr(sizes[0] + sizes[1], sizes[2]), nullptr, false));
  return report;
}

std::string CrashReport::withoutHome(const std::string& text, const std::filesystem::path& home) {
  std::string folder = home.string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // "/" would make every path "~".
  if (folder.size() < 2 || folder[0] != '/') return text;
  std::string out = replaceFolder(text, folder);
  // The same folder reached through links has a second name.
  std::error_code ec;
  const std::string canonical = std::filesystem::canonical(folder, ec).string();
  if (!ec && canonical.size() > 1 && canonical != folder) out = replaceFolder(out, canonical);
  return out;
}

}  // namespace tessaland
