/*
 * Drives a headless app through a parsed script, one command at a time. run starts the app and
 * passes each line to exec, which injects input, writes output or lets time pass. Passing time
 * goes through frame, which moves the virtual clock, waits for real time if the network is in use,
 * and then steps the app once. Between frames the virtual clock stands still, so an until or a
 * drag is measured in virtual time, not in how long the machine takes. The first failing line ends
 * the run.
 */
#include "app/platform/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

namespace tessaland {

namespace {

// The constructor keeps the result as a reference, so an app without a virtual clock is refused
// there, before any command can run.
VirtualClock& requireVirtualClock(App& app) {
  if (!app.virtualClock()) throw std::logic_error("a script runs only on a headless app");
  return *app.virtualClock();
}

PointF lerp(PointF a, PointF b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

ScriptRunner::ScriptRunner(App& app, std::filesystem::path outDir)
    : app_(app), clock_(requireVirtualClock(app)), outDir_(std::move(outDir)) {}

void ScriptRunner::frame(std::int64_t micros) {
  // Taken before the clock moves, because keepPace may anchor the pace to the start of this frame.
  const std::int64_t before = clock_.nowMicros();
  clock_.advanceMicros(micros);
  keepPace(before);
  app_.step(app_.options().drawFrames);
}

void ScriptRunner::keepPace(std::int64_t frameStartMicros) {
  if (!app_.networkActive()) {
    // Dropping the anchor makes the next network use start a fresh count, so virtual time that
    // raced ahead in between is not slept off.
    pace_.reset();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // The frame that finds the network in use counts from its own start.
  if (!pace_) pace_ = PaceAnchor{now, frameStartMicros};
  // If the anchor stands at 1,000,000 virtual microseconds and the clock now shows 1,016,667, the
  // frame is due 16,667 microseconds of real time after the anchor. When real time is already past
  // that, nothing sleeps and virtual time may catch up.
  const auto due = pace_->real + std::chrono::microseconds(clock_.nowMicros() - pace_->virtualMicros);
  if (due > now) std::this_thread::sleep_until(due);
}

void ScriptRunner::advance(double ms) {
  const std::int64_t target = clock_.nowMicros() + static_cast<std::int64_t>(std::llround(ms * 1000));
  while (clock_.nowMicros() < target && !app_.quitting()) {
    // The last frame is cut short to land exactly on the target: 50 ms runs as 16,667, 16,667 and
    // 16,666 microseconds. A time of 0 runs no frame at all.
    frame(std::min(FRAME_MICROS, target - clock_.nowMicros()));
  }
}

void ScriptRunner::touch(TouchPhase phase, PointF stagePoint) { app_.injectTouch(phase, 0, stagePoint); }

// Takes stage points, so callers convert design coordinates first. Each step runs a frame and then
// moves the touch, in proportion to the time elapsed: 400 ms gives 24 moves, the last after a
// shorter step of 16,659 microseconds and with t equal to 1.
void ScriptRunner::drag(PointF from, PointF to, double ms) {
  touch(TouchPhase::Began, from);
  const std::int64_t length = static_cast<std::int64_t>(std::llround(ms * 1000));
  for (std::int64_t elapsed = 0; elapsed < length;) {
    const std::int64_t stepUs = std::min(FRAME_MICROS, length - elapsed);
    frame(stepUs);
    elapsed += stepUs;
    touch(TouchPhase::Moved, lerp(from, to, static_cast<double>(elapsed) / static_cast<double>(length)));
  }
  // With no length the loop never runs, so this gives the drag its one move before the release.
  if (length == 0) touch(TouchPhase::Moved, to);
  touch(TouchPhase::Ended, to);
}

bool ScriptRunner::write(const std::string& file, const std::string& content, std::string& error) {
  const std::filesystem::path path = outDir_ / file;
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, opening the file fails and
  // the check on the stream reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool ScriptRunner::shot(const std::string& file, std::string& error) {
  const std::filesystem::path path = outDir_ / file;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string why;
  if (!app_.saveScreenshot(path, &why)) {
    error = "cannot write " + path.string() + ": " + why;
    return false;
  }
  return true;
}

ScriptRunner::Outcome ScriptRunner::exec(const ScriptLine& l, std::string& error) {
  using Kind = ScriptLine::Kind;
  switch (l.kind) {
    case Kind::Wait:
      advance(l.ms);
      return Outcome::Next;
    case Kind::Until: {
      const std::int64_t limit = clock_.nowMicros() + static_cast<std::int64_t>(std::llround(l.ms * 1000));
      while (true) {
        // Looked for before any time passes, so a node already on screen costs no frame. It is
        // also tested before the orStop node, so it wins when both are visible.
        if (app_.stage().findVisible(l.name)) return Outcome::Next;
        if (!l.other.empty() && app_.stage().findVisible(l.other)) {
          // Leaves the scene and a picture of it behind to show what ended the script; if either
          // cannot be written, the line fails instead of stopping quietly.
          if (!write("stop.json", app_.dumpScene().dump(2) + "\n", error)) return Outcome::Fail;
          if (!shot("stop.png", error)) return Outcome::Fail;
          return Outcome::Stop;
        }
        // Comes after the search, so the nodes get one more look after the final frame. An app
        // that is quitting ends the wait as a failure too.
        if (clock_.nowMicros() >= limit || app_.quitting()) break;
        frame(std::min(FRAME_MICROS, limit - clock_.nowMicros()));
      }
      std::ostringstream what;
      what << "no visible node \"" << l.name << "\" after " << l.ms << " ms";
      error = what.str();
      return Outcome::Fail;
    }
    case Kind::Down:
      // Down, move and up run no frame themselves; a script holds a touch by putting a wait
      // between them.
      touch(TouchPhase::Began, app_.designToStage(l.from));
      return Outcome::Next;
    case Kind::Move:
      touch(TouchPhase::Moved, app_.designToStage(l.from));
      return Outcome::Next;
    case Kind::Up:
      touch(TouchPhase::Ended, app_.designToStage(l.from));
      return Outcome::Next;
    case Kind::Tap: {
      const PointF p = app_.designToStage(l.from);
      touch(TouchPhase::Began, p);
      advance(ScriptLine::TAP_MS);
      touch(TouchPhase::Ended, p);
      return Outcome::Next;
    }
    case Kind::Drag:
      drag(app_.designToStage(l.from), app_.designToStage(l.to), l.ms);
      return Outcome::Next;
    case Kind::TapNode: {
      const auto node = app_.stage().findVisible(l.name);
      if (!node) {
        error = "no visible node \"" + l.name + "\"";
        return Outcome::Fail;
      }
      // The centre is fixed before the press, so the release lands on the same spot even if the
      // node moves or vanishes during the hold. Node bounds go to touch as they are, without
      // designToStage.
      const PointF p = node->screenBounds().centre();
      touch(TouchPhase::Began, p);
      advance(ScriptLine::TAP_MS);
      touch(TouchPhase::Ended, p);
      return Outcome::Next;
    }
    case Kind::DragNode: {
      const auto from = app_.stage().findVisible(l.name);
      const auto to = app_.stage().findVisible(l.other);
      if (!from || !to) {
        // Names the node to be dragged when it is missing, even if the target is missing as well.
        error = "no visible node \"" + (from ? l.other : l.name) + "\"";
        return Outcome::Fail;
      }
      drag(from->screenBounds().centre(), to->screenBounds().centre(), l.ms);
      return Outcome::Next;
    }
    case Kind::Key:
      app_.injectKey(SDL_GetKeyFromName(l.name.c_str()));
      return Outcome::Next;
    case Kind::Text:
      app_.injectText(l.name);
      return Outcome::Next;
    case Kind::Shot:
      return shot(l.name, error) ? Outcome::Next : Outcome::Fail;
    case Kind::Dump:
      return write(l.name, app_.dumpScene().dump(2) + "\n", error) ? Outcome::Next : Outcome::Fail;
    case Kind::Store:
      return write(l.name, app_.storeJson(), error) ? Outcome::Next : Outcome::Fail;
    case Kind::Resize:
      app_.resizeWindow(static_cast<int>(l.to.x), static_cast<int>(l.to.y));
      // The size-changed event is handled on the loop's next turn.
      frame(0);
      return Outcome::Next;
  }
  return Outcome::Next;
}

int ScriptRunner::run(const std::vector<ScriptLine>& lines, std::FILE* errors) {
  std::error_code ec;
  std::filesystem::create_directories(outDir_, ec);
  // Runs once, before the first line, so even an empty script starts the app.
  app_.start();
  for (const auto& l : lines) {
    std::string error;
    const Outcome o = exec(l, error);
    if (o == Outcome::Fail) {
      std::fprintf(errors, "script:%d: %s\n", l.line, error.c_str());
      return EXIT_SCRIPT_FAILED;
    }
    // An app that quits during a line which itself succeeded ends the script with 0, although
    // later lines were not run.
    if (o == Outcome::Stop || app_.quitting()) break;
  }
  return 0;
}

int ScriptRunner::runFile(const std::filesystem::path& script, std::FILE* errors) {
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::fprintf(errors, "script:0: cannot read %s\n", script.string().c_str());
    return EXIT_SCRIPT_FAILED;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = parseScript(text.str());
  // Returns before run, so a script with a bad line neither starts the app nor creates the output
  // folder.
  if (const auto* err = std::get_if<ScriptError>(&parsed)) {
    std::fprintf(errors, "script:%d: %s\n", err->line, err->what.c_str());
    return EXIT_SCRIPT_FAILED;
  }
  return run(std::get<std::vector<ScriptLine>>(parsed), errors);
}

}  // namespace tessaland
