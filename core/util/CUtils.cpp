#include "core/util/CUtils.h"

#include <cstdio>

#include "core/util/UtilsAPI.h"

namespace tessaland {

namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLocalChar(char c) {
  return isLower(c) || isDigit(c) || c == '.' || c == '_' || c == '-';
}
bool isDomainChar(char c) { return isLower(c) || isDigit(c) || c == '.' || c == '-'; }

}  // namespace

int CUtils::randRange(Random& r, int min, int max) {
  // In double so that the span of the full int range cannot overflow.
  const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
  return static_cast<int>(static_cast<double>(min) + std::floor(r.next() * span));
}

bool CUtils::isValidEmail(const std::string& text) {
  // Since the match may sit anywhere and its end is open, it exists exactly
  // when some "@" has a local character right before it and, within the run of
  // domain characters after it, a "." that is not the run's first character
  // and is followed by two lower-case letters. The runs after different "@"
  // never overlap ("@" is no domain character), so each character is looked
  // at a bounded number of times.
  const std::size_t n = text.size();
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
    if (at == 0 || !isLocalChar(text[at - 1])) continue;
    for (std::size_t i = at + 1; i < n && isDomainChar(text[i]); ++i) {
      if (i >= at + 2 && text[i] == '.' && i + 2 < n && isLower(text[i + 1]) &&
          isLower(text[i + 2])) {
        return true;
      }
    }
  }
  return false;
}

std::string CUtils::getTimeStampString() {
  const std::tm tm = UtilsAPI::localTime(UtilsAPI::now());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

}  // namespace tessaland
