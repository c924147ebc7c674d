#pragma once
// The base of every screen. A screen is a node that Game holds as its
// bottom-most child; it is built when it reaches the stage (its parameters
// are set by then) and dropped when the next screen replaces it. Menu and
// form screens put their art, laid out at 1280 × 800, into the screen holder
// with addAssetView; the game table draws on the GPU layer itself.
//
// Every move between screens goes through changeView, which takes effect
// once the handler now running has returned, so a screen may replace itself
// from one of its own buttons.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/display/Node.h"
#include "app/platform/HookList.h"
#include "app/shell/ModelLocator.h"
#include "app/shell/MusicChannel.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class App;
class BaseView;
class Button;
class SettingsStore;
class TextureCache;

// The fields of the parameter record screens are opened with.
struct ScreenParams {
  static constexpr const char* SHOW_ADS = "showAds";
  static constexpr const char* IS_PASS_TO_PLAYER = "isPassToPlayer";
  static constexpr const char* IS_SINGLE_PLAYER = "isSinglePlayer";
  static constexpr const char* LEVELS = "levels";
  // The seat names typed at the set-up screen, in seat order.
  static constexpr const char* NAMES = "names";
  static constexpr const char* GAME_TYPE = "gameType";
  static constexpr const char* NUM_PLAYERS = "numPlayers";
  static constexpr const char* PLAYER_COLORS = "playerColors";
  static constexpr const char* RESTORE_GAME = "restoreGame";
  static constexpr const char* ROOM_ID = "roomID";
  static constexpr const char* DONT_LOGIN = "dontLogin";
};

// A screen class as changeView takes it: its qualified name and a maker.
struct ViewClass {
  std::string qualifiedName;
  std::function<std::shared_ptr<BaseView>()> create;

  // The part after the last "::" of the qualified name.
  std::string shortName() const;
  static std::string shortNameOf(const std::string& qualifiedName);
};

// The class of a screen type T, which names itself in T::QUALIFIED_NAME.
template <class T>
ViewClass viewClass() {
  return ViewClass{T::QUALIFIED_NAME, [] { return std::make_shared<T>(); }};
}

class BaseView : public Node {
 public:
  BaseView();
  ~BaseView() override;

  std::string typeName() const override { return ViewClass::shortNameOf(qualifiedName()); }
  // The screen's class, as viewClass names it.
  virtual std::string qualifiedName() const = 0;

  // The parameters the screen was opened with (fields in ScreenParams); null for none.
  nlohmann::json data;
  // The screen's art in the screen holder, once addAssetView made it.
  std::shared_ptr<Node> assetView;
  ModelLocator& _model;

  // Records the short class name in the model and asks Game to open a new
  // instance of the class with the parameters.
  void changeView(const ViewClass& view, nlohmann::json params = nullptr);
  template <class T>
  void changeView(nlohmann::json params = nullptr) {
    changeView(viewClass<T>(), std::move(params));
  }
  // changeView to the screen registered under the name (see ScreenRegistry);
  // false, and nothing changes, when none is.
  bool changeViewTo(const std::string& screenName, nlohmann::json params = nullptr);
  // The screen registered under the name in the running shell, if any.
  static std::optional<ViewClass> screenNamed(const std::string& screenName);

  // Puts the art into the screen holder, stretched from the design size to
  // the stage, and remembers it as assetView.
  template <class T>
  T& addAssetView(std::shared_ptr<T> art) {
    T& ref = *art;
    attachAssetView(std::move(art));
    return ref;
  }

  static void setButtonLabel(Button& button, const std::string& label);
  // Enabled flag off and opacity 0.5; on and opacity 1.
  static void disableButton(Button& button);
  static void enableButton(Button& button);

  // Stops any music and starts sound `id` from its start: looped 999 times,
  // or played once.
  static void playBGMusic(const std::string& id, bool loop, double volume = 1);
  static void stopBGMusic();
  static void setBGMusicVolume(double volume);
  // The music's volumes, kept with its channel.
  static inline double& musicChannelVolume = MusicChannel::musicChannelVolume;
  static inline double& musicChannelVolumeDef = MusicChannel::musicChannelVolumeDef;
  // Ends the app.
  void onQuit();

  // ----- hooks for the screens; overrides of the first two run the base first
  virtual void onAddedToStage();
  virtual void onRemovedFromStage();
  // The device's back key (Escape on the desktop); the base does nothing.
  virtual void onBack() {}
  // The stage's new size, larger side first.
  virtual void onResize(int /*width*/, int /*height*/) {}
  virtual void updateView() {}

  // ----- what screens use
  App& app() const;
  TextureCache& textures() const;
  SettingsStore& settings() const;
  // A one-shot timer that is cancelled when the screen leaves the stage; fn
  // does not run once the screen is gone.
  TimerId setTimeout(std::int64_t ms, std::function<void()> fn);
  void clearTimeouts();

 protected:
  // Once each way: a screen that Game adds while Game itself reaches the
  // stage is told by both.
  void addedToStage() final;
  void removedFromStage() final;

 private:
  void attachAssetView(std::shared_ptr<Node> art);

  Subscription backKey_;
  std::vector<TimerId> timers_;
  bool onStage_ = false;
};

}  // namespace tessaland
