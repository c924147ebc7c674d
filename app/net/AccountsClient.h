#pragma once
// The account requests of the web service, on the app's HTTP client: the
// login, the Google and Apple registration-or-login, the registration and the
// lost password, each with its fields and the reading of its reply. Nothing
// here waits: a reply or a failure comes back through the handler, inside the
// client's poll, on the app's thread. A screen holds one of these, over a
// client of its own, so its requests end with it.
//
// A transfer that fails, and a reply with an HTTP error status (the service
// answers 429 while it throttles, 503 when it cannot finish), both count as
// a failed request: the player is asked to try again.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/net/HttpClient.h"

namespace tessaland {

// The login reply: exactly "1" is a wrong name or password; a JSON object
// with a non-empty text nickname and password is a login; anything else
// (also "1" with a line break) is a failed login.
struct LoginReply {
  enum class Kind { LoggedIn, WrongPassword, Failed };
  Kind kind = Kind::Failed;
  // The account's object, for LoggedIn.
  nlohmann::json account;

  static LoginReply read(std::string_view text);
};

// The registration-or-login reply of Google and Apple sign-in.
struct SignInReply {
  enum class Kind { ChooseNickname, NicknameTaken, Refused, LoggedIn, AccountFault };
  static constexpr const char* CHOOSE_NICKNAME = "choose_nickname";
  static constexpr const char* NICKNAME_TAKEN = "nickname_taken";
  static constexpr const char* FAILED = "failed";
  static constexpr const char* INVALID_REQUEST = "invalid_request";
  static constexpr int LOGGED_IN_CODE = 9;
  static constexpr std::size_t MIN_FIELDS = 6;

  Kind kind = Kind::AccountFault;
  // The reply as it came.
  std::string text;
  // For LoggedIn: every comma-separated field, the first at index 0 (9,
  // nickname, id, outside id, coins, rating, then avatar and password when sent).
  std::vector<std::string> fields;

  static SignInReply read(std::string_view text);
  // The reply for the trace log: a login's eighth field, the password, left out.
  static std::string withoutPassword(std::string_view text);
};

class AccountsClient {
 public:
  static constexpr const char* GAME_ID = "tessaland";
  static constexpr const char* LOGIN_PATH = "/Auth/loginmobile";
  static constexpr const char* GOOGLE_PATH = "/Auth/registergoogle";
  static constexpr const char* APPLE_PATH = "/Auth/registerapple";
  // "aff" / "android_tessaland" tag the registration with the platform and the game.
  static constexpr const char* REGISTER_PATH = "/Auth/registermobile/aff/android_tessaland";
  static constexpr const char* LOST_PASSWORD_PATH = "/Auth/mobileforgot";
  // Pages the app opens in the browser.
  static constexpr const char* TERMS_PATH = "/Help/terms";

  // Registration codes.
  static constexpr int REGISTER_PASSWORDS_DIFFER = 1;
  static constexpr int REGISTER_TOO_SHORT = 2;
  static constexpr int REGISTER_EMAIL_TAKEN = 3;
  static constexpr int REGISTER_NAME_TAKEN = 4;
  static constexpr int REGISTERED = 9;
  // Lost-password codes.
  static constexpr int LOST_UNKNOWN_EMAIL = 1;
  static constexpr int LOST_LINK_SENT = 9;

  enum class Provider { Google, Apple };

  struct SignInFields {
    std::string username;  // the full name, or the name typed into the nickname prompt
    std::string id;        // the user id at the sign-in service
    std::string email;
    std::string name;      // the full name
    std::string avatar;    // the photo address (Google); empty for Apple
  };
  struct Registration {
    std::string username, password, password2, email;
  };

  template <class Reply>
  struct Handler {
    std::function<void(const Reply&)> reply;
    // The platform's description of what went wrong.
    std::function<void(const std::string&)> failed;
  };

  // baseUrl: the web service's base address, without a trailing "/".
  AccountsClient(HttpClient& http, std::string baseUrl);

  const std::string& baseUrl() const { return baseUrl_; }

  HttpClient::RequestId login(const std::string& username, const std::string& password, Handler<LoginReply> done);
  HttpClient::RequestId signIn(Provider provider, const SignInFields& fields, Handler<SignInReply> done);
  // The reply is a number code (REGISTER_* and REGISTERED; others mean nothing).
  HttpClient::RequestId registerAccount(const Registration& fields, Handler<int> done);
  // The reply is a number code (LOST_*; others mean nothing).
  HttpClient::RequestId lostPassword(const std::string& email, Handler<int> done);

  // The fields each request sends, as the service reads them.
  static FormFields loginFields(const std::string& username, const std::string& password);
  static FormFields signInFields(const SignInFields& fields);
  static FormFields registrationFields(const Registration& fields);
  static FormFields lostPasswordFields(const std::string& email);

  // Whether a response counts as a failed request, and how to tell of it.
  static bool failed(const HttpClient::Response& response);
  static std::string failureText(const HttpClient::Response& response);

 private:
  template <class Reply>
  HttpClient::Callback reading(Handler<Reply> done, std::function<Reply(std::string_view)> read);

  HttpClient& http_;
  std::string baseUrl_;
};

}  // namespace tessaland
