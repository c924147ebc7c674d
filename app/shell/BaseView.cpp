/*
 * Links a screen to the running app: moves to other screens, its art, music, the back key and
 * timers. Reaching the stage subscribes to the back key, and leaving it cancels that subscription
 * and the pending timers. A move only records the new name and passes the request to Game. app and
 * settings throw when the app or its shell is not running.
 */
#include "app/shell/BaseView.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "app/platform/App.h"
#include "app/shell/Game.h"
#include "app/shell/MusicChannel.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/Tessaland.h"
#include "app/widgets/Button.h"

namespace tessaland {

// "tessaland::Menu" gives "Menu"; a name without "::" comes back whole.
std::string ViewClass::shortNameOf(const std::string& qualifiedName) {
  const auto at = qualifiedName.rfind("::");
  return at == std::string::npos ? qualifiedName : qualifiedName.substr(at + 2);
}

std::string ViewClass::shortName() const { return shortNameOf(qualifiedName); }

BaseView::BaseView() : _model(ModelLocator::getInstance()) {}

BaseView::~BaseView() = default;

App& BaseView::app() const {
  App* running = App::current();
  if (!running) throw std::logic_error("a screen needs the running app");
  return *running;
}

TextureCache& BaseView::textures() const { return app().textures(); }

SettingsStore& BaseView::settings() const {
  Tessaland* shell = Tessaland::current();
  if (!shell) throw std::logic_error("a screen needs the app's shell");
  return shell->settings();
}

void BaseView::changeView(const ViewClass& view, nlohmann::json params) {
  // The model takes the name at once while Game swaps the screens later, so for a moment it names
  // a screen that is not up yet.
  _model.currentViewClassName = view.shortName();
  if (Game::instance) Game::instance->requestView(view, std::move(params));
}

std::optional<ViewClass> BaseView::screenNamed(const std::string& screenName) {
  const Tessaland* shell = Tessaland::current();
  return shell ? shell->screens().find(screenName) : std::nullopt;
}

bool BaseView::changeViewTo(const std::string& screenName, nlohmann::json params) {
  const std::optional<ViewClass> view = screenNamed(screenName);
  if (!view) return false;
  changeView(*view, std::move(params));
  return true;
}

void BaseView::attachAssetView(std::shared_ptr<Node> art) {
  // A second call replaces the earlier art instead of stacking on it.
  if (assetView) assetView->removeFromParent();
  art->scaleX = Game::artScaleX();
  art->scaleY = Game::artScaleY();
  assetView = art;
  if (Game::gameStageHolder) Game::gameStageHolder->addChild(std::move(art));
}

void BaseView::setButtonLabel(Button& button, const std::string& label) { Game::setButtonLabel(button, label); }

void BaseView::disableButton(Button& button) { button.setEnabled(false); }

void BaseView::enableButton(Button& button) { button.setEnabled(true); }

void BaseView::playBGMusic(const std::string& id, bool loop, double volume) {
  MusicChannel::playBGMusic(id, loop, volume);
}

void BaseView::stopBGMusic() { MusicChannel::stop(); }

void BaseView::setBGMusicVolume(double volume) { MusicChannel::setVolume(volume); }

void BaseView::onQuit() { app().quit(0); }

void BaseView::addedToStage() {
  if (onStage_) return;
  // Set before the hook runs, so a repeated notice is dropped even if it arrives during the hook.
  onStage_ = true;
  onAddedToStage();
}

void BaseView::removedFromStage() {
  if (!onStage_) return;
  onStage_ = false;
  onRemovedFromStage();
}

void BaseView::onAddedToStage() {
  backKey_ = app().onBack([this] { onBack(); });
}

void BaseView::onRemovedFromStage() {
  backKey_.cancel();
  clearTimeouts();
}

TimerId BaseView::setTimeout(std::int64_t ms, std::function<void()> fn) {
  // Empty unless a shared_ptr already owns the screen, so a timer set in a constructor would never
  // run its fn.
  std::weak_ptr<Node> self = weak_from_this();
  // The callback must strike its own id from timers_, but the id is known only after scheduling;
  // this shared cell is filled in just afterwards.
  auto ownId = std::make_shared<TimerId>(0);
  const TimerId id = app().scheduler().setTimeout(ms, [this, self, ownId, fn = std::move(fn)] {
    // Must come before timers_ is touched, because this dangles once the screen is gone.
    if (self.expired()) return;
    timers_.erase(std::remove(timers_.begin(), timers_.end(), *ownId), timers_.end());
    fn();
  });
  *ownId = id;
  timers_.push_back(id);
  return id;
}

void BaseView::clearTimeouts() {
  if (App* running = App::current()) {
    for (const TimerId id : timers_) running->scheduler().cancel(id);
  }
  timers_.clear();
}

}  // namespace tessaland
