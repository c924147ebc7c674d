/*
 * Prints named start-up milestones with the time since the process began and the peak memory. The
 * starting point is captured in a static object before main, and each reading is taken against it.
 * mark() prints at once and remembers the name, while markAfterFrame() queues names that
 * loopTurnEnded() passes to mark() when a frame has been presented.
 */
#include "app/platform/StartupTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

namespace tessaland {

namespace {

using SteadyClock = std::chrono::steady_clock;

#if defined(__linux__)
// Uses the boot-time clock so that it can be subtracted from the kernel's start time for the
// process.
std::optional<std::int64_t> bootTimeNowNs() {
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return std::nullopt;
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// When the kernel started this process, on the boot-time clock: field 22 of
// /proc/self/stat, in clock ticks. The name in field 2 may hold spaces and
// parentheses, so the fields are counted from its last ')'.
std::optional<std::int64_t> processStartBootTimeNs() {
  std::ifstream in("/proc/self/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // Fields 3 to 21 come before the start time.
  for (int i = 3; i <= 21; ++i) fields >> field;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return std::nullopt;
  const long perSecond = sysconf(_SC_CLK_TCK);
  if (perSecond <= 0) return std::nullopt;
  // At 100 ticks a second one tick is 10,000,000 ns, so 12345 ticks become 123.45 s after boot.
  return static_cast<std::int64_t>(ticks) * (1'000'000'000 / perSecond);
}
#endif

struct Origin {
  // Fallback origin for when either boot-time reading is not available.
  SteadyClock::time_point programStart = SteadyClock::now();
#if defined(__linux__)
  std::optional<std::int64_t> processStartNs = processStartBootTimeNs();
#endif
};

// Made during static initialisation, before main.
const Origin ORIGIN;

}  // namespace

StartupTiming::StartupTiming(bool enabled, std::FILE* out) : enabled_(enabled), out_(out) {}

double StartupTiming::sinceProcessStartMs() {
#if defined(__linux__)
  if (ORIGIN.processStartNs) {
    // A start at 123.4500 s and a reading of 123.5341 s give 84.1 ms.
    if (const auto now = bootTimeNowNs()) return static_cast<double>(*now - *ORIGIN.processStartNs) / 1e6;
  }
#endif
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - ORIGIN.programStart).count();
}

double StartupTiming::peakResidentMb() {
#if defined(__unix__) || defined(__APPLE__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
#if defined(__APPLE__)
  return static_cast<double>(usage.ru_maxrss) / 1e6;  // bytes
#else
  // A value of 50000 gives 51.2 MB.
  return static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;  // kilobytes
#endif
#else
  return 0;
#endif
}

void StartupTiming::mark(const std::string& what) {
  if (!enabled_) return;
  if (std::find(printed_.begin(), printed_.end(), what) != printed_.end()) return;
  printed_.push_back(what);
  std::fprintf(out_, "timing: %.1f ms %s (peak %.0f MB)\n", sinceProcessStartMs(), what.c_str(), peakResidentMb());
  // Flushed at once so the line is out even if out_ is a buffered file.
  std::fflush(out_);
}

// A name queued twice still prints once, because mark() drops repeats.
void StartupTiming::markAfterFrame(const std::string& what) {
  if (enabled_) afterFrame_.push_back(what);
}

void StartupTiming::loopTurnEnded(bool drew, bool drawsFrames) {
  if (!enabled_) return;
  // Comes before the queue is handled, so "first frame" is printed ahead of the milestones waiting
  // for that frame.
  if (drew && !firstFrameSeen_) {
    firstFrameSeen_ = true;
    mark("first frame");
  }
  // In a loop that draws, a turn without a frame keeps the queue for a later turn.
  if (afterFrame_.empty() || (drawsFrames && !drew)) return;
  const auto due = std::move(afterFrame_);
  // A moved-from vector has no promised content, so clear() makes it empty for certain.
  afterFrame_.clear();
  for (const auto& what : due) mark(what);
}

}  // namespace tessaland
