#pragma once
// A wall-clock time in milliseconds since the epoch, written in UTC by a
// strftime format: the lobby's VIP dates, the operators' lists, mail headers.

#include <cstdint>
#include <ctime>
#include <string>

namespace tessaland::server {

inline std::string utcText(int64_t ms, const char *format) {
  std::time_t seconds = std::time_t(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

} // namespace tessaland::server
