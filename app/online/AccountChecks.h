#pragma once
// The checks the account forms make on the device before anything is sent,
// and the small text helpers of those screens.

#include <optional>
#include <string>
#include <string_view>

namespace tessaland {

struct AccountChecks {
  static constexpr std::size_t MIN_SYMBOLS = 4;
  static constexpr std::size_t MAX_NICKNAME = 16;

  AccountChecks() = delete;

  // At least 4 characters (code points, not bytes).
  static bool hasMinSymbols(std::string_view text);
  // The whole name is 4 to 16 Latin letters, digits or "_".
  static bool isValidNickname(std::string_view name);

  struct Registration {
    std::string username, password, password2, email;
    bool termsAccepted = false;
  };
  // Runs every check of the registration form in its order (address,
  // passwords alike, lengths, name, terms) and gives the message key of
  // the last one that failed: the one the form shows. None when all pass.
  static std::optional<std::string> registrationProblem(const Registration& form);

  // The text in capitals: Latin (with its accented letters) and Cyrillic;
  // other characters stay as they are.
  static std::string upperCase(std::string_view text);
  // An address as the Apple path sends it: letters, digits and @*_+-./ as
  // they are, every other byte as %XX.
  static std::string escapeAppleEmail(std::string_view email);
};

}  // namespace tessaland
