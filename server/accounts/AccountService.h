#pragma once

#include "server/accounts/Mailer.h"
#include "server/accounts/Throttle.h"
#include "server/auth/Clock.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/SessionTokens.h"
#include "server/log/Log.h"
#include "server/store/Store.h"

#include <filesystem>
#include <string>

namespace tessaland::server {

// What the registration checks found.
enum class AccountCheck { Created, PasswordsDiffer, TooShort, BadName, BadEmail, BadPassword, NameTaken, EmailTaken };

// Number codes of the registration reply, as the app reads them.
enum RegisterCode {
  REGISTER_PASSWORDS_DIFFER = 1,
  REGISTER_TOO_SHORT = 2,
  REGISTER_EMAIL_TAKEN = 3,
  REGISTER_NAME_TAKEN = 4,
  REGISTER_DONE = 9,
};

// The reply code of a check. The app knows only these five answers, and its
// own checks refuse a bad name, address or password before sending, so only
// other clients meet those refusals: a bad name or password answers 2, a bad
// address 3, the codes whose messages point at the field.
int registerCodeFor(AccountCheck check);

enum ForgotCode { FORGOT_UNKNOWN = 1, FORGOT_SENT = 9 };

struct AccountServiceConfig {
  // Where players reach the service (the reverse proxy's HTTPS address);
  // reset links point there.
  std::string publicUrl;
  std::filesystem::path screenshotFolder;
};

struct LoginResult {
  enum class Kind { LoggedIn, Wrong, Throttled } kind = Kind::Wrong;
  // The reply object, for LoggedIn.
  std::string json;
  int64_t waitMs = 0;
};

// A number-code answer, or a refusal for throttling (code 0, waitMs > 0).
struct CodeResult {
  int code = 0;
  int64_t waitMs = 0;
  // The request was sound but the service could not finish it.
  bool failed = false;
};

struct ResetResult {
  enum class Kind { Done, FormError, LinkInvalid } kind = Kind::LinkInvalid;
  // What to tell the player.
  std::string message;
};

struct ReportFields {
  std::string msg, username, gameId, game, version, subject, image;
};

struct ReportResult {
  enum class Kind { Stored, Empty, Throttled } kind = Kind::Empty;
  int64_t id = 0;
  int64_t waitMs = 0;
};

// The account rules behind the web service's routes: what a login,
// registration, lost password, reset or bug report does, independent of
// HTTP. Safe to call from many threads.
class AccountService {
public:
  static constexpr int64_t REMEMBER_LIFETIME_MS = int64_t{90} * 24 * 3600 * 1000;
  static constexpr int64_t RESET_LIFETIME_MS = int64_t{3600} * 1000;
  static constexpr int REMEMBER_TOKENS_KEPT = 10;

  AccountService(Store &store, const Clock &clock, const PasswordHasher &hasher, const SessionTokens &sessions,
                 Mailer &mailer, Log &log, AccountServiceConfig config);

  // password is the account's password or one of its live remember tokens.
  LoginResult login(const std::string &username, const std::string &password, const std::string &address);
  CodeResult registerAccount(const std::string &username, const std::string &password, const std::string &password2,
                             const std::string &email, const std::string &address);
  CodeResult forgotPassword(const std::string &email, const std::string &address);
  // Whether the reset page for this token can offer its form.
  bool resetLinkUsable(const std::string &token);
  ResetResult resetPassword(const std::string &token, const std::string &password, const std::string &password2,
                            const std::string &address);
  ReportResult storeReport(const ReportFields &fields, const std::string &address);
  // Google or Apple sign-in: refused while identity tokens cannot be verified.
  std::string externalSignIn(const std::string &provider, const std::string &address);

  // Sets where reset links point, once the listening port is known; call
  // before serving.
  void setPublicUrl(std::string url) { config_.publicUrl = std::move(url); }

  // Creates an account for the operators' adduser, with the same checks as
  // a registration.
  AccountCheck addUser(const std::string &username, const std::string &password, const std::string &email);

private:
  AccountCheck createChecked(const std::string &username, const std::string &password, const std::string &email);
  std::string saveScreenshot(const std::string &base64);

  Store &store_;
  const Clock &clock_;
  const PasswordHasher &hasher_;
  const SessionTokens &sessions_;
  Mailer &mailer_;
  Log &log_;
  AccountServiceConfig config_;
  Throttle throttle_;
};

} // namespace tessaland::server
