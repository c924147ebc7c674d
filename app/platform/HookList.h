#pragma once
// Lists of callbacks the app calls on its events (back key, resize, going to
// the background, network polling). Adding one gives a Subscription that
// removes it when dropped, so a screen's hooks end with the screen. Hooks may
// add or remove hooks (themselves included) while the list is being called.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tessaland {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  ~Subscription() { cancel(); }
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      cancel();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void cancel() {
    if (auto c = std::exchange(cancel_, nullptr)) c();
  }
  // Keeps the hook for the life of the list.
  void release() { cancel_ = nullptr; }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <class Signature>
class HookList {
 public:
  using Fn = std::function<Signature>;

  [[nodiscard]] Subscription add(Fn fn) {
    const std::uint64_t id = state_->nextId++;
    state_->hooks.emplace(id, std::move(fn));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) s->hooks.erase(id);
    });
  }

  // Calls every hook present when the call starts and still present when its turn comes.
  template <class... Args>
  void call(Args&&... args) const {
    const auto state = state_;
    for (const auto id : ids()) {
      const auto it = state->hooks.find(id);
      if (it == state->hooks.end()) continue;
      const Fn fn = it->second;  // a copy: the hook may remove itself
      fn(args...);
    }
  }

  // Like call, for hooks that answer: visit(fn) is run for each.
  template <class Visit>
  void forEach(Visit&& visit) const {
    const auto state = state_;
    for (const auto id : ids()) {
      const auto it = state->hooks.find(id);
      if (it == state->hooks.end()) continue;
      const Fn fn = it->second;
      visit(fn);
    }
  }

  bool empty() const { return state_->hooks.empty(); }
  std::size_t size() const { return state_->hooks.size(); }

 private:
  std::vector<std::uint64_t> ids() const {
    std::vector<std::uint64_t> out;
    for (const auto& entry : state_->hooks) out.push_back(entry.first);
    return out;
  }

  struct State {
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Fn> hooks;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tessaland
