/*
 * Wires the app's services together for one run and takes them apart again. The constructor sets
 * up configuration, adverts, crash reports, settings, credentials and sound, then hands the stage
 * and its holders to Game; start then puts the root view on the GPU layer. Problems found before
 * any alert exists are queued as text keys and shown once the first screen is up, followed by the
 * question about a pending crash report. Several hooks and static pointers set here refer to this
 * object or to the App, so the destructor clears them.
 */
#include "app/shell/Tessaland.h"

#include <stdexcept>
#include <utility>

#include "app/platform/AdvertisingIdService.h"
#include "app/platform/App.h"
#include "app/platform/AtomicFile.h"
#include "app/platform/CrashReport.h"
#include "app/platform/CredentialStore.h"
#include "app/platform/DataFolder.h"
#include "app/platform/SdlMixerBackend.h"
#include "app/platform/SettingsStore.h"
#include "app/platform/UnsupportedAdService.h"
#include "app/shell/Alerts.h"
#include "app/shell/AndroidADController.h"
#include "app/shell/Config.h"
#include "app/shell/Game.h"
#include "app/shell/ModelLocator.h"
#include "app/shell/MusicChannel.h"
#include "app/shell/SoundUtils.h"
#include "app/widgets/Button.h"
#include "core/text/Texts.h"

namespace tessaland {

namespace {

// Set at the end of a successful construction, so a constructor that throws leaves it null and
// another attempt is possible.
Tessaland* running = nullptr;

// Menu and alert buttons click; the table's own buttons make their own sounds.
void clickOfMenuButtons(Button& button) {
  // Either holder may be null, before construction sets them and after destruction clears them.
  const bool menu = (Game::gameStageHolder && Game::gameStageHolder->contains(button)) ||
                    (Game::popupHolder && Game::popupHolder->contains(button));
  if (menu) SoundUtils::instance().playEffect(SoundUtils::BUTTON_CLICK);
}

}  // namespace

Tessaland* Tessaland::current() { return running; }

Tessaland::Tessaland(App& app) : Tessaland(app, Services{}) {}

Tessaland::Tessaland(App& app, Services services) : app_(app) {
  if (running) throw std::logic_error("only one Tessaland may run at a time");
  app_.setKeepAwake(true);
  if (services.loadConfig) Config::install(Config::load(Config::resolvePath(std::nullopt, app_.dataDir())));
  // Bound only after the install above, so the advert and crash settings below come from the
  // configuration just loaded.
  const Config& config = Config::current();

  // Adverts: any failure leaves the app without them.
  try {
    std::shared_ptr<NativeAdService> adService = services.adService;
    if (!adService) adService = std::make_shared<UnsupportedAdService>();
    auto controller = std::make_shared<AndroidADController>(
        adService, AdSettings{config.admobAppId, config.interstitialAdUnitId, config.adTestDeviceId});
    ModelLocator::getInstance().adController = controller;
    controller->setUpService();
  } catch (...) {
  }
  advertisingIds_ = services.advertisingIdService;
  if (!advertisingIds_) advertisingIds_ = std::make_shared<UnsupportedAdvertisingIdService>();

  DataFolder::ensure(app_.dataDir());
  AtomicFile::removeStaleTemporaries(app_.dataDir());
  // Takes up what a crashed run left; the web client sends it.
  CrashReport::Settings crash;
  crash.dataDir = app_.dataDir();
  crash.versionLabel = config.versionLabel;
  // A callback rather than a stored value: the room and player change during the run, and it reads
  // them from the model at each call.
  crash.session = [] {
    const ModelLocator& model = ModelLocator::getInstance();
    return ReportSession::of(model.roomID, model.selfPlayerInfo);
  };
  CrashReport::install(std::move(crash));
  // Runs on each frame to keep the crash report's session up to date.
  crashSession_ = app_.onFrame([](double) {
    CrashReport::refreshSession();
    return false;
  });
  settings_ = std::make_unique<SettingsStore>(app_.dataDir());
  const SettingsStore::Opening opening = settings_->opening();
  // No alert exists yet at this point, so the notice waits in notices_ until start.
  if (opening == SettingsStore::Opening::SetAside || opening == SettingsStore::Opening::LeftAlone) {
    notify(SETTINGS_NOT_READ);
  }
  settings_->onWriteFailure([this] { notify(SETTINGS_NOT_SAVED); });
  // A headless run must never reach the desktop's keyring.
  credentials_ = std::make_unique<CredentialStore>(
      app_.dataDir(), app_.options().headless ? CredentialStore::Backing::FileOnly : CredentialStore::Backing::Auto);
  // An older build kept the remembered password in the plain store.
  credentials_->adoptLegacyPassword(*settings_);
  // Captures this and reads settings_, so the destructor must take it back before the store goes.
  app_.setStoreSerializer([this] { return settings_->toJson().dump(2) + "\n"; });

  std::shared_ptr<AudioBackend> audio = services.audio;
  if (!audio) audio = std::make_shared<SdlMixerBackend>(app_.assetsDir() / App::SOUNDS_FOLDER);
  SoundUtils::instance().setBackend(std::move(audio));
  active_ = app_.onActiveChanged([](bool active) {
    if (active) {
      MusicChannel::appActivated();
    } else {
      MusicChannel::appDeactivated();
    }
  });
  Button::setDownHook(clickOfMenuButtons);

  Game::gameStage = &app_.stage();
  Game::gameStageHolder = &app_.screenHolder();
  Game::popupHolder = &app_.popupHolder();
  // Noted once here as well, so that the size is known before any resize arrives.
  Game::noteStageSize(app_.width(), app_.height());
  resize_ = app_.onResize([](int w, int h) { Game::noteStageSize(w, h); });
  running = this;
}

Tessaland::~Tessaland() {
  // The store's last write comes after the alerts are gone.
  settings_->onWriteFailure(nullptr);
  // Null when start was never called.
  if (game_) game_->removeFromParent();
  game_.reset();
  Button::setDownHook(nullptr);
  app_.setStoreSerializer(nullptr);
  // Comes before the backend is replaced, because stop acts on the current backend and would
  // otherwise leave the old one playing.
  MusicChannel::stop();
  SoundUtils::instance().setBackend(nullptr);
  ModelLocator::getInstance().adController.reset();
  Game::gameStage = nullptr;
  Game::gameStageHolder = nullptr;
  Game::popupHolder = nullptr;
  // Back to the unseen state, so a later run does not lay out its screens with this run's size.
  Game::LATEST_STAGE_WIDTH = 0;
  Game::LATEST_STAGE_HEIGHT = 0;
  // Ends the frame refresh before the crash reporter it calls is uninstalled.
  crashSession_.cancel();
  CrashReport::uninstall();
  if (running == this) running = nullptr;
}

void Tessaland::start(const ViewClass& firstView) {
  // A second call changes nothing; the first view stays.
  if (game_) return;
  game_ = std::make_shared<Game>(app_, firstView);
  app_.gpuLayer().addChild(game_);
  // Without a sender the player is not asked, and the pending report is not taken here.
  const bool asking = sendCrashReport && CrashReport::hasPending();
  if (notices_.empty() && !asking) return;
  // The intro picks the stored language up too, but these alerts come first.
  const std::string lang = settings_->getString(SettingsStore::SELECTED_LANG);
  // Chosen before the notices are shown, since their keys are turned into text only at that
  // moment.
  if (!lang.empty()) Texts::inst().chooseLanguage(lang);
  showNotices();
  if (asking) askAboutCrashReport();
}

void Tessaland::notify(const char* key) {
  // Queued first in either case; showNotices empties the queue once there is an alert to show it
  // in.
  notices_.push_back(key);
  if (Game::alert()) showNotices();
}

void Tessaland::showNotices() {
  if (notices_.empty() || !Game::alert()) return;
  const Texts& texts = Texts::inst();
  // A notice that comes while the last one is still up joins it.
  std::string text = Game::alert()->showing() && Game::alert()->text().text() == shownNotice_ ? shownNotice_ : "";
  // With notice A still up and B queued, the alert becomes A, a line break, then B. Once A is
  // dismissed, or another text has replaced it, B starts alone.
  for (const char* key : notices_) {
    if (!text.empty()) text += '\n';
    text += texts.get(key);
  }
  notices_.clear();
  // Remembered so that the next call can tell this notice from an alert some screen raised.
  shownNotice_ = text;
  Game::showAlert(texts.get(NOTICE_TITLE), text);
}

void Tessaland::askAboutCrashReport() {
  const Texts& texts = Texts::inst();
  // The report is taken only when the player answers, so closing the app with the question open
  // does not use it up here.
  Game::showYesNoAlert(texts.get(CRASH_TITLE), texts.get(CRASH_QUESTION), [](bool yes) {
    // Gone whatever the answer: No means never.
    const std::optional<CrashReport::Report> report = CrashReport::takePending();
    // The sender is tested again because it may have been cleared between question and answer.
    if (yes && report && sendCrashReport) sendCrashReport(*report);
  });
}

}  // namespace tessaland
