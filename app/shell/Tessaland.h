#pragma once
// The app's main class: what the app sets up before its first screen (the
// screen kept awake, the advert service, the click of the menu buttons, the
// settings store, the sounds, the stage's landscape size) and the root view
// Game on the GPU layer, which opens the first screen.
//
// Made once per run after the App; start() belongs in the App's first-screen
// hook. Platform services can be handed in (tests give fakes); what is not
// given is the desktop's own.

#include <memory>

#include "platform/HookList.h"
#include "shell/BaseView.h"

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

  // Puts Game on the GPU layer, which opens firstView (the splash when not
  // given). Later calls do nothing.
  void start();
  void start(const ViewClass& firstView);

  App& app() const { return app_; }
  SettingsStore& settings() const { return *settings_; }
  CredentialStore& credentials() const { return *credentials_; }
  AdvertisingIdService& advertisingIds() const { return *advertisingIds_; }
  // Null before start().
  Game* game() const { return game_.get(); }

 private:
  App& app_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CredentialStore> credentials_;
  std::shared_ptr<AdvertisingIdService> advertisingIds_;
  std::shared_ptr<Game> game_;
  Subscription resize_;
  Subscription active_;
  Subscription crashSession_;
};

}  // namespace tessaland
