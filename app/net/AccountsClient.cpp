/*
 * Sends the account requests and turns their replies into typed results. Each request builds its
 * fields with a static function, passes them to the HttpClient and wraps the caller's handler with
 * reading(), which leads a response either to `failed` or, through the matching reader, to
 * `reply`. A reply that arrives but is not understood still goes to `reply`, with the kind left at
 * its default, so callers must look at the kind as well.
 */
#include "app/net/AccountsClient.h"

#include <utility>

#include "app/net/ReplyForms.h"

namespace tessaland {

namespace {

constexpr const char* WRONG_PASSWORD_REPLY = "1";
constexpr std::size_t PASSWORD_FIELD = 7;  // the eighth, counted from 0

// The type is checked before get_ref, which throws when the value holds another type.
bool nonEmptyText(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

}  // namespace

LoginReply LoginReply::read(std::string_view text) {
  LoginReply out;
  if (ReplyForms::isKeyword(text, WRONG_PASSWORD_REPLY)) {
    out.kind = Kind::WrongPassword;
    return out;
  }
  auto object = ReplyForms::jsonObject(text);
  // A missing or empty field leaves the kind at Failed and the account null.
  if (object && nonEmptyText(*object, "nickname") && nonEmptyText(*object, "password")) {
    out.kind = Kind::LoggedIn;
    out.account = std::move(*object);
  }
  return out;
}

SignInReply SignInReply::read(std::string_view text) {
  SignInReply out;
  out.text = std::string(text);
  if (ReplyForms::isKeyword(text, CHOOSE_NICKNAME)) {
    out.kind = Kind::ChooseNickname;
  } else if (ReplyForms::isKeyword(text, NICKNAME_TAKEN)) {
    out.kind = Kind::NicknameTaken;
  } else if (ReplyForms::isKeyword(text, FAILED) || ReplyForms::isKeyword(text, INVALID_REQUEST)) {
    out.kind = Kind::Refused;
  } else {
    std::vector<std::string> fields = ReplyForms::commaFields(text);
    // The size test comes first, so front() is not reached on an empty list. A reply that starts
    // with 9 but has only five fields stays an AccountFault.
    if (fields.size() >= MIN_FIELDS && ReplyForms::numberCode(fields.front()) == LOGGED_IN_CODE) {
      out.kind = Kind::LoggedIn;
      out.fields = std::move(fields);
    }
  }
  return out;
}

std::string SignInReply::withoutPassword(std::string_view text) {
  std::vector<std::string> fields = ReplyForms::commaFields(text);
  // Seven fields or fewer hold no password, and the text comes back as it was.
  if (fields.size() <= PASSWORD_FIELD) return std::string(text);
  // The first field is not looked at, so whatever the reply's code, the eighth field goes; with
  // nine fields, the ninth then follows the seventh.
  fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(PASSWORD_FIELD));
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i];
  }
  return out;
}

// The client is held by reference and must outlive this object.
AccountsClient::AccountsClient(HttpClient& http, std::string baseUrl) : http_(http), baseUrl_(std::move(baseUrl)) {}

// Both tests are needed: a broken transfer has status 0, which the status test alone would let
// through as a reply. Statuses below 400 count as replies.
bool AccountsClient::failed(const HttpClient::Response& response) {
  return response.failed() || response.status >= 400;
}

// Meant for a response that failed() accepts; a transfer error is told in its own words, an error
// status as, for example, "HTTP 503".
std::string AccountsClient::failureText(const HttpClient::Response& response) {
  if (response.failed()) return response.error;
  return "HTTP " + std::to_string(response.status);
}

// The callback owns both functions and uses nothing of this object, as failed() and failureText()
// are static. Either half of the handler may be empty, and that outcome is then dropped. The
// reader gets a view of the response's body, so it has to copy what it wants to keep.
template <class Reply>
HttpClient::Callback AccountsClient::reading(Handler<Reply> done, std::function<Reply(std::string_view)> read) {
  return [done = std::move(done), read = std::move(read)](const HttpClient::Response& response) {
    if (failed(response)) {
      if (done.failed) done.failed(failureText(response));
    } else if (done.reply) {
      done.reply(read(response.body));
    }
  };
}

FormFields AccountsClient::loginFields(const std::string& username, const std::string& password) {
  return {{"username", username}, {"password", password}, {"gameID", GAME_ID}};
}

// Empty values are sent too: a sign-in without a photo address still carries an `avatar` field.
FormFields AccountsClient::signInFields(const SignInFields& f) {
  return {{"gameID", GAME_ID}, {"username", f.username}, {"id", f.id},
          {"email", f.email},  {"name", f.name},         {"avatar", f.avatar}};
}

FormFields AccountsClient::registrationFields(const Registration& f) {
  return {{"username", f.username}, {"password", f.password}, {"password2", f.password2}, {"email", f.email}};
}

FormFields AccountsClient::lostPasswordFields(const std::string& email) { return {{"email", email}}; }

HttpClient::RequestId AccountsClient::login(const std::string& username, const std::string& password,
                                            Handler<LoginReply> done) {
  return http_.get(baseUrl_ + LOGIN_PATH, loginFields(username, password),
                   reading<LoginReply>(std::move(done), &LoginReply::read));
}

HttpClient::RequestId AccountsClient::signIn(Provider provider, const SignInFields& fields,
                                             Handler<SignInReply> done) {
  // Any provider other than Google takes the Apple path.
  const char* path = provider == Provider::Google ? GOOGLE_PATH : APPLE_PATH;
  return http_.post(baseUrl_ + path, signInFields(fields), reading<SignInReply>(std::move(done), &SignInReply::read));
}

HttpClient::RequestId AccountsClient::registerAccount(const Registration& fields, Handler<int> done) {
  // The code reaches the handler as a plain int; telling known codes from unknown ones is left to
  // the caller.
  return http_.get(baseUrl_ + REGISTER_PATH, registrationFields(fields),
                   reading<int>(std::move(done), &ReplyForms::numberCode));
}

HttpClient::RequestId AccountsClient::lostPassword(const std::string& email, Handler<int> done) {
  return http_.get(baseUrl_ + LOST_PASSWORD_PATH, lostPasswordFields(email),
                   reading<int>(std::move(done), &ReplyForms::numberCode));
}

}  // namespace tessaland
