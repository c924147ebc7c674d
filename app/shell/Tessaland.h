#pragma once
// The app's main class: what the app sets up before its first screen (the
// screen kept awake, the advert service, the click of the menu buttons, the
// settings store, the sounds, the stage's landscape size) and the root view
// Game on the GPU layer, which opens the first screen.
//
// At start it also puts right what earlier runs left in the data folder
// (half-written files, a password in the plain store) and tells the player,
// in the stored language, of a store it cannot read or write and asks
// whether to send the report of a crash.
//
// Made once per run after the App; start() belongs in the App's first-screen
// hook. Platform services can be handed in (tests give fakes); what is not
// given is the desktop's own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/CrashReport.h"
#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"
#include "app/shell/ScreenRegistry.h"

namespace tessaland {

class AdvertisingIdService;
class App;
class AudioBackend;
class CredentialStore;
class Game;
class NativeAdService;
class SettingsStore;

class Tessaland {
 public:
  struct Services {
    // None: the desktop's, which has no adverts.
    std::shared_ptr<NativeAdService> adService;
    // None: the desktop's, which answers "unsupported".
    std::shared_ptr<AdvertisingIdService> advertisingIdService;
    // None: SDL_mixer playing the sounds of the assets folder.
    std::shared_ptr<AudioBackend> audio;
    // Reads config.json from the data folder into Config::current().
    bool loadConfig = true;
  };

  explicit Tessaland(App& app);
  Tessaland(App& app, Services services);
  // Takes Game off the stage while the app still runs.
  ~Tessaland();
  Tessaland(const Tessaland&) = delete;
  Tessaland& operator=(const Tessaland&) = delete;

  // The running shell, or null.
  static Tessaland* current();

  // Sends the report of a crash when the player agrees; without it the
  // player is not asked and the report waits.
  static inline std::function<void(const CrashReport::Report&)> sendCrashReport;

  // Texts of the alerts raised at start (English keys of the texts).
  static constexpr const char* NOTICE_TITLE = "Warning";
  static constexpr const char* SETTINGS_NOT_READ =
      "Your settings could not be read. The game starts with the default settings.";
  static constexpr const char* SETTINGS_NOT_SAVED = "Your game and settings cannot be saved on this device.";
  static constexpr const char* CRASH_TITLE = "Report a bug";
  static constexpr const char* CRASH_QUESTION =
      "The game closed unexpectedly last time. Send a report to help us fix it?";

  // Puts Game on the GPU layer, which opens firstView. Later calls do nothing.
  void start(const ViewClass& firstView);

  App& app() const { return app_; }
  SettingsStore& settings() const { return *settings_; }
  CredentialStore& credentials() const { return *credentials_; }
  AdvertisingIdService& advertisingIds() const { return *advertisingIds_; }
  // The screens opened by name; the program fills it before start().
  ScreenRegistry& screens() { return screens_; }
  const ScreenRegistry& screens() const { return screens_; }
  // Null before start().
  Game* game() const { return game_.get(); }

 private:
  // Shows the notice now when the alerts exist, else at start().
  void notify(const char* key);
  void showNotices();
  void askAboutCrashReport();

  App& app_;
  std::vector<const char*> notices_;
  std::string shownNotice_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CredentialStore> credentials_;
  std::shared_ptr<AdvertisingIdService> advertisingIds_;
  ScreenRegistry screens_;
  std::shared_ptr<Game> game_;
  Subscription resize_;
  Subscription active_;
  Subscription crashSession_;
};

}  // namespace tessaland
