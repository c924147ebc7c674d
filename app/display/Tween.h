#pragma once
// Animations on the loop's clock. A Tween moves node properties (or any value
// through a setter) from a start to an end value over a duration, after an
// optional delay, along an easing curve; a Timeline starts tweens and
// callbacks at fixed offsets of its own start. Both are driven by absolute
// time since their start, so the result at a moment does not depend on how
// the frames fell before it.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tessaland {

class Node;

enum class Easing {
  Linear,
  EaseIn,     // cubic
  EaseOut,
  EaseInOut,
  EaseInBack,  // pulls back before it starts
  EaseOutBack,  // overshoots, then settles
  EaseOutBounce,
  EaseOutElastic,
};

// The eased progress for linear progress t in [0, 1]; 0 and 1 map to themselves.
double ease(Easing easing, double t);

class Animation {
 public:
  static constexpr double FOREVER = std::numeric_limits<double>::infinity();

  virtual ~Animation();
  // Brings the animation to `elapsedMs` after its start (negative: not yet
  // started); time only moves forward. True once it has finished.
  virtual bool advanceTo(double elapsedMs) = 0;
  // From the start to the end, delays included; FOREVER for endless repeats.
  virtual double totalMs() const = 0;
  // Whether the animation moves that node.
  virtual bool targets(const Node& /*node*/) const { return false; }
  virtual bool finished() const = 0;
};

enum class TweenProperty { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, PivotX, PivotY };

class Tween final : public Animation {
 public:
  // Moves properties of `target`; a target that goes away ends the tween
  // without its completion callback.
  Tween(std::shared_ptr<Node> target, double durationMs, Easing easing = Easing::Linear);
  // Drives any value through `setter`.
  Tween(std::function<void(double)> setter, double from, double to, double durationMs,
        Easing easing = Easing::Linear);

  // From the property's value when the tween starts (after its delay) to `value`.
  Tween& to(TweenProperty property, double value);
  Tween& fromTo(TweenProperty property, double from, double to);
  Tween& delay(double ms);
  // Plays `count` times (0: forever); with `reverse` every second run goes backwards.
  Tween& repeat(int count, bool reverse = false);
  Tween& onStart(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);
  Tween& onComplete(std::function<void()> fn);

  bool advanceTo(double elapsedMs) override;
  double totalMs() const override;
  bool targets(const Node& node) const override;
  bool finished() const override { return finished_; }
  double durationMs() const { return durationMs_; }

  static double get(const Node& node, TweenProperty property);
  static void set(Node& node, TweenProperty property, double value);

 private:
  struct Channel {
    TweenProperty property;
    bool hasFrom;
    double from;
    double to;
  };
  void apply(double eased);

  std::weak_ptr<Node> target_;
  bool hasTarget_ = false;
  std::function<void(double)> setter_;
  double setterFrom_ = 0;
  double setterTo_ = 0;
  std::vector<Channel> channels_;
  double durationMs_;
  double delayMs_ = 0;
  Easing easing_;
  int repeatCount_ = 1;
  bool reverse_ = false;
  bool started_ = false;
  bool finished_ = false;
  std::function<void()> onStart_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};

class Timeline final : public Animation {
 public:
  // `animation` starts atMs after the timeline does.
  Timeline& add(std::shared_ptr<Animation> animation, double atMs);
  // Starts when everything added so far has ended.
  Timeline& append(std::shared_ptr<Animation> animation);
  // `fn` runs once, atMs after the timeline's start.
  Timeline& call(double atMs, std::function<void()> fn);
  Timeline& appendCall(std::function<void()> fn);
  // Moves the end of the timeline (and so the next append) later.
  Timeline& appendDelay(double ms);
  Timeline& onComplete(std::function<void()> fn);

  bool advanceTo(double elapsedMs) override;
  double totalMs() const override { return endMs_; }
  bool targets(const Node& node) const override;
  bool finished() const override { return finished_; }

 private:
  struct Item {
    double atMs;
    std::shared_ptr<Animation> animation;  // or
    std::function<void()> call;
    bool done = false;
  };
  void insert(Item item);
  bool advanceItems(double elapsedMs);

  std::vector<Item> items_;  // by start time, ties in the order added
  double endMs_ = 0;
  double reachedMs_ = -FOREVER;
  bool finished_ = false;
  std::function<void()> onComplete_;
};

// The running animations. Each starts when it is added and is advanced on
// every frame until it finishes or is removed.
class TweenManager {
 public:
  explicit TweenManager(std::function<double()> nowMs);

  template <class A>
  std::shared_ptr<A> add(std::shared_ptr<A> animation) {
    start(animation);
    return animation;
  }
  void remove(const Animation& animation);
  // Drops every running tween that moves `node` (timelines stay).
  void removeTweensOf(const Node& node);
  void clear();
  bool contains(const Animation& animation) const;

  // Brings every animation to the present; those that end are dropped. Ones
  // added meanwhile wait for the next call.
  void advance();
  bool active() const { return !running_.empty(); }
  std::size_t size() const { return running_.size(); }

 private:
  struct Running {
    std::shared_ptr<Animation> animation;
    double startMs;
  };
  void start(std::shared_ptr<Animation> animation);

  std::function<double()> nowMs_;
  std::vector<Running> running_;
};

}  // namespace tessaland
