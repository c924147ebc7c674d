/*
 * Carries out logins, registrations, lost-password mails, password resets and bug reports against
 * one shared store, throttle and log. Registration, lost password and reports ask the throttle
 * first, answer with the wait if there is one, and otherwise count the attempt before the work
 * starts. Login counts failures instead, and a success clears the count of the name. Remember and
 * reset tokens leave as random text, while the store gets their SHA-256 digests, so a token coming
 * back is hashed before it is looked up. Registration and addUser share createChecked, whose
 * result becomes a reply code and a log text.
 */
#include "server/accounts/AccountService.h"

#include "server/accounts/FieldChecks.h"
#include "server/accounts/Pages.h"
#include "server/auth/Crypto.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessaland::server {

namespace {

constexpr size_t MAX_NAME_BYTES = 64;
// Has to equal the length of what crypto::randomToken returns, since login tries a password as a
// remember token only at this length.
constexpr size_t TOKEN_LENGTH = 43;
constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// Cuts the text to 256 bytes (64 * 4) before lowering it, so a huge name or mail address cannot
// make a huge throttle key. Bytes outside A-Z, UTF-8 letters included, stay as they are.
std::string asciiLower(std::string_view text) {
  std::string out(text.substr(0, MAX_NAME_BYTES * 4));
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
  return out;
}

// Tests the shape alone. An ordinary password of 43 such characters passes too, which is why login
// still tries the password hash when no token matches.
bool looksLikeToken(std::string_view text) {
  return text.size() == TOKEN_LENGTH && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
}

// "Ann" and "ANN" both give "name:ann", so changing the case of a name does not start a fresh
// count.
std::string nameKey(const std::string &name) { return "name:" + asciiLower(name); }
// The prefix keeps the counts of one address apart by action: failed logins under "addr:" do not
// use up its registrations under "register:".
std::string addressKey(const std::string &what, const std::string &address) { return what + ":" + address; }

} // namespace

// Store, clock, hasher, sessions, mailer and log are held by reference and must outlive the
// service; the throttle keeps its counts through the same store and clock.
AccountService::AccountService(Store &store, const Clock &clock, const PasswordHasher &hasher,
                               const SessionTokens &sessions, Mailer &mailer, Log &log, AccountServiceConfig config)
    : store_(store), clock_(clock), hasher_(hasher), sessions_(sessions), mailer_(mailer), log_(log),
      config_(std::move(config)), throttle_(store, clock) {}

LoginResult AccountService::login(const std::string &username, const std::string &password,
                                  const std::string &address) {
  const std::string byName = nameKey(username);
  const std::string byAddress = addressKey("addr", address);
  // Both keys must be free, so the longer wait decides: 0 for the name and 3000 for the address
  // gives 3000.
  int64_t wait = std::max(throttle_.waitMs(byName), throttle_.waitMs(byAddress));
  if (wait > 0) {
    log_.event("refusal", {{"what", "login"}, {"why", "throttled"}, {"name", username}, {"from", address}});
    return {LoginResult::Kind::Throttled, {}, wait};
  }

  std::optional<AccountRecord> account;
  // Oversized or empty input skips the account lookup and ends as an ordinary wrong login, counted
  // like the others.
  if (!username.empty() && username.size() <= MAX_NAME_BYTES && !password.empty() &&
      password.size() <= fields::MAX_PASSWORD_BYTES) {
    account = store_.accountByNickname(username);
  }
  // Stays null until a token or the password has matched, and then serves as the word for the log.
  const char *by = nullptr;
  std::string usedToken;
  if (account) {
    // A remember token is checked by its digest, so automatic logins cost no
    // password hash.
    if (looksLikeToken(password)) {
      std::string digest = crypto::sha256(password);
      auto owner = store_.rememberTokenAccount(digest, clock_.nowMs());
      // The token must belong to the account named in the request; a live token of another account
      // does not count.
      if (owner && *owner == account->id) {
        by = "token";
        usedToken = digest;
      }
    }
    if (!by && hasher_.verify(account->passwordHash, password)) {
      by = "password";
    }
  } else if (password.size() <= fields::MAX_PASSWORD_BYTES) {
    // A name without an account goes through the hasher as well, so a quick reply does not give
    // away that the name is unknown.
    hasher_.verifyNothing(password);
  }
  // An unknown name and a wrong password share this path, with the same reply and the same log
  // text. The failure counts against both keys.
  if (!by) {
    throttle_.record(byName, ThrottlePolicy::forNames());
    throttle_.record(byAddress, ThrottlePolicy::forAddresses());
    log_.event("refusal", {{"what", "login"}, {"why", "wrong name or password"}, {"name", username}, {"from", address}});
    return {LoginResult::Kind::Wrong, {}, 0};
  }
  // The count of the address stays, so logging in to one account does not wipe out failures made
  // from there on other names.
  throttle_.clear(byName);

  int64_t now = clock_.nowMs();
  std::string remember = crypto::randomToken();
  // A token login hands out a new token in place of the one it used, so
  // each device holds one and another device's logins never push it out.
  store_.addRememberToken(account->id, crypto::sha256(remember), now + REMEMBER_LIFETIME_MS, REMEMBER_TOKENS_KEPT,
                          usedToken);
  // "password" carries the fresh remember token, not the account's password; the client sends it
  // back as the password at its next login.
  nlohmann::json reply = {
      {"id", account->id},
      {"nickname", account->nickname},
      {"password", remember},
      {"session", sessions_.issue(account->id, account->nickname, now)},
      {"avatar_thumb", account->avatarThumb},
      {"first_name", account->firstName},
      {"last_name", account->lastName},
      {"age", ""},
      {"gender", ""},
      {"elo_points", account->eloPoints},
      {"coins", account->coins},
      {"external_id", "0"},
  };
  if (!account->vipExpiration.empty()) {
    reply["vip_expiration"] = account->vipExpiration;
  }
  std::string id = std::to_string(account->id);
  log_.event("login", {{"name", account->nickname}, {"id", id}, {"by", by}, {"from", address}});
  // Plain dump throws on text that is not valid UTF-8; the replace handler writes a substitute
  // character instead.
  return {LoginResult::Kind::LoggedIn, reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 0};
}

int registerCodeFor(AccountCheck check) {
  // Without a default, a compiler can warn when a new AccountCheck value is missing here. The
  // return below covers values outside the enum.
  switch (check) {
  case AccountCheck::Created: return REGISTER_DONE;
  case AccountCheck::PasswordsDiffer: return REGISTER_PASSWORDS_DIFFER;
  case AccountCheck::TooShort:
  case AccountCheck::BadName:
  case AccountCheck::BadPassword: return REGISTER_TOO_SHORT;
  case AccountCheck::BadEmail:
  case AccountCheck::EmailTaken: return REGISTER_EMAIL_TAKEN;
  case AccountCheck::NameTaken: return REGISTER_NAME_TAKEN;
  }
  return REGISTER_TOO_SHORT;
}

namespace {

// Keeps apart in the log what the reply code merges: TooShort, BadName and BadPassword all answer
// 2 but read differently here.
const char *describe(AccountCheck check) {
  switch (check) {
  case AccountCheck::Created: return "created";
  case AccountCheck::PasswordsDiffer: return "passwords differ";
  case AccountCheck::TooShort: return "too short";
  case AccountCheck::BadName: return "bad name";
  case AccountCheck::BadEmail: return "bad address";
  case AccountCheck::BadPassword: return "bad password";
  case AccountCheck::NameTaken: return "name taken";
  case AccountCheck::EmailTaken: return "address taken";
  }
  return "";
}

} // namespace

// The first failed check decides, and the order runs from cheap to costly: field rules, then store
// lookups, then the hash. A short name with a bad address gives TooShort.
AccountCheck AccountService::createChecked(const std::string &username, const std::string &password,
                                           const std::string &email) {
  if (fields::characterCount(username) < fields::MIN_LENGTH || fields::characterCount(password) < fields::MIN_LENGTH) {
    return AccountCheck::TooShort;
  }
  if (!fields::isValidNickname(username)) {
    return AccountCheck::BadName;
  }
  if (!fields::isValidEmail(email)) {
    return AccountCheck::BadEmail;
  }
  if (!fields::isAcceptablePassword(password)) {
    return AccountCheck::BadPassword;
  }
  // Checked before hashing so that a taken name costs no hash; the store
  // checks again in the transaction that creates the account.
  if (store_.accountByNickname(username)) {
    return AccountCheck::NameTaken;
  }
  if (store_.accountByEmail(email)) {
    return AccountCheck::EmailTaken;
  }
  // The password is hashed here, before createAccount is called, so the slow work stays out of the
  // store's transaction.
  NewAccount account{username, email, hasher_.hash(password), clock_.nowMs()};
  int64_t id = 0;
  // Two registrations of one name can both pass the lookups above; the outcome from the store
  // settles which of them gets it.
  switch (store_.createAccount(account, &id)) {
  case CreateAccountOutcome::NicknameTaken: return AccountCheck::NameTaken;
  case CreateAccountOutcome::EmailTaken: return AccountCheck::EmailTaken;
  case CreateAccountOutcome::Created: break;
  }
  return AccountCheck::Created;
}

CodeResult AccountService::registerAccount(const std::string &username, const std::string &password,
                                           const std::string &password2, const std::string &email,
                                           const std::string &address) {
  const std::string byAddress = addressKey("register", address);
  if (int64_t wait = throttle_.waitMs(byAddress); wait > 0) {
    log_.event("refusal", {{"what", "registration"}, {"why", "throttled"}, {"from", address}});
    return {0, wait};
  }
  // Counted before the checks, so successful and refused registrations alike use up the allowance
  // of the address.
  throttle_.record(byAddress, ThrottlePolicy::forAddresses());
  AccountCheck check = password != password2 ? AccountCheck::PasswordsDiffer : createChecked(username, password, email);
  if (check == AccountCheck::Created) {
    log_.event("registration", {{"name", username}, {"from", address}});
  } else {
    log_.event("refusal", {{"what", "registration"}, {"why", describe(check)}, {"name", username}, {"from", address}});
  }
  return {registerCodeFor(check), 0};
}

// Has no throttle and logs no refusal; the caller gets the exact check result rather than a reply
// code.
AccountCheck AccountService::addUser(const std::string &username, const std::string &password,
                                     const std::string &email) {
  AccountCheck check = createChecked(username, password, email);
  if (check == AccountCheck::Created) {
    log_.event("registration", {{"name", username}, {"by", "operator"}});
  }
  return check;
}

CodeResult AccountService::forgotPassword(const std::string &email, const std::string &address) {
  const std::string byAddress = addressKey("forgot", address);
  const std::string byMail = "mail:" + asciiLower(email);
  int64_t wait = std::max(throttle_.waitMs(byAddress), throttle_.waitMs(byMail));
  if (wait > 0) {
    log_.event("refusal", {{"what", "lost password"}, {"why", "throttled"}, {"from", address}});
    return {0, wait};
  }
  throttle_.record(byAddress, ThrottlePolicy::forAddresses());
  std::optional<AccountRecord> account;
  if (fields::isValidEmail(email)) {
    account = store_.accountByEmail(email);
  }
  if (!account) {
    log_.event("refusal", {{"what", "lost password"}, {"why", "unknown address"}, {"from", address}});
    return {FORGOT_UNKNOWN, 0};
  }
  // Counted once an account is found, so unknown mail addresses add nothing under "mail:". It
  // comes before sending, so a failed mail counts too.
  throttle_.record(byMail, ThrottlePolicy::forNames());

  std::string token = crypto::randomToken();
  // Stored before the mail goes out, so the link already works when it arrives.
  store_.addResetToken(account->id, crypto::sha256(token), clock_.nowMs() + RESET_LIFETIME_MS);
  MailMessage mail;
  mail.to = account->email;
  mail.subject = "Set a new Tessaland password";
  // The token goes into the link unescaped and so must keep to characters a URL allows. "Within an
  // hour" is RESET_LIFETIME_MS in words (3600 * 1000 ms); change them together.
  mail.body = "Hello " + account->nickname +
              ",\n\n"
              "someone, we hope you, asked to set a new password for your Tessaland account. Open this link "
              "within an hour to choose one:\n\n" +
              config_.publicUrl + pages::RESET_PATH + "?" + pages::RESET_TOKEN_FIELD + "=" + token +
              "\n\n"
              "The link works once. If you did not ask for it, ignore this mail: your password stays as it is.\n";
  std::string id = std::to_string(account->id);
  try {
    mailer_.send(mail);
  } catch (const std::exception &error) {
    log_.event("error", {{"what", "lost password mail"}, {"id", id}, {"why", error.what()}});
    // Code 0 with no wait would look like neither a reply nor a throttling, so the failed flag
    // tells this case apart.
    return {0, 0, true};
  }
  log_.event("lost password", {{"id", id}, {"from", address}});
  return {FORGOT_SENT, 0};
}

bool AccountService::resetLinkUsable(const std::string &token) {
  // The length limit comes before the digest and leaves room for a 43-character token. The check
  // must not use the token up, because resetPassword runs it before useResetToken.
  return token.size() <= 64 && store_.checkResetToken(crypto::sha256(token), clock_.nowMs()) == ResetOutcome::Done;
}

ResetResult AccountService::resetPassword(const std::string &token, const std::string &password,
                                          const std::string &password2, const std::string &address) {
  // Tested before the form fields, so a dead link is reported as such and costs no password hash.
  if (!resetLinkUsable(token)) {
    return {ResetResult::Kind::LinkInvalid, {}};
  }
  if (password != password2) {
    return {ResetResult::Kind::FormError, "The two passwords are not the same."};
  }
  if (!fields::isAcceptablePassword(password)) {
    return {ResetResult::Kind::FormError, "Choose a password of at least 4 characters."};
  }
  int64_t account = 0;
  // The token can expire or be used by another request after the check above, so the answer given
  // here is the one that counts.
  if (store_.useResetToken(crypto::sha256(token), clock_.nowMs(), hasher_.hash(password), &account) !=
      ResetOutcome::Done) {
    return {ResetResult::Kind::LinkInvalid, {}};
  }
  std::string id = std::to_string(account);
  log_.event("password reset", {{"id", id}, {"from", address}});
  return {ResetResult::Kind::Done, {}};
}

// Returns the name of the stored file, or an empty name when the data is not base64 or does not
// start as a PNG; the report is then kept without a picture. File errors throw.
std::string AccountService::saveScreenshot(const std::string &base64) {
  auto png = crypto::base64Decode(base64);
  if (!png || png->compare(0, PNG_SIGNATURE.size(), PNG_SIGNATURE) != 0) {
    return {};
  }
  // The name is the server's own, never taken from the request.
  std::string name = crypto::randomHex(16) + ".png";
  // Written under a hidden name such as ".ab.png.part" in the same folder, then renamed, so the
  // final name does not appear on a half-written picture.
  std::filesystem::path partial = config_.screenshotFolder / ("." + name + ".part");
  int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw std::runtime_error(std::string("cannot write a screenshot: ") + std::strerror(errno));
  }
  // A short write counts as a failure. The fsync comes before the rename so that the final name is
  // not given to data still unwritten.
  bool ok = ::write(fd, png->data(), png->size()) == ssize_t(png->size()) && ::fsync(fd) == 0;
  // close stands first so that it runs even when the write failed; the other way round, the
  // descriptor would stay open.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(partial.c_str(), (config_.screenshotFolder / name).c_str()) != 0) {
    // unlink may overwrite errno, so it is kept for the message.
    int saved = errno;
    ::unlink(partial.c_str());
    throw std::runtime_error(std::string("cannot write a screenshot: ") + std::strerror(saved));
  }
  return name;
}

ReportResult AccountService::storeReport(const ReportFields &fields, const std::string &address) {
  const std::string byAddress = addressKey("report", address);
  if (int64_t wait = throttle_.waitMs(byAddress); wait > 0) {
    log_.event("refusal", {{"what", "report"}, {"why", "throttled"}, {"from", address}});
    return {ReportResult::Kind::Throttled, 0, wait};
  }
  throttle_.record(byAddress, ThrottlePolicy::forAddresses());
  // A subject or a message alone is enough; a picture alone is not.
  if (fields.msg.empty() && fields.subject.empty()) {
    log_.event("refusal", {{"what", "report"}, {"why", "empty"}, {"from", address}});
    return {ReportResult::Kind::Empty, 0, 0};
  }
  NewReport report;
  report.createdAtMs = clock_.nowMs();
  report.address = address;
  report.username = fields.username;
  report.game = fields.game;
  report.gameId = fields.gameId;
  report.version = fields.version;
  report.subject = fields.subject;
  report.msg = fields.msg;
  // Saved before the report, so a stored report does not name a picture that was never written. If
  // saving throws, no report is stored.
  report.screenshotFile = fields.image.empty() ? std::string() : saveScreenshot(fields.image);
  int64_t id = 0;
  try {
    id = store_.addReport(report);
  } catch (...) {
    // Without its report nothing would point to the picture, so it is removed. The error_code form
    // keeps a failed removal from replacing the exception rethrown below.
    if (!report.screenshotFile.empty()) {
      std::error_code ignored;
      std::filesystem::remove(config_.screenshotFolder / report.screenshotFile, ignored);
    }
    throw;
  }
  std::string idText = std::to_string(id);
  // "screenshot" tells what was kept, not what was sent: a picture refused by saveScreenshot logs
  // "no".
  log_.event("report", {{"id", idText},
                        {"name", fields.username},
                        {"screenshot", report.screenshotFile.empty() ? "no" : "yes"},
                        {"from", address}});
  return {ReportResult::Kind::Stored, id, 0};
}

// Answers "failed" for whatever provider is named, without touching the store or the throttle; the
// log line is its one effect.
std::string AccountService::externalSignIn(const std::string &provider, const std::string &address) {
  log_.event("refusal", {{"what", provider + " sign-in"}, {"why", "not configured"}, {"from", address}});
  return "failed";
}

} // namespace tessaland::server
