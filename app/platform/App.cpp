/*
 * Owns the SDL session, the window, the renderer and the services that screens use, and drives
 * them from one loop. run alternates waitForWork, which sleeps and decides whether a picture is
 * due, with step, which handles events, poll hooks, timers, tweens and frame hooks in that order
 * before it draws. Work queued with defer runs at flush points between these stages. frameWanted_,
 * renderSettling_, redrawOwed_ and idleWanted_ carry what one turn learned into the next wait. A
 * headless run swaps in a virtual clock and a software renderer, and the inject methods feed it
 * input.
 */
#include "app/platform/App.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <nlohmann/json.hpp>

#include "app/display/RenderContext.h"
#include "app/display/Screenshot.h"

#ifndef TESSALAND_DEFAULT_ASSETS_DIR
#define TESSALAND_DEFAULT_ASSETS_DIR "assets"
#endif

namespace tessaland {

namespace {

// Set at the end of the App constructor and cleared in its destructor, so App::current() is null
// while an App is still being built.
App* currentApp = nullptr;

// Deferred work that keeps deferring more is a bug; stop it from hanging the loop.
constexpr int MAX_DEFERRED_ROUNDS = 1000;

// A directory given in the options is taken without a check. Otherwise the first existing one
// wins: the environment variable, the folder beside the executable, the one a level above it, then
// the built-in default. When none exists the default is returned all the same, so callers may get
// a path that is not there.
std::filesystem::path findAssetsDir(const AppOptions& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  std::vector<std::filesystem::path> candidates;
  if (const char* env = SDL_getenv("TESSALAND_ASSETS")) candidates.emplace_back(env);
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path exeDir(base);
    SDL_free(base);
    candidates.push_back(exeDir / "assets");
    candidates.push_back(exeDir / ".." / "assets");
  }
  candidates.emplace_back(TESSALAND_DEFAULT_ASSETS_DIR);
  for (const auto& c : candidates) {
    std::error_code ec;
    // With an error_code, a path that cannot be examined counts as no directory instead of
    // throwing, and the search goes on.
    if (std::filesystem::is_directory(c, ec)) return c.lexically_normal();
  }
  return candidates.back();
}

std::filesystem::path findDataDir(const AppOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  // SDL hands over ownership of this string, so it is copied into a path and then released with
  // SDL_free. The working directory serves only when SDL has no folder to give.
  if (char* pref = SDL_GetPrefPath("Tessaland", "Tessaland")) {
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
  }
  return std::filesystem::current_path();
}

std::uint64_t systemSeed() {
  std::random_device rd;
  const auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // One 32-bit draw fills the upper half and another the lower. The clock is mixed in so that
  // seeds still differ where random_device repeats its sequence.
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ t;
}

}  // namespace

App::SdlSession::SdlSession(bool headless) {
#if defined(__GLIBC__)
  // Pictures of megabytes are decoded on helper threads and freed on this
  // one. With a heap per thread, as glibc would give them, every helper's
  // heap keeps its own peak resident; one heap lets the textures reuse it.
  mallopt(M_ARENA_MAX, 1);
#endif
  if (headless) {
    // Nothing may reach a real screen or sound card, whatever the caller's environment says.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The software renderer draws straight into the window's memory; left to
    // itself SDL would put a GL texture behind it and load a whole GL driver
    // (tens of megabytes) for an invisible window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // With this hint Android's back button arrives in handleEvent as SDLK_AC_BACK instead of closing
  // the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  // The click that brings the window to the front also counts as a click inside it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  if (SDL_Init(systems) != 0) {
    if (!headless) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    // Some SDL builds lack the offscreen driver; the dummy one serves as well.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(systems) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

App::SdlSession::~SdlSession() {
  IMG_Quit();
  SDL_Quit();
}

App* App::current() { return currentApp; }

App::App(AppOptions options)
    : options_(std::move(options)), timing_(options_.timing), session_(options_.headless) {
  if (currentApp) throw std::logic_error("only one App may run at a time");

  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.headless) windowFlags = SDL_WINDOW_HIDDEN;
  window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options_.width, options_.height, windowFlags));
  if (!window_) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
  if (!options_.headless) SDL_SetWindowMinimumSize(window_.get(), 640, 400);

  SDL_Renderer* r = nullptr;
  if (!options_.headless) {
    r = SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // True only with the accelerated renderer. The software fallback does not wait for the
    // display, so waitForWork has to hold the frame rate itself.
    vsync_ = r != nullptr;
  }
  if (!r) r = SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE);
  if (!r) throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
  renderer_ = std::make_unique<Renderer>(r);

  if (options_.headless) {
    auto vc = std::make_unique<VirtualClock>();
    // A second, non-owning pointer to the clock that clock_ owns, taken before the move empties
    // vc.
    virtualClock_ = vc.get();
    clock_ = std::move(vc);
  } else {
    clock_ = std::make_unique<RealClock>();
  }
  scheduler_ = std::make_unique<LoopScheduler>(*clock_);
  tweens_ = std::make_unique<TweenManager>([this] { return static_cast<double>(clock_->nowMs()); });

  const std::filesystem::path assets = findAssetsDir(options_);
  fonts_ = std::make_unique<FontLibrary>(FontLibrary::defaultRoots(assets));
  FontLibrary::setActive(fonts_.get());
  assetsDir_ = assets;
  textures_ = std::make_unique<TextureCache>(*renderer_, assets / PICTURES_FOLDER);

  seed_ = options_.seed.value_or(systemSeed());
  random_ = std::make_unique<SeededRandom>(seed_);
  dataDir_ = findDataDir(options_);
  pollIntervals_ = std::make_shared<std::vector<std::pair<std::uint64_t, int>>>();

  stage_ = std::make_unique<Stage>();
  input_ = std::make_unique<InputRouter>(*stage_, *scheduler_);
  InputRouter::setActive(input_.get());
  input_->onTextInputChanged = [](bool on, RectF box) {
    if (on) {
      // The rectangle is set before text input starts, so that an on-screen keyboard or
      // input-method window can be placed with the field in mind.
      SDL_Rect r{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                 static_cast<int>(box.height)};
      SDL_SetTextInputRect(&r);
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  };
  // Desktop SDL starts with text input on; only a focused field wants it.
  SDL_StopTextInput();
  // Needs both the renderer and the stage, and gives the stage its first size.
  updateSize();
  currentApp = this;
  timing_.mark("window open");
}

App::~App() {
  // Screens leave the stage (and cancel their timers) while everything still works.
  stage_->clear();
  // Work that the leaving screens queued is dropped, not run, because what it refers to may be
  // gone.
  deferred_.clear();
  // The router was built on the stage, so it goes first.
  input_.reset();
  stage_.reset();
  if (currentApp == this) currentApp = nullptr;
}

// The longer side counts as the width however the device is held: an 800 by 1280 stage gives 1280
// here and 800 from landscapeHeight.
int App::landscapeWidth() const { return std::max(width(), height()); }
int App::landscapeHeight() const { return std::min(width(), height()); }

void App::updateSize() {
  int w = 0;
  int h = 0;
  renderer_->outputSize(w, h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_.get(), &w, &h);
  // SDL can report one resize as both SIZE_CHANGED and RESIZED; the second ends here, so the hooks
  // run once per new size.
  if (w == stage_->width() && h == stage_->height()) return;
  stage_->setSize(w, h);
  resizeHooks_.call(w, h);
  flushDeferred();
}

void App::resizeWindow(int width, int height) {
  if (width > 0 && height > 0) SDL_SetWindowSize(window_.get(), width, height);
}

// Mouse positions come in window units while the stage is measured in output pixels, and the two
// differ on high-density displays. For a window 800 units wide with 1600 pixels of output, sx is 2
// and x = 100 becomes 200. A window size of 0 leaves the scale at 1 rather than dividing by it.
PointF App::windowToStage(double wx, double wy) const {
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  const double sx = ww > 0 ? static_cast<double>(width()) / ww : 1;
  const double sy = wh > 0 ? static_cast<double>(height()) / wh : 1;
  return {wx * sx, wy * sy};
}

void App::defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void App::flushDeferred() {
  for (int round = 0; round < MAX_DEFERRED_ROUNDS && !deferred_.empty(); ++round) {
    // The queue is taken away whole before it runs, so a function that defers more work adds to
    // the next round and not to the vector being walked. Whatever is left after the last permitted
    // round stays queued, and wantsFrame then keeps the loop turning.
    auto batch = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : batch) {
      if (fn) fn();
    }
  }
}

void App::start() {
  if (started_) return;
  started_ = true;
  // Starting from the current time keeps the first step from handing the frame hooks the clock's
  // whole reading as elapsed time.
  lastStepMs_ = lastFrameMs_ = clock_->nowMs();
  if (firstScreen_) firstScreen_(*this);
  flushDeferred();
}

void App::quit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

// The returned Subscription stands for both the hook and its entry in pollIntervals_, and
// cancelling removes the two together. The list is held weakly, so a Subscription that outlives
// the App finds nothing to erase. Intervals below 1 are raised to 1, because a wait of 0 would
// make waitForWork return at once, turn after turn.
Subscription App::addPollHook(std::function<void()> fn, int pollIntervalMs) {
  const std::uint64_t id = nextPollId_++;
  pollIntervals_->emplace_back(id, std::max(1, pollIntervalMs));
  auto hook = std::make_shared<Subscription>(pollHooks_.add(std::move(fn)));
  std::weak_ptr<std::vector<std::pair<std::uint64_t, int>>> intervals = pollIntervals_;
  return Subscription([hook, intervals, id] {
    hook->cancel();
    if (auto v = intervals.lock()) {
      v->erase(std::remove_if(v->begin(), v->end(), [&](const auto& e) { return e.first == id; }), v->end());
    }
  });
}

bool App::wantsFrame() const {
  return tweens_->active() || frameWanted_ || renderSettling_ || !deferred_.empty();
}

// Sleeps until there is something to do and returns whether the coming step should draw. Reasons
// to animate are looked at first, then idle work, then a picture still owed; only when none
// applies does the loop really wait.
bool App::waitForWork() {
  const std::int64_t now = clock_->nowMs();
  if (wantsFrame()) {
    // Animating: hold the frame rate when there is no vsync to do it.
    const std::int64_t next = lastFrameMs_ + FRAME_MS;
    // With the last frame at 1000 and now at 1005, this sleeps FRAME_MS - 5 milliseconds.
    if (!vsync_ && next > now) SDL_Delay(static_cast<Uint32>(next - now));
    return true;
  }
  if (idleWanted_) {
    // Work is spread over the turns: turn again at once, and draw only what
    // else may have changed the picture, at most once a frame.
    SDL_PumpEvents();
    const auto due = scheduler_->nextDueMs();
    // Events are only looked at here; they stay in the queue for step to handle.
    const bool changed = redrawOwed_ || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE ||
                         (due && *due <= now) || !pollIntervals_->empty();
    return changed && now - lastFrameMs_ >= FRAME_MS;
  }
  // A turn that did not draw changed something after all (an event came in
  // after the wait).
  if (redrawOwed_) return true;
  std::int64_t wait = IDLE_WAIT_MS;
  // The shortest limit wins: a timer due in 40 ms and a poll interval of 25 give a wait of at most
  // 25. An overdue timer gives 0, not a negative wait.
  if (const auto due = scheduler_->nextDueMs()) wait = std::min(wait, std::max<std::int64_t>(0, *due - now));
  for (const auto& [id, interval] : *pollIntervals_) wait = std::min<std::int64_t>(wait, interval);
  if (wait <= 0) return true;
  // Passing nullptr leaves the event in the queue, so step still receives it.
  if (SDL_WaitEventTimeout(nullptr, static_cast<int>(wait)) == 1) return true;
  // Timed out: only a timer that came due, or a poll hook, has work now.
  const auto due = scheduler_->nextDueMs();
  return (due && *due <= clock_->nowMs()) || !pollIntervals_->empty();
}

int App::run() {
  // The first screen may already have called quit, hence the test before the first picture.
  start();
  // The first picture goes up at once, whatever the window system sends.
  if (!quit_) step(true);
  while (!quit_) {
    // A quiet second redraws nothing: the picture cannot have changed.
    step(waitForWork());
  }
  return exitCode_;
}

// Runs one turn of the loop. Input, timers and tweens come before the drawing so that the picture
// shows their effect in the same turn, and the queue is flushed between stages so that each starts
// with the deferred work of the one before it done.
void App::step(bool draw) {
  // Whether anything ran this turn that may have changed the picture.
  bool busy = !pollHooks_.empty() || tweens_->active();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    busy = true;
    handleEvent(e);
    flushDeferred();
  }
  pollHooks_.call();
  flushDeferred();
  if (scheduler_->runDue([this] { flushDeferred(); }) > 0) busy = true;
  tweens_->advance();
  flushDeferred();
  const std::int64_t now = clock_->nowMs();
  // Time since the previous turn, whether or not that turn drew.
  const double dt = static_cast<double>(now - lastStepMs_);
  lastStepMs_ = now;
  bool want = false;
  // The call stands to the left of || on purpose: the other way round, the first hook that wants a
  // frame would keep the later ones from running. The idle hooks below follow the same rule.
  frameHooks_.forEach([&](const auto& fn) { want = fn(dt) || want; });
  frameWanted_ = want;
  flushDeferred();
  if (draw) {
    lastFrameMs_ = now;
    render();
    present();
    redrawOwed_ = false;
  } else if (busy || want) {
    // A change that was not drawn is remembered, and waitForWork keeps it in view until a drawing
    // step clears the flag.
    redrawOwed_ = true;
  }
  timing_.loopTurnEnded(draw, !options_.headless || options_.drawFrames);
  // After the frame, so that the work never holds a picture back.
  bool more = false;
  idleHooks_.forEach([&](const auto& fn) { more = fn() || more; });
  idleWanted_ = more;
  flushDeferred();
}

void App::setActive(bool active) {
  // Several window and app events can report the same state; only a real change reaches the hooks.
  if (active == active_) return;
  active_ = active;
  // The release of a finger or button may never arrive once the app is in the background, so open
  // touches are ended before the hooks hear of it.
  if (!active) input_->cancelAllTouches();
  activeHooks_.call(active);
}

// Maps SDL's finger ids to small numbers that stay the same while the finger is down. With 1 and 2
// held and 1 lifted, the next finger gets 1 again. An unknown finger gives -1 unless create is
// set, so a motion or release without a matching press is ignored by the id > 0 tests in
// handleEvent.
int App::fingerId(SDL_FingerID finger, bool create) {
  for (const auto& [f, id] : fingers_) {
    if (f == finger) return id;
  }
  if (!create) return -1;
  // The lowest free id from 1; 0 is the mouse.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& e) { return e.second == id; })) ++id;
  fingers_.emplace_back(finger, id);
  return id;
}

void App::keyDown(SDL_Keycode key, Uint16 mod) {
  // The focused field, then an alert or dialog in front, before the screen.
  if (input_->keyDown(key, mod)) return;
  // Back keys go to their own hooks and never reach the key hooks below.
  if (InputRouter::isBackKey(key)) {
    backHooks_.call();
    return;
  }
  bool consumed = false;
  keyHooks_.forEach([&](const auto& fn) {
    // The first hook to return true takes the key; later ones are visited but not called.
    if (!consumed) consumed = fn(key, mod);
  });
}

void App::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      // The hooks run here and not after the loop, since a terminating app may get no further
      // turn.
      closingHooks_.call();
      quit(0);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      setActive(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setActive(true);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          updateSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // A headless window is hidden from the start, and that must not put the app to sleep.
          if (!options_.headless) setActive(false);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          setActive(true);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          input_->hoverLeft();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      // Held keys repeat for editing, but one press of back is one back.
      if (e.key.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) break;
      keyDown(key, e.key.keysym.mod);
      break;
    }
    case SDL_TEXTINPUT:
      input_->textInput(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id. The finger cases already handle
      // them, so without this test one touch would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_LEFT) {
        leftDown_ = true;
        input_->touchBegan(0, windowToStage(e.button.x, e.button.y));
      } else if ((e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) && !panButton_) {
        // Remembers which button began the pan. Pressing the other one meanwhile starts nothing,
        // and releasing it does not end the pan.
        panButton_ = e.button.button;
        input_->mousePanBegan(windowToStage(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const PointF p = windowToStage(e.motion.x, e.motion.y);
      if (leftDown_) input_->touchMoved(0, p);
      if (panButton_) input_->mousePanMoved(p);
      if (!leftDown_ && !panButton_) input_->hover(p);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const PointF p = windowToStage(e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT && leftDown_) {
        leftDown_ = false;
        input_->touchEnded(0, p);
      } else if (e.button.button == panButton_) {
        panButton_ = 0;
        input_->mousePanEnded(p);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      double notches = e.wheel.preciseY;
      // With reversed scrolling SDL delivers the value with its sign turned; this turns it back.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      // Wheel events carry the pointer position only from SDL 2.26 on; older versions have to ask
      // for the mouse state.
      const PointF at = windowToStage(e.wheel.mouseX, e.wheel.mouseY);
#else
      int mx = 0;
      int my = 0;
      SDL_GetMouseState(&mx, &my);
      const PointF at = windowToStage(mx, my);
#endif
      input_->wheel(at, notches);
      break;
    }
    case SDL_FINGERDOWN: {
      const int id = fingerId(e.tfinger.fingerId, true);
      // Finger positions run from 0 to 1 across the window, so they are scaled by the stage size
      // directly: 0.5 on a stage 1280 wide is 640.
      input_->touchBegan(id, {e.tfinger.x * width(), e.tfinger.y * height()});
      break;
    }
    case SDL_FINGERMOTION: {
      const int id = fingerId(e.tfinger.fingerId, false);
      if (id > 0) input_->touchMoved(id, {e.tfinger.x * width(), e.tfinger.y * height()});
      break;
    }
    case SDL_FINGERUP: {
      const int id = fingerId(e.tfinger.fingerId, false);
      if (id > 0) input_->touchEnded(id, {e.tfinger.x * width(), e.tfinger.y * height()});
      // Frees the small id for the next finger, after touchEnded has used it.
      fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                    [&](const auto& f) { return f.first == e.tfinger.fingerId; }),
                     fingers_.end());
      break;
    }
    default:
      break;
  }
}

bool App::openUrl(const std::string& url) {
  if (options_.headless) {
    // Headless runs only record the address and report success, so no browser opens.
    openedUrls_.push_back(url);
    return true;
  }
  return SDL_OpenURL(url.c_str()) == 0;
}

void App::setKeepAwake(bool on) {
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void App::render() {
  RenderContext ctx(*renderer_);
  ctx.clearFirst({0, 0, 0, 255});
  stage_->draw(ctx);
  // A picture drawn from a stand-in of another size wants a frame or two more.
  renderSettling_ = ctx.settling();
}

void App::present() { SDL_RenderPresent(renderer_->get()); }

SurfacePtr App::capture() {
  // Draws afresh and reads the pixels before any present, because a back buffer's content is not
  // defined after one.
  render();
  return readPixels(*renderer_);
}

bool App::saveScreenshot(const std::filesystem::path& path, std::string* error) {
  SurfacePtr picture = capture();
  if (!picture) {
    if (error) *error = std::string("cannot read the picture: ") + SDL_GetError();
    return false;
  }
  return savePng(picture.get(), path, error);
}

nlohmann::ordered_json App::dumpScene() const { return stage_->dump(); }

std::string App::storeJson() const { return storeSerializer_ ? storeSerializer_() : "{}"; }

// Takes stage coordinates and a ready id, so neither windowToStage nor fingerId is involved. The
// flush matches what step does after an event: when the call returns, work deferred by the touch
// has run.
void App::injectTouch(TouchPhase phase, int id, PointF p) {
  switch (phase) {
    case TouchPhase::Began:
      input_->touchBegan(id, p);
      break;
    case TouchPhase::Moved:
      input_->touchMoved(id, p);
      break;
    case TouchPhase::Ended:
      input_->touchEnded(id, p);
      break;
  }
  flushDeferred();
}

void App::injectKey(SDL_Keycode key, Uint16 mod) {
  // Takes the same path as a real key press, so a focused field or a dialog in front still gets
  // the key first.
  keyDown(key, mod);
  flushDeferred();
}

void App::injectText(const std::string& utf8) {
  input_->textInput(utf8);
  flushDeferred();
}

}  // namespace tessaland
