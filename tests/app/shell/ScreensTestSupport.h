#pragma once
// What the screen tests share: a headless app on the virtual clock with the
// shell started in a fresh data folder, fakes of the platform services that
// record what the screens asked of them, and touches at nodes.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/platform/AdvertisingIdService.h"
#include "app/platform/App.h"
#include "app/platform/SettingsStore.h"
#include "app/screens/IntroView.h"
#include "app/screens/PreIntroView.h"
#include "app/screens/SoloView.h"
#include "app/shell/Config.h"
#include "app/shell/Game.h"
#include "app/shell/IADController.h"
#include "app/shell/ModelLocator.h"
#include "app/shell/MusicChannel.h"
#include "app/shell/ScreenRegistry.h"
#include "app/shell/SoundUtils.h"
#include "app/shell/Tessaland.h"
#include "core/text/Texts.h"
#include "tests/app/platform/FakeAudioBackend.h"

namespace tessaland::test {

// A fresh folder under the system's temporary folder, removed afterwards.
struct ScratchDir {
  ScratchDir() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("tessaland-screens-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path path;
};

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The settings store as it is on disk.
inline nlohmann::json storeOnDisk(const std::filesystem::path& dataDir) {
  const auto file = dataDir / (std::string(SettingsStore::STORE_NAME) + SettingsStore::FILE_EXTENSION);
  if (!std::filesystem::exists(file)) return nlohmann::json::object();
  return nlohmann::json::parse(readFile(file));
}

class RecordingAdController final : public IADController {
 public:
  void init() override {}
  void showAD(ClosedCallback) override { ++shows; }
  void cacheAD() override { ++caches; }
  int shows = 0;
  int caches = 0;
};

class RecordingAdvertisingIds final : public AdvertisingIdService {
 public:
  bool isSupported() const override { return true; }
  void onComplete(CompleteHandler) override {}
  void requestAuthorisation(StatusHandler answer) override {
    ++authorisationRequests;
    if (answer) answer(AUTHORISED);
  }
  void getAdvertisingId(IdHandler answer) override {
    ++idRequests;
    if (answer) answer("00000000-0000-0000-0000-000000000000");
  }
  int authorisationRequests = 0;
  int idRequests = 0;
};

// The screens the next rig registers by name, as the program does.
inline std::vector<std::pair<std::string, ViewClass>>& screensToRegister() {
  static std::vector<std::pair<std::string, ViewClass>> screens;
  return screens;
}
inline void registerScreen(const std::string& name, ViewClass view) {
  screensToRegister().emplace_back(name, std::move(view));
}

// A table that only remembers what it was opened with.
class FakeTableView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::test::FakeTableView";
  std::string qualifiedName() const override { return QUALIFIED_NAME; }
  void onAddedToStage() override {
    BaseView::onAddedToStage();
    opened.push_back(data);
  }
  static inline std::vector<nlohmann::json> opened;
};

// Everything class-wide that one run of the app leaves behind, put back.
inline void resetRunState() {
  ModelLocator::resetInstanceForTests();
  Texts::resetInstanceForTests();
  SoundUtils::resetInstanceForTests();
  MusicChannel::resetForTests();
  Config::install(Config{});
  IntroView::introMusicPlayed = false;
  IntroView::gameInited = false;
  screensToRegister().clear();
  FakeTableView::opened.clear();
}

// Moves a headless app's virtual clock in 60 Hz steps of the loop, as a
// script's wait does.
inline void advanceLoop(App& app, double ms) {
  VirtualClock& clock = *app.virtualClock();
  const std::int64_t target = clock.nowMicros() + static_cast<std::int64_t>(ms * 1000);
  while (clock.nowMicros() < target) {
    clock.advanceMicros(std::min<std::int64_t>(16667, target - clock.nowMicros()));
    app.step(false);
  }
}

// How a rig starts.
struct RigOptions {
  int width = 1280;
  int height = 800;
  // Values put in the store before the app starts.
  nlohmann::json store = nlohmann::json::object();
  // Opens the splash, as the program does; otherwise this screen.
  std::optional<ViewClass> firstView;
};

// A headless app with the shell on a data folder (kept between runs when
// handed in), its first screen opened.
class ScreensRig {
 public:
  using Options = RigOptions;

  explicit ScreensRig(const std::filesystem::path& dataDir, Options options = {}) {
    if (!options.store.empty()) {
      SettingsStore preset(dataDir);
      for (const auto& [key, value] : options.store.items()) preset.set(key, value);
      preset.flush();
    }
    AppOptions app;
    app.headless = true;
    app.width = options.width;
    app.height = options.height;
    app.dataDir = dataDir;
    app.assetsDir = TESSALAND_TEST_ASSETS;
    app.seed = 7;
    app_ = std::make_unique<App>(app);
    audio = std::make_shared<testing::FakeAudioBackend>();
    advertisingIds = std::make_shared<RecordingAdvertisingIds>();
    Tessaland::Services services;
    services.audio = audio;
    services.advertisingIdService = advertisingIds;
    services.loadConfig = false;
    shell_ = std::make_unique<Tessaland>(*app_, services);
    for (const auto& [name, view] : screensToRegister()) shell_->screens().add(name, view);
    adverts = std::make_shared<RecordingAdController>();
    ModelLocator::getInstance().adController = adverts;
    const std::optional<ViewClass> first = options.firstView;
    app_->setFirstScreen([this, first](App&) {
      shell_->start(first ? *first : viewClass<PreIntroView>());
    });
    app_->start();
  }

  ~ScreensRig() {
    shell_.reset();
    app_.reset();
  }

  App& app() { return *app_; }
  Tessaland& shell() { return *shell_; }
  SettingsStore& store() { return shell_->settings(); }
  Game& game() { return *Game::instance; }
  BaseView* view() { return Game::instance ? Game::instance->currentView.get() : nullptr; }
  template <class T>
  T* viewAs() {
    return dynamic_cast<T*>(view());
  }

  // Moves the virtual clock in 60 Hz steps of the loop, as a script's wait does.
  void advance(double ms) { advanceLoop(*app_, ms); }
  // One turn of the loop without time passing: what was deferred runs.
  void settle() { app_->step(false); }

  // The front-most visible node of that name, or null.
  Node* visible(const std::string& name) { return app_->stage().findVisible(name).get(); }
  template <class T>
  T& node(const std::string& name) {
    Node* n = app_->stage().screenHolder().findByName(name);
    if (!n) n = app_->stage().popupHolder().findByName(name);
    if (!n) throw std::runtime_error("no node " + name);
    T* typed = dynamic_cast<T*>(n);
    if (!typed) throw std::runtime_error("node " + name + " is of another type");
    return *typed;
  }

  void tapAt(PointF stagePoint) {
    app_->injectTouch(TouchPhase::Began, 0, stagePoint);
    advance(50);
    app_->injectTouch(TouchPhase::Ended, 0, stagePoint);
  }
  // A tap at the centre of a node, as a script's tapNode does; false when no
  // visible node has that name.
  bool tap(const std::string& name) {
    const auto n = app_->stage().findVisible(name);
    if (!n) return false;
    tapAt(n->screenBounds().centre());
    return true;
  }
  void tap(const Node& n) { tapAt(n.screenBounds().centre()); }
  void drag(PointF from, PointF to, int steps = 10) {
    app_->injectTouch(TouchPhase::Began, 0, from);
    for (int i = 1; i <= steps; ++i) {
      advance(16);
      const double t = static_cast<double>(i) / steps;
      app_->injectTouch(TouchPhase::Moved, 0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    app_->injectTouch(TouchPhase::Ended, 0, to);
  }
  void back() { app_->injectKey(SDLK_ESCAPE); }

  std::shared_ptr<testing::FakeAudioBackend> audio;
  std::shared_ptr<RecordingAdvertisingIds> advertisingIds;
  std::shared_ptr<RecordingAdController> adverts;

 private:
  std::unique_ptr<App> app_;
  std::unique_ptr<Tessaland> shell_;
};

// Each test starts from a clean run.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { resetRunState(); }
  void TearDown() override { resetRunState(); }
  ScratchDir dir;
};

}  // namespace tessaland::test
