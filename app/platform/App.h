#pragma once
// The app's frame: SDL, the window and its renderer, the stage with its three
// roots, and the one loop that runs everything on one thread. Each turn of
// the loop: SDL events → input dispatch; the network poll hooks; due timers;
// tweens; the frame hooks; draw; present. When nothing animates and no timer
// is due soon, the loop sleeps until an event comes, so an idle app costs
// next to no CPU.
//
// Screens plug in through setFirstScreen: the hook runs once when the loop
// starts and builds whatever the app shows first under the stage's roots.
// Whatever a handler wants done after it returns (a screen replacing itself)
// goes through defer.
//
// Services of the libraries above the platform (the web client, the loader
// of players' pictures) are handed in by the program and handed out here by
// type, so that a screen asks for one without knowing who made it.

#include <SDL.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/display/FontLibrary.h"
#include "app/display/InputRouter.h"
#include "app/display/Renderer.h"
#include "app/display/SdlHandles.h"
#include "app/display/Stage.h"
#include "app/display/TextureCache.h"
#include "app/display/Tween.h"
#include "app/platform/AppOptions.h"
#include "app/platform/Clock.h"
#include "app/platform/HookList.h"
#include "app/platform/LoopScheduler.h"
#include "app/platform/StartupTiming.h"
#include "core/util/Random.h"

namespace tessaland {

class App {
 public:
  // The design size all menu art and alerts are laid out at.
  static constexpr int STAGE_WIDTH = 1280;
  static constexpr int STAGE_HEIGHT = 800;
  // The longest the loop sleeps with nothing to do, and while poll hooks exist.
  static constexpr int IDLE_WAIT_MS = 1000;
  static constexpr int FRAME_MS = 16;
  // Below the assets folder: the generated pictures and sounds.
  static constexpr const char* PICTURES_FOLDER = "img";
  static constexpr const char* SOUNDS_FOLDER = "sound";

  // Starts SDL and opens the window (offscreen when headless). Throws
  // std::runtime_error when SDL or the window cannot start. One App at a time.
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The running app, or null.
  static App* current();

  const AppOptions& options() const { return options_; }
  // The start-up milestones (printed with --timing; silent otherwise).
  StartupTiming& timing() { return timing_; }

  // ----- the stage
  Stage& stage() { return *stage_; }
  Container& gpuLayer() { return stage_->gpuLayer(); }
  Container& screenHolder() { return stage_->screenHolder(); }
  Container& popupHolder() { return stage_->popupHolder(); }
  // The stage size in pixels (the renderer's output, so high-DPI screens count in device pixels).
  int width() const { return stage_->width(); }
  int height() const { return stage_->height(); }
  // The larger and the smaller side: the landscape size the art is stretched to.
  int landscapeWidth() const;
  int landscapeHeight() const;
  // Stage pixels per design unit, horizontally and vertically.
  double designScaleX() const { return landscapeWidth() / static_cast<double>(STAGE_WIDTH); }
  double designScaleY() const { return landscapeHeight() / static_cast<double>(STAGE_HEIGHT); }
  PointF designToStage(PointF p) const { return {p.x * designScaleX(), p.y * designScaleY()}; }

  // ----- services
  const Clock& clock() const { return *clock_; }
  // The virtual clock when headless, else null.
  VirtualClock* virtualClock() { return virtualClock_; }
  LoopScheduler& scheduler() { return *scheduler_; }
  TweenManager& tweens() { return *tweens_; }
  TextureCache& textures() { return *textures_; }
  FontLibrary& fonts() { return *fonts_; }
  InputRouter& input() { return *input_; }
  const Renderer& renderer() const { return *renderer_; }
  Random& random() { return *random_; }
  std::uint64_t seed() const { return seed_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The assets folder (pictures in img/, sounds in sound/).
  const std::filesystem::path& assetsDir() const { return assetsDir_; }

  // ----- services of the libraries above, by type; the giver keeps the
  // service alive while it is given and hands in null to take it back.
  template <class T>
  void provide(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  // Null when none is given.
  template <class T>
  T* service() const {
    const auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : std::any_cast<T*>(it->second);
  }

  // ----- running
  // Builds the first screen; runs when start() does.
  void setFirstScreen(std::function<void(App&)> build) { firstScreen_ = std::move(build); }
  // Runs the first-screen hook once; later calls do nothing.
  void start();
  // The window's loop until quit; the exit status.
  int run();
  // One turn of the loop; draws and presents when `draw` is set.
  void step(bool draw);
  void quit(int exitCode = 0);
  bool quitting() const { return quit_; }
  // Runs fn once the handler now running (an event's, a timer's, a tween's or
  // a hook's) has returned, before anything else is handled.
  void defer(std::function<void()> fn);

  // ----- hooks
  // The back key: Escape, or the device's back button.
  [[nodiscard]] Subscription onBack(std::function<void()> fn) { return backHooks_.add(std::move(fn)); }
  // Keys the focused text field did not use; return true to stop later hooks.
  [[nodiscard]] Subscription onKeyDown(std::function<bool(SDL_Keycode, Uint16)> fn) {
    return keyHooks_.add(std::move(fn));
  }
  // false when the app goes to the background (minimised, another app in
  // front), true when it comes back.
  [[nodiscard]] Subscription onActiveChanged(std::function<void(bool)> fn) {
    return activeHooks_.add(std::move(fn));
  }
  // The window is being closed or the system is ending the app: the last
  // moment to write what must outlive the run. The loop stops afterwards.
  [[nodiscard]] Subscription onClosing(std::function<void()> fn) { return closingHooks_.add(std::move(fn)); }
  // The stage's new size in pixels.
  [[nodiscard]] Subscription onResize(std::function<void(int, int)> fn) { return resizeHooks_.add(std::move(fn)); }
  // Called on every turn of the loop (sockets, HTTP completions). While one
  // is registered the loop wakes at least every pollIntervalMs.
  [[nodiscard]] Subscription addPollHook(std::function<void()> fn, int pollIntervalMs = 10);
  // Whether a poll hook exists: a socket open or a web request under way.
  bool networkActive() const { return !pollHooks_.empty(); }
  // Called on every frame with the milliseconds since the previous one;
  // returning true asks for another frame soon (an edge scroll in progress),
  // false lets the loop sleep.
  [[nodiscard]] Subscription onFrame(std::function<bool(double)> fn) { return frameHooks_.add(std::move(fn)); }
  // Work spread over the loop's turns (the splash making its textures):
  // called on every turn after its frame; returning true asks for another
  // turn at once. Unlike a frame hook it asks for no redraw: while it works,
  // the loop draws only what else may have changed, at most once a frame.
  [[nodiscard]] Subscription onIdleWork(std::function<bool()> fn) { return idleHooks_.add(std::move(fn)); }
  bool active() const { return active_; }

  // ----- platform services
  // Opens the page in the device's browser. A headless run opens nothing
  // and only notes the address.
  bool openUrl(const std::string& url);
  // The pages a headless run was asked to open, oldest first.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // Keeps the screen on while the app runs.
  void setKeepAwake(bool on);

  // ----- pictures and inspection
  // Draws the stage into the back buffer.
  void render();
  void present();
  // Draws the stage and reads it back.
  SurfacePtr capture();
  bool saveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);
  nlohmann::ordered_json dumpScene() const;
  // The settings store's owner hands in its JSON form; "{}" until one does.
  void setStoreSerializer(std::function<std::string()> fn) { storeSerializer_ = std::move(fn); }
  std::string storeJson() const;

  // Resizes the window as dragging its edge would: the stage and the resize
  // hooks follow when the loop handles SDL's size-changed event.
  void resizeWindow(int width, int height);

  // ----- input from outside SDL's queue (the headless script), at stage pixels
  void injectTouch(TouchPhase phase, int id, PointF p);
  // A key press and its release.
  void injectKey(SDL_Keycode key, Uint16 mod = 0);
  void injectText(const std::string& utf8);
  // What a key press does: the focused field or the modal thing in front, else
  // the back hooks or the key hooks.
  void keyDown(SDL_Keycode key, Uint16 mod);

 private:
  void handleEvent(const SDL_Event& e);
  void flushDeferred();
  void updateSize();
  void setActive(bool active);
  PointF windowToStage(double wx, double wy) const;
  bool wantsFrame() const;
  // Sleeps until there is something to do; false when it woke only because
  // the idle wait ran out, with nothing that could have changed the picture.
  bool waitForWork();
  int fingerId(SDL_FingerID finger, bool create);

  struct SdlSession {
    explicit SdlSession(bool headless);
    ~SdlSession();
  };

  AppOptions options_;
  StartupTiming timing_;
  SdlSession session_;
  WindowPtr window_;
  std::unique_ptr<Renderer> renderer_;
  bool vsync_ = false;
  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;
  std::unique_ptr<LoopScheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextureCache> textures_;
  std::uint64_t seed_ = 0;
  std::unique_ptr<SeededRandom> random_;
  std::filesystem::path dataDir_;
  std::filesystem::path assetsDir_;

  HookList<void()> backHooks_;
  HookList<bool(SDL_Keycode, Uint16)> keyHooks_;
  HookList<void(bool)> activeHooks_;
  HookList<void()> closingHooks_;
  HookList<void(int, int)> resizeHooks_;
  HookList<void()> pollHooks_;
  std::shared_ptr<std::vector<std::pair<std::uint64_t, int>>> pollIntervals_;
  std::uint64_t nextPollId_ = 1;
  HookList<bool(double)> frameHooks_;
  HookList<bool()> idleHooks_;
  std::function<std::string()> storeSerializer_;
  std::vector<std::string> openedUrls_;
  std::map<std::type_index, std::any> services_;
  std::function<void(App&)> firstScreen_;

  std::vector<std::function<void()>> deferred_;
  bool started_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
  bool active_ = true;
  bool frameWanted_ = false;
  bool renderSettling_ = false;
  bool idleWanted_ = false;
  // Something changed in a turn that did not draw.
  bool redrawOwed_ = false;
  std::int64_t lastStepMs_ = 0;
  std::int64_t lastFrameMs_ = 0;
  // Mouse buttons that pan, while held.
  Uint8 panButton_ = 0;
  bool leftDown_ = false;
  std::vector<std::pair<SDL_FingerID, int>> fingers_;

  // Declared last: destroyed first, while every service above still works.
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<InputRouter> input_;
};

}  // namespace tessaland
