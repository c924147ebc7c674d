#pragma once
// How a login's reply becomes the player's record: the password login's
// account object and the Google or Apple login's fields, the VIP date, the
// outside id and whether the login is remembered for the next visit.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tessaland {

struct LoginRecord {
  static constexpr const char* GUEST_MARK = "Guest";

  LoginRecord() = delete;

  // Fills the record from a password login's account object, and the coin
  // count from its coins (0 when missing). nowMs: the device's present time,
  // milliseconds since the epoch.
  static void fillFromLogin(nlohmann::json& record, int& numCoins, const nlohmann::json& account, double nowMs);
  // A Google or Apple login's fields (9, nickname, id, outside id, coins,
  // rating [, avatar [, password]]); avatar and password stay as they were
  // when the reply has none.
  static void fillFromSignIn(nlohmann::json& record, int& numCoins, const std::vector<std::string>& fields);

  // A login is remembered for an account of the service's own (external_id
  // "0", as text or number) whose nickname does not hold "Guest".
  static bool remembered(const nlohmann::json& account);

  // The first "year-month-day hour:minute:second" in the text, in the
  // device's local time, as milliseconds since the epoch; none when there is
  // no such date or it names no real day and time.
  static std::optional<double> localDateMs(const std::string& text);
};

}  // namespace tessaland
