/*
 * Holds the screen on show and the popups over it. Reaching the stage publishes the static
 * pointers and opens the first screen; later moves go through requestView, which defers to
 * setView. The first setView also builds the cover and the three alerts. The show functions fill
 * an alert, show it and refresh the cover, which is visible while at least one alert is. A Yes/No
 * or prompt answer runs the caller's callback first and hides the alert afterwards, unless the
 * callback raised it again. The show functions do nothing while no Game is on the stage.
 */
#include "app/shell/Game.h"

#include <algorithm>

#include "app/display/Rect.h"
#include "app/display/Stage.h"
#include "app/platform/App.h"
#include "app/shell/Alerts.h"
#include "core/text/Texts.h"
#include "app/widgets/Button.h"
#include "app/widgets/TextInput.h"

namespace tessaland {

Game* Game::instance = nullptr;
Stage* Game::gameStage = nullptr;
Container* Game::gameStageHolder = nullptr;
Container* Game::popupHolder = nullptr;
std::int32_t Game::LATEST_STAGE_WIDTH = 0;
std::int32_t Game::LATEST_STAGE_HEIGHT = 0;

namespace {

// The alerts' texts: "OK", "Yes" and "No" are looked up at every show.
constexpr const char* OK_TEXT = "OK";
constexpr const char* YES_TEXT = "Yes";
constexpr const char* NO_TEXT = "No";

}  // namespace

Game::Game(App& app, ViewClass firstView) : app_(app), firstView_(std::move(firstView)) { name = "Game"; }

Game::~Game() {
  // Another Game may have taken over the pointer by now; then it must be left alone.
  if (instance == this) instance = nullptr;
}

void Game::addedToStage() {
  // The pointers must be set before setView: screens attach their art through gameStageHolder, and
  // createAlerts adds to popupHolder.
  instance = this;
  gameStage = &app_.stage();
  gameStageHolder = &app_.screenHolder();
  popupHolder = &app_.popupHolder();
  resize_ = app_.onResize([this](int w, int h) { resized(w, h); });
  setView(firstView_);
}

void Game::removedFromStage() {
  resize_.cancel();
  if (currentView) {
    // The art hangs in the screen holder, not under the screen, so removing the screen alone would
    // leave it behind.
    if (currentView->assetView) currentView->assetView->removeFromParent();
    // The local pointer keeps the screen alive until removeChild has returned, while currentView
    // is already null.
    const auto leaving = std::move(currentView);
    removeChild(*leaving);
  }
  const std::shared_ptr<Node> popups[] = {cover_, alert_, prompt_, yesNoAlert_};
  for (const auto& popup : popups) {
    if (popup) popup->removeFromParent();
  }
  // With cover_ empty, setView builds the popups anew if this Game reaches the stage again.
  cover_.reset();
  alert_.reset();
  prompt_.reset();
  yesNoAlert_.reset();
  if (instance == this) instance = nullptr;
}

void Game::setView(const ViewClass& view, nlohmann::json params) {
  if (currentView) {
    const auto leaving = std::move(currentView);
    currentView.reset();
    // Art that has already left the holder is skipped.
    if (leaving->assetView && gameStageHolder && gameStageHolder->contains(*leaving->assetView)) {
      gameStageHolder->removeChild(*leaving->assetView);
    }
    removeChild(*leaving);
  }
  auto next = view.create();
  // Set before the node is added, because adding it to the stage runs onAddedToStage, where a
  // screen may read its data.
  next->data = std::move(params);
  currentView = next;
  addChildAt(next, 0);
  // Made once, after the first screen is added; until then the show functions find no alert and
  // return.
  if (!cover_) createAlerts();
}

void Game::requestView(const ViewClass& view, nlohmann::json params) {
  // Waits until the running handler has returned, since it may belong to a button of the screen
  // about to be dropped. The test on instance discards the request if this Game has left the stage
  // meanwhile; it reads no member, so it comes before any use of this.
  app_.defer([this, view, params = std::move(params)]() mutable {
    if (instance == this) setView(view, std::move(params));
  });
}

void Game::createAlerts() {
  TextureCache& textures = app_.textures();
  cover_ = std::make_shared<Rect>(0, 0, Color{0, 0, 0, 255}, MODAL_COVER_NAME);
  cover_->alpha = MODAL_COVER_ALPHA;
  cover_->visible = false;
  alert_ = std::make_shared<Alert>(textures);
  prompt_ = std::make_shared<Prompt>(textures);
  yesNoAlert_ = std::make_shared<YesNoAlert>(textures);
  // The cover goes in first so that the alerts lie above it.
  popupHolder->addChild(cover_);
  popupHolder->addChild(alert_);
  popupHolder->addChild(prompt_);
  popupHolder->addChild(yesNoAlert_);
  prompt_->okButton().setButtonLabel(Prompt::OK_LABEL);
  yesNoAlert_->yesButton().setButtonLabel(Texts::inst().get(YES_TEXT));
  yesNoAlert_->noButton().setButtonLabel(Texts::inst().get(NO_TEXT));
  layOutPopups();

  // Handlers hold the alerts weakly: they outlive nothing.
  std::weak_ptr<Alert> alert = alert_;
  alert_->okButton().onPress = [alert] {
    if (const auto a = alert.lock()) a->hide();
    refreshModalCover();
  };
  std::weak_ptr<YesNoAlert> yesNo = yesNoAlert_;
  const auto answer = [yesNo](bool yes) {
    const auto a = yesNo.lock();
    if (!a) return;
    // If the count is 3 here and the callback shows the alert again, it becomes 4 and the alert
    // stays up; if it is still 3, the alert is hidden.
    const unsigned shown = a->shows();
    // A copy, because the callback may call showYesNoAlert and replace the stored function while
    // it runs.
    const auto callback = a->callback;
    if (callback) callback(yes);
    // A callback that raised this alert again keeps it up.
    if (a->shows() == shown) a->hide();
    refreshModalCover();
  };
  yesNoAlert_->yesButton().onPress = [answer] { answer(true); };
  yesNoAlert_->noButton().onPress = [answer] { answer(false); };
  std::weak_ptr<Prompt> prompt = prompt_;
  // Shared by the OK button and Enter in the field; the showing test ignores a confirmation that
  // arrives after the prompt has closed.
  const auto confirm = [prompt] {
    const auto p = prompt.lock();
    if (!p || !p->showing()) return;
    const unsigned shown = p->shows();
    const auto callback = p->callback;
    const std::string typed = p->input().text();
    if (callback) callback(typed);
    // When the callback raised the prompt again, the field also keeps the focus that showPrompt
    // gave it.
    if (p->shows() == shown) {
      p->input().blur();
      p->hide();
    }
    refreshModalCover();
  };
  prompt_->okButton().onPress = confirm;
  prompt_->input().onEnter = confirm;
  for (AlertBox* box : {static_cast<AlertBox*>(alert_.get()), static_cast<AlertBox*>(prompt_.get()),
                        static_cast<AlertBox*>(yesNoAlert_.get())}) {
    box->bindKeys(app_.input());
  }
}

// Runs when the popups are made and at each resize; before they exist there is nothing to lay out.
void Game::layOutPopups() {
  if (!cover_) return;
  const double w = app_.landscapeWidth();
  const double h = app_.landscapeHeight();
  cover_->width = w;
  cover_->height = h;
  for (AlertBox* box : {static_cast<AlertBox*>(alert_.get()), static_cast<AlertBox*>(prompt_.get()),
                        static_cast<AlertBox*>(yesNoAlert_.get())}) {
    // The two directions scale apart, so the panels stretch with the stage: for a design size of
    // 1280 by 800, a 1600 by 800 stage gives 1.25 and 1.
    box->scaleX = w / STAGE_WIDTH;
    box->scaleY = h / STAGE_HEIGHT;
    box->setPosition(w / 2, h / 2);
  }
}

void Game::resized(int width, int height) {
  // The alerts follow a desktop window that is resized; so does the art of
  // the screen shown.
  layOutPopups();
  if (currentView && currentView->assetView) {
    currentView->assetView->scaleX = artScaleX();
    currentView->assetView->scaleY = artScaleY();
  }
  // Comes last, so a screen's own handler can still change the scales set above.
  if (currentView) currentView->onResize(std::max(width, height), std::min(width, height));
}

void Game::noteStageSize(int width, int height) {
  // Portrait and square sizes are ignored, so the last landscape size is kept when the stage
  // turns.
  if (width > height) {
    LATEST_STAGE_WIDTH = width;
    LATEST_STAGE_HEIGHT = height;
  }
}

namespace {

// The sides the art is stretched to: the latest landscape ones, else the
// stage's own, larger side first.
std::pair<double, double> artSides() {
  double a = std::max(Game::LATEST_STAGE_WIDTH, Game::LATEST_STAGE_HEIGHT);
  double b = std::min(Game::LATEST_STAGE_WIDTH, Game::LATEST_STAGE_HEIGHT);
  // The noted sides stay 0 until noteStageSize has seen a landscape size.
  if ((a <= 0 || b <= 0) && Game::gameStage) {
    a = std::max(Game::gameStage->width(), Game::gameStage->height());
    b = std::min(Game::gameStage->width(), Game::gameStage->height());
  }
  // With no usable size at all, the design size makes both scales 1.
  if (a <= 0 || b <= 0) return {Game::STAGE_WIDTH, Game::STAGE_HEIGHT};
  return {a, b};
}

}  // namespace

double Game::artScaleX() { return artSides().first / STAGE_WIDTH; }
double Game::artScaleY() { return artSides().second / STAGE_HEIGHT; }

Alert* Game::alert() { return instance ? instance->alert_.get() : nullptr; }
YesNoAlert* Game::yesNoAlert() { return instance ? instance->yesNoAlert_.get() : nullptr; }
Prompt* Game::prompt() { return instance ? instance->prompt_.get() : nullptr; }
Rect* Game::modalCover() { return instance ? instance->cover_.get() : nullptr; }

void Game::refreshModalCover() {
  Rect* cover = modalCover();
  if (!cover) return;
  // Worked out from all three, so closing one alert leaves the cover up while another still shows.
  // The alerts are made along with the cover, which is why finding the cover is test enough.
  cover->visible = alert()->showing() || yesNoAlert()->showing() || prompt()->showing();
}

void Game::showAlert(const std::string& title, const std::string& text) {
  Alert* a = alert();
  if (!a) return;
  a->setTexts(title, text);
  a->okButton().setButtonLabel(Texts::inst().get(OK_TEXT));
  a->show();
  refreshModalCover();
}

void Game::showYesNoAlert(const std::string& title, const std::string& text, std::function<void(bool)> callback) {
  YesNoAlert* a = yesNoAlert();
  if (!a) return;
  a->yesButton().setButtonLabel(Texts::inst().get(YES_TEXT));
  a->noButton().setButtonLabel(Texts::inst().get(NO_TEXT));
  // Replaces the callback of a question still showing, whose asker then gets no answer.
  a->callback = std::move(callback);
  a->setTexts(title, text);
  a->show();
  refreshModalCover();
}

void Game::showPrompt(const std::string& title, const std::string& text,
                      std::function<void(const std::string&)> callback) {
  Prompt* p = prompt();
  if (!p) return;
  p->callback = std::move(callback);
  p->setTexts(title, text);
  p->show();
  refreshModalCover();
  p->input().focus();
}

void Game::setButtonLabel(Button& button, const std::string& label) { button.setButtonLabel(label); }

}  // namespace tessaland
