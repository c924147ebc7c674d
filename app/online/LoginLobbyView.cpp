/*
 * Takes the player from the login screen to the lobby by one of two routes. A name and password,
 * typed or remembered, go through sendLogin to loginReplied; a Google or Apple sign-in arrives as
 * a service event and goes through sendSignIn to signInReplied, which may ask for a nickname and
 * send again. Both routes fill the model's selfPlayerInfo before openLobby, because the lobby's
 * session reads the player from it. The sign-in services are shared by all visits, while the HTTP
 * client and its requests last only as long as the screen is on stage.
 */
#include "app/online/LoginLobbyView.h"

#include <chrono>

#include "app/net/HttpClient.h"
#include "app/online/AccountArt.h"
#include "app/online/AccountChecks.h"
#include "app/online/AccountTexts.h"
#include "app/online/LoginRecord.h"
#include "app/online/LostpassView.h"
#include "app/online/OnlineClass.h"
#include "app/online/RegisterView.h"
#include "app/platform/App.h"
#include "app/screens/IntroView.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Config.h"
#include "app/platform/CredentialStore.h"
#include "app/shell/Game.h"
#include "app/platform/SettingsStore.h"
#include "app/shell/Tessaland.h"
#include "core/text/Texts.h"
#include "core/util/UtilsAPI.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace T = AccountTexts;

std::shared_ptr<GoogleSignInService> LoginLobbyView::googleService;
std::shared_ptr<AppleSignInService> LoginLobbyView::appleService;
bool LoginLobbyView::googleSetUpDone = false;
bool LoginLobbyView::appleSetUpDone = false;
// The login screen now on stage, or null. Service events find their screen through it.
LoginLobbyView* LoginLobbyView::shown = nullptr;

namespace {

std::string text(const char* key) { return Texts::inst().get(key); }

bool dimmed(const Button& b) { return b.alpha < 1; }

// Wall-clock time in milliseconds since the epoch, so it can jump when the device's clock is set.
double nowMs() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// Null when no shell is running; callers then go on without stored logins.
CredentialStore* credentials() {
  Tessaland* shell = Tessaland::current();
  return shell ? &shell->credentials() : nullptr;
}

}  // namespace

void LoginLobbyView::resetForTests() {
  googleService.reset();
  appleService.reset();
  googleSetUpDone = false;
  appleSetUpDone = false;
  shown = nullptr;
}

GoogleSignInService& LoginLobbyView::google() const {
  static DesktopGoogleSignIn desktop;
  return googleService ? *googleService : desktop;
}

AppleSignInService& LoginLobbyView::apple() const {
  static DesktopAppleSignIn desktop;
  return appleService ? *appleService : desktop;
}

void LoginLobbyView::onAddedToStage() {
  BaseView::onAddedToStage();
  shown = this;
  art_ = &addAssetView(std::make_shared<OnlineClass>(textures()));
  attachControls();
  labelControls();
  http_ = std::make_unique<HttpClient>(app());
  // Built on the HTTP client, which is why it is created second here and released first in
  // onRemovedFromStage.
  accounts_ = std::make_unique<AccountsClient>(*http_, Config::current().webServiceUrl);
  setUpSignInServices();
  // Comes last: it may send a request at once, which needs the overlay and the accounts client in
  // place.
  automaticLogin();
}

void LoginLobbyView::onRemovedFromStage() {
  BaseView::onRemovedFromStage();
  // Another login screen may have taken the stage already; its registration must not be wiped by
  // the one that leaves.
  if (shown == this) shown = nullptr;
  enterKey_.cancel();
  wheelTurn_.cancel();
  // Requests still open end here, unanswered.
  accounts_.reset();
  http_.reset();
}

void LoginLobbyView::onBack() { changeView<IntroView>(); }

void LoginLobbyView::attachControls() {
  OnlineClass& a = *art_;
  a.google_btn().onPress = [this] { googleSignIn(); };
  a.apple_btn().onPress = [this] { appleSignIn(); };
  a.login_register_btn().onPress = [this] { revealForm(); };
  a.back_btn().onPress = [this] { changeView<IntroView>(); };
  a.login_btn().onPress = [this] { passwordLogin(); };
  a.register_btn().onPress = [this] {
    const Button& b = art_->register_btn();
    if (!b.enabled() || dimmed(b)) return;
    changeView<RegisterView>();
  };
  a.lost().onPress = [this] {
    if (dimmed(art_->lost())) return;
    changeView<LostpassView>();
  };
  a.usernameInput().onEnter = [this] { passwordLogin(); };
  a.passwordInput().onEnter = [this] { passwordLogin(); };
  // Enter anywhere on the screen logs in; a field or an alert in front takes it first.
  enterKey_ = app().onKeyDown([this](SDL_Keycode key, Uint16) {
    if (key != SDLK_RETURN && key != SDLK_KP_ENTER) return false;
    passwordLogin();
    return true;
  });
}

void LoginLobbyView::labelControls() {
  OnlineClass& a = *art_;
  a.msg_txt().setText(text(T::LOGGING_IN));
  a.title().setText(text(T::PLAY_ONLINE));
  showOverlay(false);
  AccountArt::setLinkText(a.lost(), text(T::LOST_PASSWORD));
  setButtonLabel(a.login_btn(), text(T::LOGIN));
  setButtonLabel(a.register_btn(), text(T::REGISTER));
  setButtonLabel(a.google_btn(), text(T::GOOGLE_LOGIN));
  // Joins two looked-up texts, which in English gives "Login / Register".
  setButtonLabel(a.login_register_btn(), text(T::LOGIN) + " / " + text(T::REGISTER));
  setButtonLabel(a.apple_btn(), APPLE_LABEL);
  a.usernameInput().setPlaceholder(text(T::USERNAME));
  a.passwordInput().setPlaceholder(text(T::PASSWORD));
  // Only a device with the service offers its sign-in; Apple's stays hidden, and so does
  // the guest button, which offers nothing.
  a.google_btn().visible = google().isSupported();
  a.apple_btn().visible = false;
  a.guest_btn().visible = false;
  a.closeUpStartButtons();
  a.version_txt().setText(VERSION_PREFIX + Config::current().versionLabel);
}

void LoginLobbyView::setUpSignInServices() {
  if (!googleSetUpDone) {
    GoogleSignInService& g = google();
    if (!g.isSupported()) {
      // Without the service there is nothing to set up, so later visits skip this block.
      googleSetUpDone = true;
    } else {
      // The handlers go through shown and do not capture this, because the service outlives the
      // screen. An event that arrives while no login screen is up is dropped.
      g.subscribe(
          [](const GoogleSignInService::User& user) {
            if (shown) shown->googleSignedIn(user);
          },
          [](const GoogleSignInService::Error& error) {
            if (shown) shown->googleError(error);
          });
      GoogleSignInService::Options options;
      options.serverClientId = Config::current().googleClientId;
      options.iosClientId = Config::current().googleClientId;
      options.scopes = {GOOGLE_SCOPE};
      // A failure is tried again at the next visit.
      googleSetUpDone = g.setUp(options);
    }
  }
  if (!appleSetUpDone) {
    AppleSignInService& a = apple();
    if (a.isSupported()) {
      a.subscribe(
          [](const AppleSignInService::Credential& credential) {
            if (shown) shown->appleSignedIn(credential);
          },
          [](const AppleSignInService::Error& error) {
            if (shown) shown->appleError(error);
          });
    }
    // Set after the first visit in either case: unlike Google's, this service has no set-up step
    // that could fail and need repeating.
    appleSetUpDone = true;
  }
}

void LoginLobbyView::automaticLogin() {
  // The flag alone is not enough: the name and the password come from the credential store, and
  // without them the form simply waits.
  if (!settings().getBool(SettingsStore::REMEMBER_ME_NEW) || _model.clientDropped) return;
  if (data.is_object() && data.value(ScreenParams::DONT_LOGIN, false)) return;
  CredentialStore* store = credentials();
  const std::optional<Credential> login = store ? store->load() : std::nullopt;
  if (!login) return;
  sendLogin(login->first, login->second);
}

void LoginLobbyView::revealForm() {
  OnlineClass& a = *art_;
  a.login_register_btn().onPress = nullptr;
  a.guest_btn().visible = false;
  a.gotoAndStop(OnlineClass::FORM_FRAME);
  a.apple_btn().visible = false;
  // Focus comes after the frame change, when the form is on show.
  a.usernameInput().focus();
}

void LoginLobbyView::passwordLogin() {
  // The button, both text fields and the screen-wide Enter key all end up here, so the conditions
  // are tested here and not in each handler. Enter does nothing while the start buttons still
  // cover for the form.
  const Button& b = art_->login_btn();
  // The form must show, and one login at a time.
  if (!b.enabled() || dimmed(b) || !b.visibleOnStage() || loggingIn()) return;
  const std::string username = art_->usernameInput().text();
  const std::string password = art_->passwordInput().text();
  // Counted in characters: four Cyrillic letters pass although they take 8 bytes, while "abc"
  // fails.
  if (!AccountChecks::hasMinSymbols(username) || !AccountChecks::hasMinSymbols(password)) {
    Game::showAlert(text(T::ERROR), text(T::AT_LEAST_4));
    return;
  }
  sendLogin(username, password);
}

// Shared by the form and the automatic login. The overlay stays up until loginReplied or
// loginFailed takes it down.
void LoginLobbyView::sendLogin(const std::string& username, const std::string& password) {
  showOverlay(true);
  loginRequest_ = accounts_->login(username, password,
                                   {[this](const LoginReply& reply) { loginReplied(reply); },
                                    [this](const std::string&) { loginFailed(); }});
}

void LoginLobbyView::loginReplied(const LoginReply& reply) {
  // Cleared before anything else, so the player can try again whatever the reply says.
  loginRequest_ = 0;
  showOverlay(false);
  switch (reply.kind) {
    case LoginReply::Kind::WrongPassword:
      // A remembered login that was refused would otherwise be sent again at the next visit. A
      // reply of kind Failed keeps it, since it does not say the password is wrong.
      forget();
      Game::showAlert(text(T::WARNING), text(T::WRONG_PASSWORD));
      return;
    case LoginReply::Kind::Failed:
      Game::showAlert(text(T::ERROR), text(T::LOGIN_FAILED));
      return;
    case LoginReply::Kind::LoggedIn:
      break;
  }
  // Must come before openLobby: LobbySession builds its login message from these fields when the
  // connection opens.
  LoginRecord::fillFromLogin(_model.selfPlayerInfo, _model.numCoins, reply.account, nowMs());
  if (LoginRecord::remembered(reply.account)) remember(reply.account);
  openLobby();
}

void LoginLobbyView::loginFailed() {
  loginRequest_ = 0;
  showOverlay(false);
  Game::showAlert(text(T::ERROR), text(T::LOGIN_FAILED));
}

// Stores the name and password from the reply, not what was typed. Both must be present as
// strings, because at() and get() throw otherwise.
void LoginLobbyView::remember(const nlohmann::json& account) {
  CredentialStore* store = credentials();
  // The flag below is set only once the credentials are stored, so it does not promise a login
  // that cannot be loaded.
  if (!store || !store->save(account.at("nickname").get<std::string>(), account.at("password").get<std::string>())) {
    return;
  }
  SettingsStore& s = settings();
  s.setBool(SettingsStore::REMEMBER_ME_NEW, true);
  // An id of any other type is passed over, and the setting keeps its earlier value.
  if (const auto id = account.find("id"); id != account.end() && (id->is_number() || id->is_string())) {
    s.set(SettingsStore::ID, *id);
  }
  s.flush(SettingsStore::LOGIN_FLUSH_MIN_BYTES);
}

void LoginLobbyView::forget() {
  // Removing the flag already stops the automatic login; the stored credentials are then cleared
  // as well.
  settings().remove(SettingsStore::REMEMBER_ME_NEW);
  settings().flush();
  // The remembered token was refused or is no longer wanted.
  if (CredentialStore* store = credentials()) store->clear();
}

void LoginLobbyView::showOverlay(bool on) {
  Node& overlay = art_->logging_in_mc();
  overlay.visible = on;
  if (!on) {
    wheelTurn_.cancel();
    return;
  }
  // A wheel that is already turning keeps its subscription.
  if (wheelTurn_.active()) return;
  wheelTurn_ = app().onFrame([this](double dt) {
    // Scaled by the time since the last frame, so the speed does not depend on the frame rate. The
    // angle is kept between two showings.
    art_->wheel().rotation += dt * WHEEL_TURN_PER_MS;
    return true;
  });
}

// ----- Google and Apple

void LoginLobbyView::googleSignIn() {
  // Remembered for sendSignIn, which runs later, from the service's event or from the nickname
  // prompt, and picks the provider by it.
  signInKind_ = SIGN_IN_GOOGLE;
  GoogleSignInService& g = google();
  if (!g.isSupported()) return;
  // A user the service already knows is signed in without its dialog.
  if (g.isSignedIn()) {
    g.signInSilently();
  } else {
    g.signIn();
  }
}

void LoginLobbyView::googleSignedIn(const GoogleSignInService::User& user) {
  outsideUser_ = user.id;
  // The profile is optional; without it the address, name and picture are sent empty and only the
  // id identifies the user.
  email_ = user.profile ? user.profile->email : "";
  fullName_ = user.profile ? user.profile->name : "";
  avatar_ = user.profile ? user.profile->photoUrl : "";
  tracePostParams();
  // The full name serves as the username on the first try. If the service wants another, the
  // prompt sends the entered one and fullName_ stays as it is.
  sendSignIn(fullName_);
}

void LoginLobbyView::googleError(const GoogleSignInService::Error& error) {
  UtilsAPI::traceText(error.kind + "::[" + error.code + "] " + error.message);
  Game::showAlert(text(T::ERROR), text(T::GOOGLE_FAIL) + " [" + error.code + "]: " + error.message);
}

void LoginLobbyView::appleSignIn() {
  signInKind_ = SIGN_IN_APPLE;
  AppleSignInService& a = apple();
  if (a.isSupported()) a.signIn({"name", "email"});
}

void LoginLobbyView::appleSignedIn(const AppleSignInService::Credential& credential) {
  fullName_.clear();
  for (const std::string& part : credential.nameParts) {
    // Empty parts are skipped so that no double space appears: "A", "", "B" gives "A B".
    if (part.empty()) continue;
    if (!fullName_.empty()) fullName_ += ' ';
    fullName_ += part;
  }
  // Escaped before sending: a space, for example, becomes %20. Google's address is sent as it
  // comes.
  email_ = credential.email ? AccountChecks::escapeAppleEmail(*credential.email) : "";
  outsideUser_ = credential.user;
  // The credential has no picture, and one from an earlier Google sign-in must not go out with it.
  avatar_.clear();
  tracePostParams();
  sendSignIn(fullName_);
}

void LoginLobbyView::appleError(const AppleSignInService::Error& error) {
  Game::showAlert(text(T::ERROR), text(T::APPLE_ERROR) + error.id + " | " + error.text);
  outsideUser_.reset();
}

void LoginLobbyView::tracePostParams() const {
  UtilsAPI::traceText("FINAL POST PARAMS:/username/" + fullName_ + "/id/" + outsideUser_.value_or("") + "/email/" +
                      email_ + "/name/" + fullName_);
}

void LoginLobbyView::sendSignIn(const std::string& username) {
  AccountsClient::SignInFields fields{username, outsideUser_.value_or(""), email_, fullName_, avatar_};
  // Any kind other than Google counts as Apple.
  const auto provider =
      signInKind_ == SIGN_IN_GOOGLE ? AccountsClient::Provider::Google : AccountsClient::Provider::Apple;
  accounts_->signIn(provider, fields,
                    {[this](const SignInReply& reply) { signInReplied(reply); },
                     [](const std::string& error) {
                       Game::showAlert(text(T::ERROR), text(T::SIGN_IN_FAIL) + " # " + error);
                     }});
}

void LoginLobbyView::signInReplied(const SignInReply& reply) {
  // The reply's text can hold a password, so it is taken out before the text reaches the trace
  // log.
  UtilsAPI::traceText("LoginResult: " + SignInReply::withoutPassword(reply.text));
  switch (reply.kind) {
    case SignInReply::Kind::ChooseNickname:
      // Both nickname cases return to sendSignIn with the entered name, so the exchange repeats
      // until the service gives another kind of reply.
      nicknamePrompt("");
      return;
    case SignInReply::Kind::NicknameTaken:
      nicknamePrompt(text(T::NICKNAME_TAKEN));
      return;
    case SignInReply::Kind::Refused:
      Game::showAlert(text(T::ERROR), text(T::CONTACT_US));
      return;
    case SignInReply::Kind::AccountFault:
      Game::showAlert(text(T::ERROR), text(T::ACCOUNT_PROBLEM));
      return;
    case SignInReply::Kind::LoggedIn:
      // Fills the model as the password route does, but stores no credentials for an automatic
      // login.
      LoginRecord::fillFromSignIn(_model.selfPlayerInfo, _model.numCoins, reply.fields);
      openLobby();
      return;
  }
}

void LoginLobbyView::nicknamePrompt(const std::string& message) {
  std::weak_ptr<Node> self = weak_from_this();
  // The prompt can outlast the screen. The weak pointer is tested first, because this may be gone;
  // accounts_ is null once the screen has left the stage.
  Game::showPrompt(text(T::SELECT_USERNAME), message, [this, self](const std::string& entered) {
    // The service checks the name; the prompt comes back while it refuses it.
    if (!self.expired() && accounts_) sendSignIn(entered);
  });
}

void LoginLobbyView::openLobby() {
  // Looks the lobby up by its registered name; a false result means the screen did not change, and
  // the player is told so.
  if (changeViewTo(ScreenRegistry::LOBBY)) return;
  Game::showAlert(LOBBY_MISSING_TITLE, text(T::LOBBY_MISSING));
}

}  // namespace tessaland
