/*
 * Runs the registration form from typed input to stored login. Both the button and the Enter key
 * lead to registerPress(), which checks the form locally and sends it; the answer comes back
 * through replied() or failed(). The register button's enabled state doubles as the mark of a
 * request under way: it is disabled on sending and enabled again by either answer.
 */
#include "app/online/RegisterView.h"

#include "app/net/HttpClient.h"
#include "app/online/AccountArt.h"
#include "app/online/AccountChecks.h"
#include "app/online/AccountTexts.h"
#include "app/online/LoginLobbyView.h"
#include "app/online/RegisterClass.h"
#include "app/platform/App.h"
#include "app/shell/Config.h"
#include "app/platform/CredentialStore.h"
#include "app/platform/SettingsStore.h"
#include "app/shell/Tessaland.h"
#include "core/text/Texts.h"
#include "app/widgets/Button.h"
#include "app/widgets/Checkbox.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace T = AccountTexts;

namespace {

std::string text(const char* key) { return Texts::inst().get(key); }

}  // namespace

std::string RegisterView::termsPageUrl() {
  const Config& config = Config::current();
  // A configured address is used whole; only the fallback is joined from the service's base
  // address and the path.
  return config.termsOfUseUrl.empty() ? config.webServiceUrl + AccountsClient::TERMS_PATH : config.termsOfUseUrl;
}

void RegisterView::onAddedToStage() {
  BaseView::onAddedToStage();
  // The art is handed over as a shared pointer to the view, and art_ is just a plain pointer to
  // it, usable once this has run.
  art_ = &addAssetView(std::make_shared<RegisterClass>(textures()));
  RegisterClass& a = *art_;
  a.title().setText(text(T::REGISTRATION));
  setButtonLabel(a.register_btn(), text(T::REGISTER));
  a.terms_txt().setText(text(T::I_ACCEPT) + " " + text(T::TERMS_LOWER));
  AccountArt::setLinkText(a.terms(), text(T::TERMS));
  a.usernameInput().setPlaceholder(text(T::USERNAME));
  a.emailInput().setPlaceholder(text(T::EMAIL));
  a.passwordInput().setPlaceholder(text(T::PASSWORD));
  a.password2Input().setPlaceholder(text(T::REPEAT_PASSWORD));
  a.error().setText("");

  a.register_btn().onPress = [this] { registerPress(); };
  a.terms().onPress = [this] { app().openUrl(termsPageUrl()); };
  a.back_btn().onPress = [this] { changeView<LoginLobbyView>(); };
  // Enter typed inside a field arrives through the input's own hook, while the key hook below
  // covers Enter on the rest of the screen. Should both fire for one press, the second finds the
  // button disabled once a request has gone out.
  for (TextInput* in : {&a.usernameInput(), &a.emailInput(), &a.passwordInput(), &a.password2Input()}) {
    in->onEnter = [this] { registerPress(); };
  }
  enterKey_ = app().onKeyDown([this](SDL_Keycode key, Uint16) {
    // Other keys return false to show that they were not handled here.
    if (key != SDLK_RETURN && key != SDLK_KP_ENTER) return false;
    registerPress();
    return true;
  });
  a.usernameInput().focus();

  http_ = std::make_unique<HttpClient>(app());
  // The client is built on *http_, so http_ has to exist first.
  accounts_ = std::make_unique<AccountsClient>(*http_, Config::current().webServiceUrl);
}

void RegisterView::onRemovedFromStage() {
  BaseView::onRemovedFromStage();
  enterKey_.cancel();
  // Released in the reverse order of creation, so that the accounts client goes before the HTTP
  // client it was built on.
  accounts_.reset();
  http_.reset();
}

void RegisterView::onBack() { changeView<LoginLobbyView>(); }

void RegisterView::registerPress() {
  RegisterClass& a = *art_;
  // Enter bypasses the button itself, so this check is what stops a second request while one is
  // out.
  if (!a.register_btn().enabled()) return;
  AccountChecks::Registration form{a.usernameInput().text(), a.passwordInput().text(), a.password2Input().text(),
                                   a.emailInput().text(), a.terms_mc().checked()};
  // The problem comes back as a text key, which is looked up before it is shown. Nothing has been
  // sent or disabled yet, so the player can correct the form at once.
  if (const auto problem = AccountChecks::registrationProblem(form)) {
    a.error().setText(text(problem->c_str()));
    return;
  }
  disableButton(a.register_btn());
  // The second callback drops its error string, because failed() shows one general message.
  accounts_->registerAccount({form.username, form.password, form.password2, form.email},
                             {[this](const int& code) { replied(code); }, [this](const std::string&) { failed(); }});
}

void RegisterView::replied(int code) {
  RegisterClass& a = *art_;
  // Done before the code is looked at, so that each refusal leaves the form ready for another try.
  enableButton(a.register_btn());
  switch (code) {
    case AccountsClient::REGISTER_PASSWORDS_DIFFER:
      a.error().setText(text(T::PASSWORD_MISMATCH));
      return;
    case AccountsClient::REGISTER_TOO_SHORT:
      a.error().setText(text(T::AT_LEAST_4));
      return;
    case AccountsClient::REGISTER_EMAIL_TAKEN:
      a.error().setText(text(T::EMAIL_TAKEN));
      return;
    case AccountsClient::REGISTER_NAME_TAKEN:
      a.error().setText(text(T::USERNAME_TAKEN));
      return;
    case AccountsClient::REGISTERED:
      break;
    default:
      return;
  }
  // The login screen logs in with these by itself; the service then hands
  // out a remember token in place of the password.
  const std::string username = a.usernameInput().text();
  Tessaland* shell = Tessaland::current();
  // The settings change only if the login was stored; without a shell or after a failed save, the
  // login screen still opens but with the old settings.
  if (shell && shell->credentials().save(username, a.passwordInput().text())) {
    settings().setBool(SettingsStore::REMEMBER_ME_NEW, true);
    settings().setNumber(SettingsStore::ID, 0);
    settings().flush();
  }
  changeView<LoginLobbyView>();
}

void RegisterView::failed() {
  // The form stays as typed, for another try.
  enableButton(art_->register_btn());
  art_->error().setText(text(T::REGISTER_FAILED));
}

}  // namespace tessaland
