/*
 * Turns an event and its fields into one line of text and writes it to the log's stream. The line
 * is built without the lock; the mutex is held just for the write and flush, so lines from several
 * threads do not mix. Field values go through clean, but the event's name and the keys are written
 * as given.
 */
#include "server/log/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tessaland::server {

namespace {

std::string timestamp() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms));
  return text;
}

} // namespace

std::string Log::clean(std::string_view value, size_t maxLength) {
  std::string out;
  size_t shown = std::min(value.size(), maxLength);
  for (size_t i = 0; i < shown; ++i) {
    // Unsigned, so that %02x prints two digits for a high byte: 0xC3 becomes \xc3, four characters
    // and a terminator in escaped.
    auto byte = static_cast<unsigned char>(value[i]);
    if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += char(byte);
    }
  }
  // The limit counts input bytes before escaping, so 64 control bytes still give 256 characters.
  if (value.size() > maxLength) {
    out += "...";
  }
  return out;
}

void Log::event(std::string_view what, Fields fields) {
  std::string line = timestamp();
  line += ' ';
  line += what;
  for (const auto &[key, value] : fields) {
    line += ' ';
    line += key;
    line += '=';
    std::string shown = clean(value);
    bool quote = shown.empty() || shown.find_first_of(" =") != std::string::npos;
    line += quote ? "\"" + shown + "\"" : shown;
  }
  line += '\n';
  std::lock_guard lock(mutex_);
  out_ << line << std::flush;
}

} // namespace tessaland::server
