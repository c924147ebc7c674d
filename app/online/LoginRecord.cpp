/*
 * Turns the two kinds of login reply into one JSON record plus a separate coin count, both owned
 * by the caller. The password login is read by key, the outside sign-in by position, and both
 * first make sure the record is an object. The VIP flag comes from comparing a parsed local date
 * with the caller's clock, and the zero-id test serves both the stored outside id and the question
 * whether to remember the login. Nothing is kept between calls except the compiled date pattern.
 */
#include "app/online/LoginRecord.h"

#include <ctime>
#include <regex>

#include "app/net/ReplyForms.h"
#include "app/shell/ModelLocator.h"

namespace tessaland {

namespace {

// Accepts an integer, a fraction or text, since the reply's type may vary. Out-of-range numbers
// become 0 instead of wrapping: 3000000000 gives 0, while 12.9 gives 12. Null, booleans and other
// types also give 0.
int coinsOf(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    return n > INT32_MAX || n < INT32_MIN ? 0 : static_cast<int>(n);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The range is tested before the cast, because casting a double that does not fit an int is
    // undefined; NaN fails both comparisons and gives 0.
    return d >= INT32_MIN && d <= INT32_MAX ? static_cast<int>(d) : 0;
  }
  if (value.is_string()) return ReplyForms::numberCode(value.get_ref<const std::string&>());
  return 0;
}

// Text must be exactly "0": neither "00" nor an empty string counts, and null does not either.
bool isZeroId(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>() == "0";
  if (value.is_number()) return value.get<double>() == 0;
  return false;
}

// A missing key leaves the record's earlier value in place; a key that is present with null
// overwrites it with null.
void copy(nlohmann::json& record, const nlohmann::json& account, const char* from, const char* to) {
  if (const auto it = account.find(from); it != account.end()) record[to] = *it;
}

}  // namespace

void LoginRecord::fillFromLogin(nlohmann::json& record, int& numCoins, const nlohmann::json& account, double nowMs) {
  if (!record.is_object()) record = nlohmann::json::object();
  for (const char* key : {"nickname", "password", "id", "first_name", "last_name", "age", "gender", "elo_points"}) {
    copy(record, account, key, key);
  }
  copy(record, account, "avatar_thumb", "avatar");
  // The game server's ticket for this login.
  copy(record, account, "session", "session");
  const auto coins = account.find("coins");
  numCoins = coins == account.end() ? 0 : coinsOf(*coins);

  // Written on every call, so a true from an earlier login cannot outlast a reply whose date is
  // missing, unreadable or past.
  bool vip = false;
  if (const auto it = account.find("vip_expiration"); it != account.end() && it->is_string()) {
    if (const auto until = localDateMs(it->get<std::string>())) {
      vip = ModelLocator::dateCompare(until, nowMs) == 1;
    }
  }
  record["vip"] = vip;

  // 0, "0" and "" are all stored as "", giving readers one value for "no outside id". A missing
  // key erases the entry, so the id of a previous login does not linger.
  if (const auto it = account.find("external_id"); it != account.end()) {
    const bool none = isZeroId(*it) || (it->is_string() && it->get_ref<const std::string&>().empty());
    record["external_id"] = none ? nlohmann::json("") : *it;
  } else {
    record.erase("external_id");
  }
}

void LoginRecord::fillFromSignIn(nlohmann::json& record, int& numCoins, const std::vector<std::string>& fields) {
  if (!record.is_object()) record = nlohmann::json::object();
  // A short reply changes neither the fields nor the coin count. Values are stored as text here,
  // while the password login keeps the JSON types it received.
  if (fields.size() < 6) return;
  record["nickname"] = fields[1];
  record["username"] = fields[1];
  record["id"] = fields[2];
  record["external_id"] = fields[3];
  numCoins = ReplyForms::numberCode(fields[4]);
  record["elo_points"] = fields[5];
  record["isGuest"] = false;
  if (fields.size() >= 7) record["avatar"] = fields[6];
  if (fields.size() >= 8) record["password"] = fields[7];
}

// The mark is searched anywhere in the nickname and by exact case, so "MyGuest1" is not
// remembered. Pass the service's account object, not the filled record: fillFromLogin has turned a
// "0" there into "", which fails the test.
bool LoginRecord::remembered(const nlohmann::json& account) {
  const auto nick = account.find("nickname");
  if (nick == account.end() || !nick->is_string()) return false;
  if (nick->get_ref<const std::string&>().find(GUEST_MARK) != std::string::npos) return false;
  const auto outside = account.find("external_id");
  return outside != account.end() && isZeroId(*outside);
}

std::optional<double> LoginRecord::localDateMs(const std::string& text) {
  static const std::regex DATE(R"((\d+)-(\d+)-(\d+)\s+(\d+):(\d+):(\d+))");
  std::smatch m;
  if (!std::regex_search(text, m, DATE)) return std::nullopt;
  int parts[6];
  for (int i = 0; i < 6; ++i) {
    const std::string digits = m[i + 1].str();
    // Longer runs are no calendar field and would overflow.
    if (digits.size() > 4) return std::nullopt;
    parts[i] = std::stoi(digits);
  }
  const int year = parts[0], month = parts[1], day = parts[2], hour = parts[3], minute = parts[4], second = parts[5];
  // Second 60 passes and mktime carries it on: 10:20:60 becomes 10:21:00. Negative values need no
  // test, as the pattern matches digits alone.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so 2024-03-05 is stored as 124, 2 and 5.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // -1 lets mktime work out whether daylight saving applies on that date; a fixed value could
  // shift the result by an hour.
  tm.tm_isdst = -1;
  // mktime also rewrites tm with the normalised date, which the next check relies on: 2023-02-30
  // comes back as 2 March, and day 2 differs from 30.
  const std::time_t t = std::mktime(&tm);
  // mktime moves a 31st of a short month on; such a date names no real day.
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != day || tm.tm_mon != month - 1) return std::nullopt;
  return static_cast<double>(t) * 1000.0;
}

}  // namespace tessaland
