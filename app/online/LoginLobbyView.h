#pragma once
// The screen behind PLAY ONLINE. It logs the player in to an account of the
// web service, by name and password, by itself with the remembered login,
// or by Google (or Apple) sign-in where the device offers it; fills the
// player's record and opens the lobby. It also leads to registration and to
// the lost-password screen.
//
// The remembered login is the account's name and the service's remember
// token, kept in the credential store; the settings store keeps only that
// there is one ("rememberMeNew") and the account id.

#include <memory>
#include <optional>
#include <string>

#include "app/net/AccountsClient.h"
#include "app/online/AppleSignInService.h"
#include "app/online/GoogleSignInService.h"
#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class HttpClient;
class OnlineClass;

class LoginLobbyView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::LoginLobbyView";
  static constexpr const char* SIGN_IN_GOOGLE = "google";
  static constexpr const char* SIGN_IN_APPLE = "apple";
  static constexpr const char* VERSION_PREFIX = "v ";
  static constexpr const char* APPLE_LABEL = "Sign in with Apple";
  static constexpr const char* GOOGLE_SCOPE = "profile";
  static constexpr const char* LOBBY_MISSING_TITLE = "Tessaland";
  // Radians a millisecond: the overlay's wheel turns once in two seconds.
  static constexpr double WHEEL_TURN_PER_MS = 3.14159265358979 / 1000;

  // The device's sign-in services; none: the desktop's, which has neither.
  static std::shared_ptr<GoogleSignInService> googleService;
  static std::shared_ptr<AppleSignInService> appleService;
  // Once per run: the Google service was set up, the Apple one subscribed to.
  static bool googleSetUpDone;
  static bool appleSetUpDone;
  // Everything class-wide put back. Tests only.
  static void resetForTests();

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

  OnlineClass& art() const { return *art_; }
  // "google", "apple" or empty: the sign-in under way.
  const std::string& signInKind() const { return signInKind_; }
  bool loggingIn() const { return loginRequest_ != 0; }

  // Login / Register: shows the login form (once).
  void revealForm();
  // Login, or Enter: the typed name and password.
  void passwordLogin();

 private:
  GoogleSignInService& google() const;
  AppleSignInService& apple() const;
  void attachControls();
  void labelControls();
  void setUpSignInServices();
  void automaticLogin();

  void sendLogin(const std::string& username, const std::string& password);
  void loginReplied(const LoginReply& reply);
  void loginFailed();
  void remember(const nlohmann::json& account);
  void forget();
  void showOverlay(bool on);

  void googleSignIn();
  void googleSignedIn(const GoogleSignInService::User& user);
  void googleError(const GoogleSignInService::Error& error);
  void appleSignIn();
  void appleSignedIn(const AppleSignInService::Credential& credential);
  void appleError(const AppleSignInService::Error& error);
  void tracePostParams() const;
  void sendSignIn(const std::string& username);
  void signInReplied(const SignInReply& reply);
  void nicknamePrompt(const std::string& message);

  void openLobby();

  // The screen on the stage, for the sign-in services' events.
  static LoginLobbyView* shown;

  OnlineClass* art_ = nullptr;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AccountsClient> accounts_;
  HttpClient::RequestId loginRequest_ = 0;
  Subscription enterKey_;
  Subscription wheelTurn_;

  std::string signInKind_;
  std::optional<std::string> outsideUser_;
  std::string email_;
  std::string fullName_;
  std::string avatar_;
};

}  // namespace tessaland
