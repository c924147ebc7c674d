/*
 * Turns elapsed time into property values, setter calls and callbacks. TweenManager::advance reads
 * the clock once and hands the running animations the time since their start; a Tween makes a run
 * number and an eased progress of it and writes the values, while a Timeline passes it on to its
 * items, less their offsets. Values are computed from that time and not added up from frame to
 * frame. Callbacks run in the middle of an advance and may change the lists being walked, so the
 * loops use copies, indices or a fresh search. A finished tween or timeline stays finished and
 * ignores further time.
 */
#include "app/display/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/display/Node.h"

namespace tessaland {

namespace {

// How far the Back curves swing past their ends: EaseInBack dips to about -0.1 near t = 0.42, and
// EaseOutBack mirrors it, rising to about 1.1.
constexpr double BACK = 1.70158;

// Four parabolas, each reaching 1 where it meets the next. As s is p squared, the first gives 1 at
// t = 1/p; the second is centred on 1.5/p and is 0.5/p wide to either side, so it falls from 1 to
// 0.75 and returns to 0.25 + 0.75 = 1.
double bounceOut(double t) {
  constexpr double s = 7.5625;
  constexpr double p = 2.75;
  if (t < 1 / p) return s * t * t;
  if (t < 2 / p) {
    t -= 1.5 / p;
    return s * t * t + 0.75;
  }
  if (t < 2.5 / p) {
    t -= 2.25 / p;
    return s * t * t + 0.9375;
  }
  t -= 2.625 / p;
  return s * t * t + 0.984375;
}

}  // namespace

double ease(Easing easing, double t) {
  // Only the input is held to [0, 1]; the Back and Elastic curves still return values outside it.
  t = std::clamp(t, 0.0, 1.0);
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::EaseIn:
      return t * t * t;
    case Easing::EaseOut: {
      const double u = t - 1;
      return u * u * u + 1;
    }
    case Easing::EaseInOut:
      return t < 0.5 ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
    case Easing::EaseInBack:
      return t * t * ((BACK + 1) * t - BACK);
    case Easing::EaseOutBack: {
      const double u = t - 1;
      return u * u * ((BACK + 1) * u + BACK) + 1;
    }
    case Easing::EaseOutBounce:
      return bounceOut(t);
    case Easing::EaseOutElastic: {
      // The ends are returned as they are because the formula misses them slightly: at t = 1 it
      // gives about 1.0005.
      if (t == 0 || t == 1) return t;
      constexpr double period = 0.3;
      return std::pow(2, -10 * t) * std::sin((t - period / 4) * 2 * std::numbers::pi / period) + 1;
    }
  }
  return t;
}

Animation::~Animation() = default;

// ----- Tween

Tween::Tween(std::shared_ptr<Node> target, double durationMs, Easing easing)
    : target_(target), hasTarget_(true), durationMs_(durationMs), easing_(easing) {}

Tween::Tween(std::function<void(double)> setter, double from, double to, double durationMs, Easing easing)
    : setter_(std::move(setter)), setterFrom_(from), setterTo_(to), durationMs_(durationMs), easing_(easing) {}

Tween& Tween::to(TweenProperty property, double value) {
  // The start value 0 is filled in when the tween starts, so channels must be added before then.
  channels_.push_back({property, false, 0, value});
  return *this;
}

Tween& Tween::fromTo(TweenProperty property, double from, double to) {
  channels_.push_back({property, true, from, to});
  return *this;
}

Tween& Tween::delay(double ms) {
  delayMs_ = std::max(0.0, ms);
  return *this;
}

Tween& Tween::repeat(int count, bool reverse) {
  // A negative count becomes 0, which means forever.
  repeatCount_ = std::max(0, count);
  reverse_ = reverse;
  return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
  onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

double Tween::totalMs() const {
  if (repeatCount_ == 0) return FOREVER;
  // A delay of 100 and three runs of 200 ms make 700.
  return delayMs_ + std::max(0.0, durationMs_) * repeatCount_;
}

bool Tween::targets(const Node& node) const {
  const auto t = target_.lock();
  // A setter tween has no target, so the lock gives null and matches no node.
  return t.get() == &node;
}

double Tween::get(const Node& node, TweenProperty property) {
  switch (property) {
    case TweenProperty::X:
      return node.x;
    case TweenProperty::Y:
      return node.y;
    case TweenProperty::ScaleX:
    // Scale is read from scaleX alone. A Scale tween without a start value therefore sets both
    // axes from scaleX, and a differing scaleY jumps to it on the first step.
    case TweenProperty::Scale:
      return node.scaleX;
    case TweenProperty::ScaleY:
      return node.scaleY;
    case TweenProperty::Rotation:
      return node.rotation;
    case TweenProperty::Alpha:
      return node.alpha;
    case TweenProperty::PivotX:
      return node.pivotX;
    case TweenProperty::PivotY:
      return node.pivotY;
  }
  return 0;
}

void Tween::set(Node& node, TweenProperty property, double value) {
  switch (property) {
    case TweenProperty::X:
      node.x = value;
      break;
    case TweenProperty::Y:
      node.y = value;
      break;
    case TweenProperty::ScaleX:
      node.scaleX = value;
      break;
    case TweenProperty::ScaleY:
      node.scaleY = value;
      break;
    case TweenProperty::Scale:
      node.scaleX = node.scaleY = value;
      break;
    case TweenProperty::Rotation:
      node.rotation = value;
      break;
    case TweenProperty::Alpha:
      node.alpha = value;
      break;
    case TweenProperty::PivotX:
      node.pivotX = value;
      break;
    case TweenProperty::PivotY:
      node.pivotY = value;
      break;
  }
}

void Tween::apply(double eased) {
  if (setter_) {
    setter_(setterFrom_ + (setterTo_ - setterFrom_) * eased);
    return;
  }
  const auto node = target_.lock();
  if (!node) return;
  for (const auto& c : channels_) set(*node, c.property, c.from + (c.to - c.from) * eased);
}

bool Tween::advanceTo(double elapsedMs) {
  if (finished_) return true;
  // hasTarget_ tells a node that has gone from a setter tween, whose target_ is empty from the
  // beginning.
  if (hasTarget_ && target_.expired()) {
    finished_ = true;
    return true;
  }
  if (elapsedMs < delayMs_) return false;
  // Start values are read at the first step after the delay, so the tween continues from wherever
  // the node has got to by then. They are read before onStart_, so what that callback does to the
  // node does not change them.
  if (!started_) {
    started_ = true;
    if (const auto node = target_.lock()) {
      for (auto& c : channels_) {
        if (!c.hasFrom) c.from = get(*node, c.property);
      }
    }
    if (onStart_) onStart_();
  }
  const double local = elapsedMs - delayMs_;
  bool done = false;
  double progress = 1;
  if (durationMs_ <= 0) {
    done = true;
    // Without a duration the tween jumps straight to where its last run would end: back at the
    // start for an even number of runs with reverse, otherwise at the end value.
    progress = reverse_ && repeatCount_ % 2 == 0 ? 0 : 1;
  } else {
    const double runs = local / durationMs_;
    if (repeatCount_ > 0 && runs >= repeatCount_) {
      done = true;
      // The end is set exactly, however late the frame comes. With reverse and two runs, run 1 is
      // the last and goes backwards, so the progress ends at 0.
      progress = reverse_ && (repeatCount_ - 1) % 2 == 1 ? 0 : 1;
    } else {
      // With runs of 100 ms, 130 ms gives runs = 1.3, so cycle 1 at progress 0.3; with reverse
      // that odd cycle plays backwards, at 0.7.
      const double cycle = std::floor(runs);
      progress = runs - cycle;
      if (reverse_ && static_cast<long long>(cycle) % 2 == 1) progress = 1 - progress;
    }
  }
  apply(ease(easing_, progress));
  if (onUpdate_) onUpdate_();
  if (done) {
    // Set before the callback, so a nested advanceTo returns at once. The callback runs from a
    // copy, as it may replace onComplete_ itself.
    finished_ = true;
    if (onComplete_) {
      const auto fn = onComplete_;
      fn();
    }
  }
  return done;
}

// ----- Timeline

void Timeline::insert(Item item) {
  // upper_bound finds the place behind items of the same time, which keeps ties in the order they
  // were added.
  const auto at = std::upper_bound(items_.begin(), items_.end(), item.atMs,
                                   [](double t, const Item& i) { return t < i.atMs; });
  items_.insert(at, std::move(item));
}

Timeline& Timeline::add(std::shared_ptr<Animation> animation, double atMs) {
  atMs = std::max(0.0, atMs);
  // An endless animation makes endMs_ infinite: the timeline then never completes, and whatever is
  // appended after it never starts.
  endMs_ = std::max(endMs_, atMs + animation->totalMs());
  insert({atMs, std::move(animation), {}});
  return *this;
}

Timeline& Timeline::append(std::shared_ptr<Animation> animation) { return add(std::move(animation), endMs_); }

Timeline& Timeline::call(double atMs, std::function<void()> fn) {
  atMs = std::max(0.0, atMs);
  endMs_ = std::max(endMs_, atMs);
  insert({atMs, nullptr, std::move(fn)});
  return *this;
}

Timeline& Timeline::appendCall(std::function<void()> fn) { return call(endMs_, std::move(fn)); }

Timeline& Timeline::appendDelay(double ms) {
  endMs_ += std::max(0.0, ms);
  return *this;
}

Timeline& Timeline::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

bool Timeline::targets(const Node& node) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const Item& i) { return i.animation && i.animation->targets(node); });
}

bool Timeline::advanceTo(double elapsedMs) {
  if (finished_) return true;
  // A long step is cut at every start and end inside it, so what happens
  // within it happens in the order of its times.
  std::vector<double> cuts;
  for (const auto& item : items_) {
    if (item.done) continue;
    const double ends[2] = {item.atMs, item.animation ? item.atMs + item.animation->totalMs() : item.atMs};
    for (const double c : ends) {
      // Times already reached are left out, and so is the infinite end of an endless item.
      // Stepping from 0 to 200 with a tween over 0 to 50 and a callback at 80 gives the cuts 50,
      // 80 and 200.
      if (c > reachedMs_ && c < elapsedMs) cuts.push_back(c);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  cuts.push_back(elapsedMs);
  bool allDone = true;
  // Only the result of the last cut counts, as items still waiting at an earlier one may be done
  // by then.
  for (const double at : cuts) allDone = advanceItems(at);
  reachedMs_ = std::max(reachedMs_, elapsedMs);
  // The second test keeps the timeline running through a delay appended after its last item.
  if (allDone && elapsedMs >= endMs_) {
    finished_ = true;
    if (onComplete_) {
      const auto fn = onComplete_;
      fn();
    }
  }
  return finished_;
}

bool Timeline::advanceItems(double elapsedMs) {
  bool allDone = true;
  // By index: a callback may add items.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].done) continue;
    if (elapsedMs < items_[i].atMs) {
      allDone = false;
      continue;
    }
    if (items_[i].animation) {
      // A copy of the pointer keeps the animation alive and reachable if a callback grows items_
      // and moves its elements.
      const auto animation = items_[i].animation;
      const double at = items_[i].atMs;
      if (animation->advanceTo(elapsedMs - at)) {
        // Found again: the vector may have grown meanwhile.
        for (auto& it : items_) {
          if (it.animation == animation) it.done = true;
        }
      } else {
        allDone = false;
      }
    } else {
      // Marked before the call, so that a nested advance does not run it a second time.
      items_[i].done = true;
      const auto fn = items_[i].call;
      if (fn) fn();
    }
  }
  return allDone;
}

// ----- TweenManager

TweenManager::TweenManager(std::function<double()> nowMs) : nowMs_(std::move(nowMs)) {}

void TweenManager::start(std::shared_ptr<Animation> animation) {
  if (!animation) return;
  // Starting a running animation again replaces its entry, so it is not advanced twice per frame.
  // Only the start time is new: a tween's own started and finished flags are not reset.
  remove(*animation);
  running_.push_back({std::move(animation), nowMs_()});
}

void TweenManager::remove(const Animation& animation) {
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [&](const Running& r) { return r.animation.get() == &animation; }),
                 running_.end());
}

void TweenManager::removeTweensOf(const Node& node) {
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [&](const Running& r) {
                                  return dynamic_cast<const Tween*>(r.animation.get()) && r.animation->targets(node);
                                }),
                 running_.end());
}

void TweenManager::clear() { running_.clear(); }

bool TweenManager::contains(const Animation& animation) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const Running& r) { return r.animation.get() == &animation; });
}

void TweenManager::advance() {
  const double now = nowMs_();
  // The copy lets callbacks add and remove animations during the walk, and its pointers keep a
  // removed one alive until its advanceTo has returned.
  const auto snapshot = running_;
  for (const auto& r : snapshot) {
    // Skipped when an earlier callback removed or restarted it.
    const bool stillSame = std::any_of(running_.begin(), running_.end(), [&](const Running& q) {
      return q.animation == r.animation && q.startMs == r.startMs;
    });
    if (!stillSame) continue;
    if (r.animation->advanceTo(now - r.startMs)) {
      // Looked up again by animation and start time, because callbacks may have shifted the
      // entries; one restarted with a later start time stays.
      running_.erase(std::remove_if(running_.begin(), running_.end(),
                                    [&](const Running& q) { return q.animation == r.animation && q.startMs == r.startMs; }),
                     running_.end());
    }
  }
}

}  // namespace tessaland
