/*
 * Checks the typed address, sends it to the web service and turns the answer into a message and a
 * button state. SEND, Enter in the field and the screen's Enter key all lead to sendPress, and the
 * send button's enabled state is the lock they share, so one request runs at a time. The HTTP
 * objects and the key subscription last from onAddedToStage to onRemovedFromStage.
 */
#include "app/online/LostpassView.h"

#include "app/net/HttpClient.h"
#include "app/online/AccountChecks.h"
#include "app/online/AccountTexts.h"
#include "app/online/LoginLobbyView.h"
#include "app/online/LostpassClass.h"
#include "app/platform/App.h"
#include "app/shell/Config.h"
#include "core/text/Texts.h"
#include "core/util/CUtils.h"
#include "app/widgets/Button.h"
#include "app/widgets/Label.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

namespace T = AccountTexts;

namespace {

std::string text(const char* key) { return Texts::inst().get(key); }

}  // namespace

void LostpassView::onAddedToStage() {
  BaseView::onAddedToStage();
  art_ = &addAssetView(std::make_shared<LostpassClass>(textures()));
  LostpassClass& a = *art_;
  a.title().setText(AccountChecks::upperCase(text(T::LOST_PASSWORD)));
  setButtonLabel(a.send_btn(), text(T::SEND));
  a.emailInput().setPlaceholder(text(T::EMAIL));
  a.error().setText("");
  a.send_btn().onPress = [this] { sendPress(); };
  a.back_btn().onPress = [this] { changeView<LoginLobbyView>(); };
  a.emailInput().onEnter = [this] { sendPress(); };
  // Return and keypad Enter have separate key codes. If the field's own handler fires for the same
  // key press, the second sendPress either finds the button disabled or repeats the same error
  // message.
  enterKey_ = app().onKeyDown([this](SDL_Keycode key, Uint16) {
    if (key != SDLK_RETURN && key != SDLK_KP_ENTER) return false;
    sendPress();
    return true;
  });
  a.emailInput().focus();

  // The accounts client is built on the HTTP client, so it is made second here and released first
  // in onRemovedFromStage.
  http_ = std::make_unique<HttpClient>(app());
  accounts_ = std::make_unique<AccountsClient>(*http_, Config::current().webServiceUrl);
}

void LostpassView::onRemovedFromStage() {
  BaseView::onRemovedFromStage();
  // The key handler captures this, so it must not stay subscribed once the screen is gone.
  enterKey_.cancel();
  accounts_.reset();
  http_.reset();
}

void LostpassView::onBack() { changeView<LoginLobbyView>(); }

void LostpassView::sendPress() {
  LostpassClass& a = *art_;
  // Enter does not pass through the button, so its state has to be tested here as well.
  if (!a.send_btn().enabled()) return;
  const std::string email = a.emailInput().text();
  // A malformed address costs no request, and the button stays enabled for a correction.
  if (!CUtils::isValidEmail(email)) {
    a.error().setText(text(T::INVALID_EMAIL));
    return;
  }
  // Turned off before the request goes out, so a second press cannot send another; replied and
  // failed decide when it comes back on.
  disableButton(a.send_btn());
  accounts_->lostPassword(email, {[this](const int& code) { replied(code); }, [this](const std::string&) { failed(); }});
}

void LostpassView::replied(int code) {
  LostpassClass& a = *art_;
  switch (code) {
    case AccountsClient::LOST_UNKNOWN_EMAIL:
      a.error().setText(text(T::NO_SUCH_EMAIL));
      enableButton(a.send_btn());
      return;
    case AccountsClient::LOST_LINK_SENT:
      // One link is enough; the button stays off.
      a.error().setText(text(T::LINK_SENT));
      return;
    default:
      // A code without a meaning: the player may try again.
      enableButton(a.send_btn());
      return;
  }
}

// The error text handed over by the client is dropped; the player sees a general message and can
// send again.
void LostpassView::failed() {
  enableButton(art_->send_btn());
  art_->error().setText(text(T::SENDING_FAILED));
}

}  // namespace tessaland
