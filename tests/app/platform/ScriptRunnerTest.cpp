/*
 * Plays short JSON-line scripts against a headless App and checks what nodes, timers, key hooks
 * and output files saw of them. Each test makes a TempDir and an App, hangs nodes on one of the
 * App's layers, and passes script text to run(), which parses it, plays it through a ScriptRunner
 * and returns the status with the error text. The virtual clock and the scene belong to the App,
 * so a second run() on the same App goes on from where the first one ended. Files named in a
 * script land in the TempDir.
 */
#include "app/platform/ScriptRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/app/AppTestSupport.h"
#include "app/display/Rect.h"
#include "app/widgets/Button.h"
#include "app/widgets/TextInput.h"

namespace tessaland {
namespace {

using test::TempDir;

// At the default 1280 by 800, script coordinates and stage coordinates are the same numbers. A
// test of scaling passes another size.
AppOptions headless(int w = 1280, int h = 800) {
  AppOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  o.seed = 1;
  return o;
}

// A parse error marks the test as failed but does not stop it: the caller gets an empty script and
// still runs it, so look at this failure before any later one.
std::vector<ScriptLine> script(const std::string& text) {
  auto parsed = parseScript(text);
  if (auto* e = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << e->line << ": " << e->what;
    return {};
  }
  return std::get<std::vector<ScriptLine>>(parsed);
}

// Status 0 covers both a script played to its end and one ended by "orStop"; a node that cannot be
// found gives 3.
struct Outcome {
  int status;
  std::string errors;
};

Outcome run(App& app, const TempDir& dir, const std::string& text) {
  std::FILE* err = std::tmpfile();
  Outcome r{ScriptRunner(app, dir.path).run(script(text), err), {}};
  // The runner leaves the stream at the end of what it wrote, so without going back to the start
  // the loop below would read nothing.
  std::rewind(err);
  // A line longer than 511 characters arrives in pieces, which the += joins again.
  char buf[512];
  while (std::fgets(buf, sizeof buf, err)) r.errors += buf;
  std::fclose(err);
  return r;
}

// The parent and the test share ownership of the node, so a test can still set handlers on it and
// read it after it has left the stage.
std::shared_ptr<Rect> addRect(Node& parent, const std::string& name, RectF r) {
  auto rect = std::make_shared<Rect>(r.width, r.height, Color{}, name);
  rect->setPosition(r.x, r.y);
  parent.addChild(rect);
  return rect;
}

TEST(ScriptRunnerTest, TouchesArriveAtDesignCoordinatesScaledToTheWindow) {
  TempDir dir;
  // The window is half the design size on both axes, so each script coordinate should arrive
  // halved.
  App app(headless(640, 400));
  std::vector<PointF> began;
  auto pad = addRect(app.screenHolder(), "pad", {0, 0, 640, 400});
  pad->onTouchBegan = [&](TouchEvent& e) { began.push_back(e.stage); };
  const Outcome r = run(app, dir, "{\"tap\":[640,400]}\n{\"down\":[1000,100]}\n{\"up\":[1000,100]}\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  // The tap and the "down" begin one touch each; the "up" only ends the second.
  ASSERT_EQ(began.size(), 2u);
  // 640 * 640 / 1280 = 320 and 400 * 400 / 800 = 200.
  EXPECT_EQ(began[0], (PointF{320, 200}));
  EXPECT_EQ(began[1], (PointF{500, 50}));
}

TEST(ScriptRunnerTest, WaitsStepTheVirtualClockAndEverythingOnIt) {
  TempDir dir;
  App app(headless());
  auto node = addRect(app.screenHolder(), "slider", {0, 0, 10, 10});
  // 300 units in 300 ms makes x equal to the elapsed milliseconds, so a step that is lost or
  // doubled shows up directly in x.
  app.tweens().add(std::make_shared<Tween>(node, 300))->fromTo(TweenProperty::X, 0, 300);
  int fired = 0;
  app.scheduler().setTimeout(500, [&] { ++fired; });
  const Outcome r = run(app, dir, "{\"wait\":150}\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(app.clock().nowMs(), 150);
  EXPECT_DOUBLE_EQ(node->x, 150);
  EXPECT_EQ(fired, 0);
  // The clock stands at 150, so this wait ends at 150 + 350 = 500, exactly when the timer is due.
  ASSERT_EQ(run(app, dir, "{\"wait\":350}\n").status, 0);
  EXPECT_EQ(app.clock().nowMs(), 500);
  EXPECT_EQ(fired, 1) << "a timer due at the end of a wait has fired";
  EXPECT_DOUBLE_EQ(node->x, 300);
}

TEST(ScriptRunnerTest, WhileTheNetworkIsInUseVirtualTimeRunsNoFasterThanRealTime) {
  TempDir dir;
  App app(headless());
  // Measures real time with a monotonic clock, so a change of the system time during the test
  // cannot distort the result.
  const auto timed = [&](const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(app, dir, text).status, 0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  EXPECT_LT(timed("{\"wait\":2000}\n"), 1000) << "with no network the clock runs free";
  {
    // Even an empty poll hook counts as network use. The subscription has to be a named variable,
    // since it holds the hook until the closing brace, after which the clock runs free again.
    Subscription socket = app.addPollHook([] {});
    EXPECT_GE(timed("{\"wait\":400}\n"), 400);
  }
  EXPECT_LT(timed("{\"wait\":2000}\n"), 1000);
}

TEST(ScriptRunnerTest, UntilStepsUntilTheNodeShowsOrStopsTheScript) {
  TempDir dir;
  App app(headless());
  auto marker = addRect(app.screenHolder(), "marker", {0, 0, 5, 5});
  // A hidden node does not satisfy "until", although it is already in the tree.
  marker->visible = false;
  app.scheduler().setTimeout(700, [&] { marker->visible = true; });
  ASSERT_EQ(run(app, dir, "{\"until\":\"marker\",\"max\":5000}\n").status, 0);
  EXPECT_GE(app.clock().nowMs(), 700);
  // The wait may overshoot the timer by less than 17 ms, about one frame at 60 Hz.
  EXPECT_LT(app.clock().nowMs(), 700 + 17);

  auto panel = addRect(app.popupHolder(), "GameOverPanel", {0, 0, 5, 5});
  panel->visible = false;
  app.scheduler().setTimeout(100, [&] { panel->visible = true; });
  // No node is called "never", so the panel is what ends this wait, well before the 5000 ms limit.
  // The dump on the next line shows whether the script went on.
  const Outcome r = run(app, dir,
                    "{\"until\":\"never\",\"max\":5000,\"orStop\":\"GameOverPanel\"}\n{\"dump\":\"after.json\"}\n");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_TRUE(std::filesystem::exists(dir.path / "stop.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "stop.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path / "after.json")) << "the script ends at the stop";
}

TEST(ScriptRunnerTest, TapsAndDragsNamedNodes) {
  TempDir dir;
  App app(headless());
  int presses = 0;
  auto button = std::make_shared<Button>(std::make_shared<Rect>(100, 50, Color{}), nullptr, nullptr, "ok_btn");
  button->setPosition(600, 600);
  button->onPress = [&] { ++presses; };
  app.screenHolder().addChild(button);

  auto tile = addRect(app.screenHolder(), "currentTile", {100, 100, 40, 40});
  // The target hangs in another layer than the tile, so names must be found across layers and the
  // drag must work in stage coordinates.
  addRect(app.gpuLayer(), "marker", {800, 300, 20, 20});
  PointF last;
  int moves = 0;
  tile->onTouchMoved = [&](TouchEvent& e) {
    ++moves;
    last = e.stage;
  };
  const Outcome r = run(app, dir, "{\"tapNode\":\"ok_btn\"}\n{\"dragNode\":\"currentTile\",\"to\":\"marker\",\"ms\":200}\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(presses, 1);
  // The drag ends at the middle of the marker: 800 + 20 / 2 = 810 and 300 + 20 / 2 = 310.
  EXPECT_EQ(last, (PointF{810, 310}));
  // 200 ms at 60 frames a second is 12 frames.
  EXPECT_GE(moves, 12) << "a move on every frame of the drag";

  const Outcome missing = run(app, dir, "{\"wait\":1}\n{\"dragNode\":\"currentTile\",\"to\":\"nowhere\"}\n");
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.errors, "script:2: no visible node \"nowhere\"\n");
}

TEST(ScriptRunnerTest, KeysAndTextReachTheBackHooksAndTheFocusedField) {
  TempDir dir;
  App app(headless());
  int backs = 0;
  Subscription back = app.onBack([&] { ++backs; });
  std::vector<SDL_Keycode> keys;
  Subscription keyHook = app.onKeyDown([&](SDL_Keycode k, Uint16) {
    keys.push_back(k);
    return true;
  });
  auto field = std::make_shared<TextInput>(300, 50, TextStyle{}, false, "name_input");
  app.screenHolder().addChild(field);
  // The order matters: "R" is sent before the tap gives the field focus, so it reaches the hook,
  // while Backspace comes after and is used up by the field. F5 is no editing key and passes
  // through even with the field focused.
  const Outcome r = run(app, dir,
                    "{\"key\":\"Escape\"}\n{\"key\":\"R\"}\n{\"tapNode\":\"name_input\"}\n{\"text\":\"Anna\"}\n"
                    "{\"key\":\"Backspace\"}\n{\"key\":\"F5\"}\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_r, SDLK_F5})) << "the field keeps its editing keys";
  EXPECT_EQ(field->text(), "Ann");
}

TEST(ScriptRunnerTest, WritesTheDumpAndTheStoreWhereTheScriptSays) {
  TempDir dir;
  App app(headless());
  app.setStoreSerializer([] { return std::string(R"({"selectedLang":"EN"})"); });
  addRect(app.screenHolder(), "thing", {10, 20, 30, 40});
  ASSERT_EQ(run(app, dir, "{\"dump\":\"sub/scene.json\"}\n{\"store\":\"store.json\"}\n").status, 0);
  std::ifstream store(dir.path / "store.json");
  EXPECT_EQ(nlohmann::json::parse(store)["selectedLang"], "EN");
  std::ifstream scene(dir.path / "sub" / "scene.json");
  const auto dump = nlohmann::json::parse(scene);
  // The screen holder is the second child of the dumped root, and "thing" is its first child. A
  // change in the order of the App's layers breaks this index.
  const auto& thing = dump["children"][1]["children"][0];
  EXPECT_EQ(thing["name"], "thing");
  EXPECT_EQ(thing["bounds"], nlohmann::json({10.0, 20.0, 30.0, 40.0}));
}

TEST(ScriptRunnerTest, DeferredWorkRunsAfterTheHandlerThatAskedForIt) {
  TempDir dir;
  App app(headless());
  std::vector<std::string> log;
  auto screen = addRect(app.screenHolder(), "screen", {0, 0, 1280, 800});
  screen->onTouchBegan = [&](TouchEvent&) {
    // Deferring before logging "handler" is what gives the check its force: if defer() ran the
    // work at once, "switch" would come first.
    app.defer([&] {
      log.push_back("switch");
      screen->removeFromParent();
    });
    log.push_back("handler");
  };
  screen->onTouchEnded = [&](TouchEvent&) { log.push_back("ended"); };
  ASSERT_EQ(run(app, dir, "{\"down\":[5,5]}\n").status, 0);
  // No "ended" either: the screen is removed while the finger is still down, and the removal does
  // not call its touch-ended handler.
  EXPECT_EQ(log, (std::vector<std::string>{"handler", "switch"}));
  EXPECT_FALSE(screen->onStage());
}

}  // namespace
}  // namespace tessaland
