#include "core/util/UtilsAPI.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace tessaland {

std::string UtilsAPI::traceTexts;
UtilsAPI::Clock UtilsAPI::clock;
UtilsAPI::Console UtilsAPI::consoleSink;

namespace {

constexpr std::string_view END = UtilsAPI::LINE_END;
constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// When the log is full it is cut down to this much below the cap, so the cost
// of moving the kept lines is spread over many appends.
constexpr std::size_t TRACE_DROP_CHUNK = UtilsAPI::TRACE_CAP_BYTES / 8;

// Cutting text must not split a UTF-8 sequence: the report serialises the log
// as JSON, which refuses broken UTF-8.
std::size_t utf8Boundary(const std::string& s, std::size_t cut) {
  while (cut > 0 && cut < s.size() &&
         (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return cut;
}

}  // namespace

void UtilsAPI::setClock(Clock newClock) { clock = std::move(newClock); }

std::chrono::system_clock::time_point UtilsAPI::now() {
  return clock ? clock() : std::chrono::system_clock::now();
}

std::tm UtilsAPI::localTime(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm out{};
  if (localtime_r(&seconds, &out) == nullptr && gmtime_r(&seconds, &out) == nullptr) {
    const std::time_t epoch = 0;
    gmtime_r(&epoch, &out);
  }
  return out;
}

std::string UtilsAPI::formatStamp(std::chrono::system_clock::time_point t) {
  const std::tm tm = localTime(t);
  const long offsetMinutes = tm.tm_gmtoff / 60;
  const long absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d",
                WEEKDAYS[tm.tm_wday % 7], MONTHS[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec, offsetMinutes < 0 ? '-' : '+', absMinutes / 60,
                absMinutes % 60, tm.tm_year + 1900);
  return buf;
}

void UtilsAPI::setConsole(Console console) { consoleSink = std::move(console); }

void UtilsAPI::traceText(const std::string& text, bool console) {
  std::string line = "[NOW " + formatStamp(now()) + "]" + text;
  if (console && consoleSink) {
    try {
      consoleSink(line);
    } catch (...) {
      // The console is a convenience; the log line below still counts.
    }
  }
  line += END;
  append(std::move(line));
}

void UtilsAPI::append(std::string line) {
  if (line.size() > TRACE_CAP_BYTES) {
    // A single line bigger than the whole log keeps its head and its line end.
    const std::size_t keep = utf8Boundary(line, TRACE_CAP_BYTES - END.size());
    line.erase(keep, line.size() - END.size() - keep);
  }
  if (traceTexts.size() + line.size() > TRACE_CAP_BYTES) {
    const std::size_t keepAtMost = TRACE_CAP_BYTES - TRACE_DROP_CHUNK;
    const std::size_t total = traceTexts.size() + line.size();
    const std::size_t dropAtLeast = total > keepAtMost ? total - keepAtMost : 0;
    // Cut just after the first line end that frees enough room.
    const std::size_t from = dropAtLeast > END.size() ? dropAtLeast - END.size() : 0;
    const std::size_t lineEnd = traceTexts.find(END, from);
    if (lineEnd == std::string::npos) {
      traceTexts.clear();
    } else {
      traceTexts.erase(0, lineEnd + END.size());
    }
  }
  traceTexts += line;
}

std::string UtilsAPI::replace(const std::string& input, const std::string& find,
                              const std::string& replacement) {
  if (find.empty()) return input;
  std::string out;
  out.reserve(input.size());
  std::size_t from = 0;
  for (std::size_t at = input.find(find); at != std::string::npos;
       at = input.find(find, from)) {
    out.append(input, from, at - from);
    out += replacement;
    from = at + find.size();
  }
  out.append(input, from, std::string::npos);
  return out;
}

}  // namespace tessaland
