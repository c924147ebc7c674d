#pragma once
// The in-memory trace log that travels with a bug report, and a small text
// helper. One thread appends; nothing here locks.

#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

namespace tessaland {

class UtilsAPI {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using Console = std::function<void(const std::string&)>;

  static constexpr std::size_t TRACE_CAP_BYTES = 512 * 1024;
  static constexpr const char* LINE_END = "<br />\n";

  UtilsAPI() = delete;

  // Appends "[NOW <local date and time>]" + text + LINE_END to the log; with
  // console set, the line without its end also goes to the console sink.
  // Past TRACE_CAP_BYTES the oldest whole lines are dropped.
  static void traceText(const std::string& text, bool console = true);

  // The whole log, oldest line first, as the bug report sends it.
  static const std::string& traces() { return traceTexts; }
  static void clearTraces() { traceTexts.clear(); }

  // The core's wall clock, used only for time stamps. The default reads
  // std::chrono::system_clock; the app and tools may replace it and tests fix
  // it. An empty function restores the default.
  static void setClock(Clock clock);
  static std::chrono::system_clock::time_point now();
  // Local broken-down time of t (falls back to UTC, then to the epoch, when
  // the platform cannot convert it).
  static std::tm localTime(std::chrono::system_clock::time_point t);
  // "Thu Dec 3 00:39:59 GMT+0100 2026" in local time.
  static std::string formatStamp(std::chrono::system_clock::time_point t);

  // Where console lines go; none by default, an empty function removes it.
  // Whatever the sink throws is swallowed: tracing never fails the caller.
  static void setConsole(Console console);

  // Every occurrence of find replaced literally; an empty find changes nothing.
  static std::string replace(const std::string& input, const std::string& find,
                             const std::string& replacement);

 private:
  static void append(std::string line);

  // Private so that every change goes through the cap; read it with traces().
  static std::string traceTexts;
  static Clock clock;
  static Console consoleSink;
};

}  // namespace tessaland
